// The printer's side of the Corbex exchange files: the host writes a frame and CR LF to
// COMANDO.TXT in the folder; the peer answers with the reply as the first line of STATUS.TXT,
// written under a temporary name and renamed, so the host never reads half a file. A command is
// answered when COMANDO.TXT holds a whole line, STATUS.TXT is absent (the host deletes it before
// each frame) and the file is not the one answered last. Waits with inotify, plus a short tick
// while the folder does not exist.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "emulator/Role.h"

namespace emulator {

class FileExchangePeer {
 public:
  // Told what went wrong (from the peer's thread).
  using Report = std::function<void(const std::string& message)>;
  static void ReportToStandardError(const std::string& message);

  // Starts serving folder with role (a handler of its own). Throws std::system_error when the
  // system refuses an eventfd or inotify handle.
  FileExchangePeer(std::string folder, std::unique_ptr<RoleHandler> role,
                   Report report = ReportToStandardError);
  ~FileExchangePeer();
  FileExchangePeer(const FileExchangePeer&) = delete;
  FileExchangePeer& operator=(const FileExchangePeer&) = delete;

 private:
  class ReplyCollector;
  struct Identity;
  void Run();
  bool Watch();
  void ServeOnce();

  std::string folder_;
  std::unique_ptr<RoleHandler> role_;
  Report report_;
  int stop_ = -1;
  int inotify_ = -1;
  int watch_ = -1;
  std::unique_ptr<Identity> lastServed_;
  std::thread thread_;
};

}  // namespace emulator
