/*
 * Offers a file's bytes as one view, whichever way they were obtained: a regular, non-empty file
 * is mapped, and otherwise, or when mapping fails, the same descriptor is read into a string the
 * object owns.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

MappedFile::MappedFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info;
  // mmap refuses a length of 0, and files such as those in /proc report size 0 yet have content,
  // so both go to ReadAll.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    size_ = static_cast<std::size_t>(info.st_size);
    void* map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      map_ = map;
      text_ = std::string_view(static_cast<const char*>(map_), size_);
      opened_ = true;
      close(fd);
      return;
    }
  }
  std::optional<std::string> copy = ReadAll(fd);
  close(fd);
  if (copy) {
    copy_ = std::move(*copy);
    text_ = copy_;
    opened_ = true;
  }
}

MappedFile::~MappedFile() {
  if (map_) munmap(map_, size_);
}

std::optional<std::string> ReadAll(int fd) {
  // Starts as an empty string, not as none, so a file without bytes counts as read.
  std::optional<std::string> text("");
  char buffer[1 << 16];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) text.reset();
    if (count <= 0) break;
    text->append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

}  // namespace platform
