// A temporary host program folder for one test: SARVO_HOST_DIR, SARVO_SYSTEM_DIR,
// SARVO_WINDOWS_DIR and SARVO_DEV_DIR point into it and the current directory is its "cwd"
// folder, so nothing a test does touches the machine's real folders. Removed at the end.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class HostFolder {
 public:
  HostFolder();
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  const std::string& Root() const { return root_; }
  std::string Host() const { return root_ + "/host"; }        // SARVO_HOST_DIR
  std::string System() const { return root_ + "/system"; }    // SARVO_SYSTEM_DIR
  std::string Windows() const { return root_ + "/windows"; }  // SARVO_WINDOWS_DIR
  std::string Devices() const { return root_ + "/dev"; }      // SARVO_DEV_DIR
  std::string Cwd() const { return root_ + "/cwd"; }          // current directory

  // Writes a file (folders created as needed); relative paths are taken from Root().
  void Write(std::string_view path, std::string_view content) const;
  // Reads a whole file; empty when it does not exist.
  std::string Read(std::string_view path) const;
  bool Exists(std::string_view path) const;
  // Writes SARVO.INI into the host folder.
  void WriteIni(std::string_view content) const { Write("host/SARVO.INI", content); }
  std::string ReadIni() const { return Read("host/SARVO.INI"); }
  // Makes $SARVO_DEV_DIR/COMn a link to the device (e.g. a pseudo-terminal's slave).
  void LinkPort(std::string_view comName, std::string_view device) const;

 private:
  std::string Full(std::string_view path) const;
  std::string root_;
  std::string previousCwd_;
};

}  // namespace testing_support
