// A whole file's bytes: mapped without copying them, or read from a descriptor to its end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a file (a path on this system) mapped read-only, with every page in place, for as
// long as the object lives. A large file read this way costs no fresh memory and no fault per
// page, as a copy into a new buffer would. Only for the library's own working files: a file cut
// short by another process while it is mapped would fault on the bytes it lost.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False when the file could not be opened or read (an empty file opens, with no text).
  bool Opened() const { return opened_; }
  std::string_view Text() const { return text_; }

 private:
  bool opened_ = false;
  void* map_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;  // where mapping is refused (a special file): the bytes read
  std::string_view text_;
};

// The bytes of fd from where it stands to its end, read through one buffer (interrupted reads are
// retried); none when a read fails.
std::optional<std::string> ReadAll(int fd);

}  // namespace platform
