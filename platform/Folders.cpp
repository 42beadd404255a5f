#include "platform/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Cp1252.h"

namespace platform {

namespace {

std::string EnvironmentOr(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string(fallback);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string WithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool HasDrive(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

std::vector<std::string_view> SplitNames(std::string_view text) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsSeparator(text[i])) continue;
    if (i > start) names.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A file-system name (UTF-8) as cp1252, for comparing with the names the settings hold.
std::string AsCp1252(const std::string& name) {
  return IsAscii(name) ? name : Utf8ToCp1252(name);
}

// The entry of folder that name (cp1252) stands for. A name the folder holds byte for byte is
// taken as it is: so are the native names of folders the system gave us (the program folder).
// Otherwise the name is converted to the file system's UTF-8 and looked up without regard to case
// (of several matches the lowest in byte order wins); a name not found is the converted one.
std::string NameOnDisk(const std::string& folder, std::string_view name) {
  std::string exact(name);
  if (name == "." || name == ".." || Exists(folder + exact)) return exact;
  std::string converted = IsAscii(name) ? exact : Cp1252ToUtf8(name);
  if (converted != exact && Exists(folder + converted)) return converted;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return converted;
  std::string wanted = UpperCp1252(name);
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate.size() < name.size() || (!found.empty() && candidate >= found)) continue;
    if (UpperCp1252(AsCp1252(candidate)) == wanted) found = candidate;
  }
  closedir(dir);
  return found.empty() ? converted : found;
}

}  // namespace

std::string HostProgramFolder() {
  if (const char* host = std::getenv("SARVO_HOST_DIR"); host && *host) return WithSlash(host);
  return ExecutableFolder();
}

std::string ExecutableFolder() {
  std::string exe(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size());
  if (length <= 0) return CurrentDirectory();
  exe.resize(static_cast<std::size_t>(length));
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string SystemFolder() {
  return WithoutSlash(EnvironmentOr("SARVO_SYSTEM_DIR", "/etc/sarvo"));
}

std::string WindowsFolder() {
  return WithoutSlash(EnvironmentOr("SARVO_WINDOWS_DIR", "/etc"));
}

std::string DeviceFolder() {
  return WithoutSlash(EnvironmentOr("SARVO_DEV_DIR", "/dev/sarvo"));
}

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  if (!getcwd(path.data(), path.size())) return "./";
  path.resize(path.find('\0'));
  return WithSlash(path);
}

std::string NativePath(std::string_view text) {
  std::string path;
  if (HasDrive(text)) {
    path = HostProgramFolder();
    text.remove_prefix(2);
  } else if (!text.empty() && text.front() == '/') {
    path = "/";
  } else if (!text.empty() && text.front() == '\\') {
    path = HostProgramFolder();  // the root of the current drive
  } else {
    path = CurrentDirectory();
  }
  std::vector<std::string_view> names = SplitNames(text);
  const bool folder = !names.empty() && IsSeparator(text.back());
  // A path that exists as written is every name's own match: one look instead of one per name.
  std::string asWritten = path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    asWritten += names[i];
    if (i + 1 < names.size()) asWritten += '/';
  }
  if (!names.empty() && Exists(asWritten)) return folder ? asWritten + '/' : asWritten;
  for (std::size_t i = 0; i < names.size(); ++i) {
    path += NameOnDisk(path, names[i]);
    if (i + 1 < names.size()) path += '/';
  }
  if (folder) path += '/';
  return path;
}

bool FileExists(std::string_view text) {
  struct stat info;
  return stat(NativePath(text).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(std::string_view text) {
  struct stat info;
  return stat(NativePath(text).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

std::FILE* OpenWithoutLink(const std::string& path, const char* mode) {
  const std::string_view m(mode);
  int flags = O_CLOEXEC | O_NOFOLLOW;
  const bool update = m.find('+') != std::string_view::npos;
  switch (m.empty() ? 'r' : m.front()) {
    case 'w':
      flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      flags |= update ? O_RDWR : O_RDONLY;
      break;
  }
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

}  // namespace platform
