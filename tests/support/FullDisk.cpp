/*
 * Gives a test a 16 KiB tmpfs that it can fill up or turn read-only. The constructor mounts it or
 * keeps the reason it could not, and the destructor unmounts only what was mounted.
 */
#include "support/FullDisk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_support {

FullDisk::FullDisk(std::string folder) : pasta_(std::move(folder)) {
  std::error_code erro;
  std::filesystem::create_directories(pasta_, erro);
  if (mount("tmpfs", pasta_.c_str(), "tmpfs", 0, "size=16k") != 0) {
    motivo_ = "no small file system to fill: mounting a tmpfs failed (" +
              std::string(std::strerror(errno)) + "); the test needs the right to mount";
    return;
  }
  montado_ = true;
}

FullDisk::~FullDisk() {
  // A lazy detach works even while a file on it is still open.
  if (montado_) umount2(pasta_.c_str(), MNT_DETACH);
}

bool FullDisk::Fill() const {
  std::FILE* enchimento = std::fopen((pasta_ + "/ENCHE.BIN").c_str(), "wb");
  if (!enchimento) return false;
  const std::string bloco(4096, 'x');
  // The flush after each block hands it to the kernel, so a full disk ends the loop here.
  while (std::fwrite(bloco.data(), 1, bloco.size(), enchimento) == bloco.size() &&
         std::fflush(enchimento) == 0) {
  }
  std::fclose(enchimento);
  return true;
}

bool FullDisk::MakeReadOnly() const {
  return mount("tmpfs", pasta_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k") == 0;
}

}  // namespace testing_support
