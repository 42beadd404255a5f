#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/Folders.h"
#include "platform/IniDocument.h"

namespace platform {

namespace {

// flock on "<file>.lock", held while the object lives. An exclusive lock creates the lock file;
// a shared one only uses it when it is there (reads create no files, and a rename is atomic to
// them anyway). Not held when the lock file cannot be opened (a folder we may not write to).
class FileLock {
 public:
  FileLock(const std::string& file, int operation) {
    int flags = O_RDONLY | O_CLOEXEC | (operation == LOCK_EX ? O_CREAT : 0);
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
// rename replaces the file and not the link.
std::string TargetOf(const std::string& path) {
  std::string native = NativePath(path);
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
  std::optional<std::string> text("");
  char buffer[8192];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) text.reset();
    if (count <= 0) break;
    text->append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Writes a temporary file beside path and renames it over path, keeping the file's permissions.
bool ReplaceFile(const std::string& path, const std::string& text) {
  static std::atomic<unsigned> counter{0};
  std::string temporary =
      path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0) fchmod(fd, existing.st_mode & 07777);
  bool written = WriteAll(fd, text);
  written = close(fd) == 0 && written;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

IniDocument Load(const std::string& path) {
  std::string target = TargetOf(path);
  FileLock lock(target, LOCK_SH);
  return IniDocument(ReadWhole(target).value_or(""));
}

// Applies change to the file under the exclusive lock; the file is rewritten only when the
// change reports that the text changed.
bool Modify(const std::string& path, const std::function<bool(IniDocument&)>& change) {
  std::string target = TargetOf(path);
  FileLock lock(target, LOCK_EX);
  if (!lock.Held()) return false;
  std::optional<std::string> text = ReadWhole(target);
  if (!text) return false;
  IniDocument document(*text);
  if (!change(document)) return true;
  return ReplaceFile(target, document.Text());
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

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  return Modify(path_, [&](IniDocument& document) { return document.Remove(section, key); });
}

bool IniFile::EraseSection(std::string_view section) {
  return Modify(path_, [&](IniDocument& document) { return document.RemoveSection(section); });
}

}  // namespace platform
