// A folder on a small file system of its own that is full: every write into it fails as on a
// full disk. Mounting needs the right to mount (root); Available says whether it could be had,
// and why not.
#pragma once

#include <string>

namespace testing_support {

class FullDisk {
 public:
  // Mounts a tmpfs of a few pages at folder (created when missing), empty.
  explicit FullDisk(std::string folder);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Available() const { return montado_; }
  const std::string& Why() const { return motivo_; }
  const std::string& Folder() const { return pasta_; }
  // Fills the file system, so the next write into it fails (write the files that were there
  // first).
  bool Fill() const;
  // Makes the file system read-only instead (as a folder the user may not write).
  bool MakeReadOnly() const;

 private:
  std::string pasta_;
  std::string motivo_;
  bool montado_ = false;
};

}  // namespace testing_support
