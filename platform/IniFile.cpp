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

#include "platform/Folders.h"
#include "platform/IniDocument.h"
#include "platform/MappedFile.h"
#include "platform/ReplaceFile.h"

namespace platform {

namespace {

enum class LockFile { CreateForWriters, OnlyWhenThere };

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
    if (fd_ < 0) return;
    while (flock(fd_, operation) != 0) {
      if (errno == EINTR) continue;
      close(fd_);
      fd_ = -1;
      return;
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

IniDocument Load(const std::string& path) {
  std::string target = TargetOf(path);
  FileLock lock(target, LOCK_SH);
  return IniDocument(ReadWhole(target).value_or(""));
}

enum class Rewrite { Whole, InPlaceWhenSameLength };

using Change = std::function<bool(IniDocument&)>;

// Applies change to text, the file's whole text read under the exclusive lock, and writes the
// result to target; written is the file open for writing when the caller has it (else -1). The
// file is rewritten only when the change reports that the text changed.
bool WriteChange(const std::string& target, int written, const std::string& text,
                 const Change& change, Rewrite rewrite) {
  IniDocument document(text);
  if (!change(document)) return true;
  std::string changed = document.Text();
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

// Modify on the file exactly as path names it, with no look-up: one descriptor reads it and
// writes a same-length change back. None, with nothing read or written, when the file or its
// lock file is not there as named, the file is a symbolic link, or it cannot be opened for
// reading and writing.
std::optional<bool> ModifyAsNamed(const std::string& path, const Change& change, Rewrite rewrite) {
  if (path.empty() || path.front() != '/' || path.find('\\') != std::string::npos) {
    return std::nullopt;
  }
  FileLock lock(path, LOCK_EX, LockFile::OnlyWhenThere);
  if (!lock.Held()) return std::nullopt;
  int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text = ReadAll(fd);
  bool done = text && WriteChange(path, fd, *text, change, rewrite);
  done = close(fd) == 0 && done;
  return done;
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

std::optional<bool> IniFile::UpdateStringAsNamed(std::string_view section, std::string_view key,
                                                 const Next& next) {
  return ModifyAsNamed(path_, SetFromOld(section, key, next), Rewrite::InPlaceWhenSameLength);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  return Modify(path_, [&](IniDocument& document) { return document.Remove(section, key); });
}

bool IniFile::EraseSection(std::string_view section) {
  return Modify(path_, [&](IniDocument& document) { return document.RemoveSection(section); });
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

}  // namespace platform
