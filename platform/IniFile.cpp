#include "platform/IniFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniDocument.h"
#include "platform/MappedFile.h"
#include "platform/ReplaceFile.h"

namespace platform {

namespace {

enum class LockFile { CreateForWriters, OnlyWhenThere };

// flock, again when a signal interrupts it.
bool Flock(int fd, int operation) {
  while (flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// flock on "<file>.lock", held while the object lives. An exclusive lock creates the lock file
// unless asked not to; a shared one only uses it when it is there (reads create no files, and a
// rename is atomic to them anyway). Not held when the lock file cannot be opened (a folder we may
// not write to).
class FileLock {
 public:
  FileLock(const std::string& file, int operation, LockFile lockFile = LockFile::CreateForWriters) {
    bool create = operation == LOCK_EX && lockFile == LockFile::CreateForWriters;
    int flags = O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0);
    fd_ = open((file + ".lock").c_str(), flags, 0666);
    if (fd_ >= 0 && !Flock(fd_, operation)) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The file the path names on disk: case-insensitive lookup, and through a symbolic link, so the
// rename replaces the file and not the link (links among the folders above it do not matter to a
// rename inside its folder).
std::string TargetOf(const std::string& path) {
  std::string native = NativePath(path);
  struct stat info;
  if (lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return native;
  if (char* real = realpath(native.c_str(), nullptr)) {
    native = real;
    std::free(real);
  }
  return native;
}

// The whole file: empty when it does not exist, none when it exists but cannot be read (a write
// must then fail rather than replace the file with a copy that lost its keys).
std::optional<std::string> ReadWhole(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
  std::optional<std::string> text = ReadAll(fd);
  close(fd);
  return text;
}

// How the file on disk is written: 8-bit (cp1252) or UTF-16 with its byte-order mark, as a
// Windows editor saves a "Unicode" file; the profile functions keep the file in its encoding.
enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

Encoding EncodingOf(std::string_view raw) {
  if (raw.starts_with("\xFF\xFE")) return Encoding::Utf16LittleEndian;
  if (raw.starts_with("\xFE\xFF")) return Encoding::Utf16BigEndian;
  return Encoding::Bytes;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The text of a file in its encoding, as the cp1252 bytes the profile functions speak; a
// character cp1252 lacks becomes '?'.
std::string DecodeText(std::string_view raw, Encoding encoding) {
  if (encoding == Encoding::Bytes) return std::string(raw);
  const bool little = encoding == Encoding::Utf16LittleEndian;
  auto unit = [&](std::size_t i) -> char16_t {
    auto a = static_cast<unsigned char>(raw[i]), b = static_cast<unsigned char>(raw[i + 1]);
    return static_cast<char16_t>(little ? (b << 8 | a) : (a << 8 | b));
  };
  std::string utf8;
  for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < raw.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(utf8, c);
  }
  return Utf8ToCp1252(utf8);
}

// The cp1252 text written back in the file's encoding, byte-order mark first.
std::string EncodeText(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::Bytes) return std::string(text);
  const bool little = encoding == Encoding::Utf16LittleEndian;
  std::string raw = little ? "\xFF\xFE" : "\xFE\xFF";
  auto put = [&](char16_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    raw += little ? low : high;
    raw += little ? high : low;
  };
  const std::string utf8 = Cp1252ToUtf8(text);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    if (c >= 0x10000) {
      put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      put(static_cast<char16_t>(c));
    }
  }
  return raw;
}

IniDocument Load(const std::string& path) {
  std::string target = TargetOf(path);
  FileLock lock(target, LOCK_SH);
  const std::string raw = ReadWhole(target).value_or("");
  return IniDocument(DecodeText(raw, EncodingOf(raw)));
}

enum class Rewrite { Whole, InPlaceWhenSameLength };

using Change = std::function<bool(IniDocument&)>;

// Applies change to text, the file's whole text read under the exclusive lock, and writes the
// result to target; written is the file open for writing when the caller has it (else -1). The
// file is rewritten only when the change reports that the text changed.
bool WriteChange(const std::string& target, int written, const std::string& raw,
                 const Change& change, Rewrite rewrite) {
  const Encoding encoding = EncodingOf(raw);
  const std::string text = DecodeText(raw, encoding);
  IniDocument document(text);
  if (!change(document)) return true;
  std::string changed = document.Text();
  if (encoding != Encoding::Bytes) return ReplaceFile(target, EncodeText(changed, encoding));
  if (rewrite == Rewrite::InPlaceWhenSameLength &&
      (written >= 0 ? OverwriteInPlace(written, text, changed)
                    : OverwriteInPlace(target, text, changed))) {
    return true;
  }
  return ReplaceFile(target, changed);
}

// Applies change to the file under the exclusive lock.
bool Modify(const std::string& path, const Change& change, Rewrite rewrite = Rewrite::Whole) {
  std::string target = TargetOf(path);
  FileLock lock(target, LOCK_EX);
  if (!lock.Held()) return false;
  std::optional<std::string> text = ReadWhole(target);
  if (!text) return false;
  return WriteChange(target, -1, *text, change, rewrite);
}

// Whether path can be used exactly as named: absolute, with no Windows separator.
bool NamedAsIs(const std::string& path) {
  return !path.empty() && path.front() == '/' && path.find('\\') == std::string::npos;
}

// The whole of a regular file from its start, whatever the descriptor's offset; a short read is
// its end.
std::optional<std::string> ReadFromStart(int fd) {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    ssize_t count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) < sizeof buffer) return text;
  }
}

// Sets the key to next(its value, none when missing).
Change SetFromOld(std::string_view section, std::string_view key, const IniFile::Next& next) {
  return [section, key, &next](IniDocument& document) {
    document.Set(section, key, next(document.Value(section, key)));
    return true;
  };
}

// Decimal integer text with an optional sign, as a whole; none when out of range.
std::optional<int> ParseInteger(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  auto value = Load(path_).Value(section, key);
  return value ? *value : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  auto value = Load(path_).Value(section, key);
  if (!value) return defaultValue;
  return ParseInteger(*value).value_or(defaultValue);
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Load(path_).Value(section, key).has_value();
}

bool IniFile::SectionExists(std::string_view section) const {
  return Load(path_).HasSection(section);
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  return Load(path_).Keys(section);
}

std::vector<std::string> IniFile::ReadSections() const {
  return Load(path_).Sections();
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return Modify(path_, [&](IniDocument& document) {
    document.Set(section, key, value);
    return true;
  });
}

bool IniFile::UpdateString(std::string_view section, std::string_view key, const Next& next) {
  return Modify(path_, SetFromOld(section, key, next), Rewrite::InPlaceWhenSameLength);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

int IniFile::RemoveStaleTemporaries() {
  std::string target = TargetOf(path_);
  std::size_t slash = target.rfind('/');
  std::string folder = target.substr(0, slash + 1), name = target.substr(slash + 1);
  FileLock lock(target, LOCK_EX);
  if (!lock.Held()) return 0;
  // Every writer makes its temporary file while it holds the lock, so under the lock the
  // temporaries made before it are left by writers that died.
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* entry = readdir(dir)) {
    struct stat info;
    std::string path = folder + entry->d_name;
    if (!IsTemporaryOf(entry->d_name, name) || lstat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_mtim.tv_sec > now.tv_sec) {
      continue;
    }
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

HeldIniFile::~HeldIniFile() {
  Close();
}

void HeldIniFile::Use(const std::string& path) {
  if (path == path_) return;
  Close();
  path_ = path;
}

void HeldIniFile::Close() {
  if (fd_ >= 0) close(fd_);
  if (lockFd_ >= 0) close(lockFd_);  // closing releases the lock
  fd_ = lockFd_ = -1;
}

bool HeldIniFile::OpenAndLock() {
  Close();
  if (!NamedAsIs(path_)) return false;
  // The file is opened under the lock, so that no writer renames a new one over it in between.
  lockFd_ = open((path_ + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFd_ >= 0 && Flock(lockFd_, LOCK_EX)) {
    fd_ = open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  }
  struct stat fileInfo;
  if (fd_ < 0 || fstat(fd_, &fileInfo) != 0) {
    Close();
    return false;
  }
  file_ = {fileInfo.st_dev, fileInfo.st_ino};
  return true;
}

// Only the file is looked at: writers rename new files over it, while its lock file is made once
// and never replaced or removed by any writer.
bool HeldIniFile::StillNamed() const {
  struct stat info;
  return lstat(path_.c_str(), &info) == 0 && info.st_dev == file_.device &&
         info.st_ino == file_.inode;
}

std::optional<bool> HeldIniFile::UpdateStringAsNamed(std::string_view section, std::string_view key,
                                                     const IniFile::Next& next) {
  // Held descriptors serve while, under the lock, the file's name still leads to it (a writer
  // that rewrites the file whole renames a new one over it); else both are opened again.
  bool held = fd_ >= 0 && Flock(lockFd_, LOCK_EX) && StillNamed();
  if (!held && !OpenAndLock()) return std::nullopt;
  std::optional<std::string> text = ReadFromStart(fd_);
  bool done = text && WriteChange(path_, fd_, *text, SetFromOld(section, key, next),
                                  Rewrite::InPlaceWhenSameLength);
  if (!Flock(lockFd_, LOCK_UN)) Close();
  return done;
}

}  // namespace platform
