// A host folder for a bench: a fresh temporary folder holding SARVO.INI, with COM1 of its dev
// folder linked to an emulated printer, the library's folders and the current directory pointing
// into it. Removed with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/TempFolder.h"
#include "emulator/Emulator.h"

namespace bench {

class BenchHost {
 public:
  // ini: the text of SARVO.INI; empty writes none.
  explicit BenchHost(const std::string& ini) : folder_("sarvo-bench"), root_(folder_.Path()) {
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "dev");
    setenv("SARVO_HOST_DIR", root_.c_str(), 1);
    setenv("SARVO_SYSTEM_DIR", (root_ / "system").c_str(), 1);
    setenv("SARVO_WINDOWS_DIR", (root_ / "windows").c_str(), 1);
    setenv("SARVO_DEV_DIR", (root_ / "dev").c_str(), 1);
    fs::current_path(root_);
    fs::create_symlink(printer.DevicePath(), root_ / "dev" / "COM1");
    if (!ini.empty()) std::ofstream(root_ / "SARVO.INI", std::ios::binary) << ini;
  }
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  emulator::Emulator printer;

 private:
  TempFolder folder_;
  std::filesystem::path root_;
};

}  // namespace bench
