/*
 * Joins one printer model to the links that serve it: a pseudo-terminal and the exchange folders
 * added later. Every link has its own role handler, but all handlers are built on the same model,
 * mutex, recorder and fault script. Bytes from the terminal go to its handler's Receive, and
 * replies return through the sink. A frame log, when set, gets incoming frames from the recorder
 * and the terminal's replies from a wrapping sink.
 */
#include "emulator/Emulator.h"

#include <stdexcept>

#include "emulator/FileExchangePeer.h"
#include "emulator/FrameRecorder.h"
#include "emulator/PseudoTerminal.h"
#include "emulator/Role.h"

namespace emulator {

namespace {

// The pseudo-terminal's replies, also shown to the frame log.
class LoggedSink : public ReplySink {
 public:
  // Both references are kept, not copied, so the sink and the log must outlive this object; it
  // lives for a single Receive call.
  LoggedSink(ReplySink& inner, const Emulator::FrameLog& log) : inner_(inner), log_(log) {}
  void Write(std::string_view bytes) override {
    // The flag gives the direction: false for a reply, true for a received frame.
    log_(false, bytes);
    inner_.Write(bytes);
  }
  bool Pause(std::chrono::milliseconds duration) override { return inner_.Pause(duration); }

 private:
  ReplySink& inner_;
  const Emulator::FrameLog& log_;
};

}  // namespace

// Members are destroyed bottom-up: the links stop before the state they use goes away.
struct Emulator::Impl {
  explicit Impl(Emulator::Role kind) : role(kind) {}
  RoleContext Context() { return RoleContext{model, modelMutex, recorder, faults}; }

  Emulator::Role role;
  PrinterModel model;
  std::mutex modelMutex;
  FrameRecorder recorder;
  FaultScript faults;
  std::unique_ptr<RoleHandler> terminalRole;
  PseudoTerminal terminal;
  std::mutex peersMutex;
  std::vector<std::unique_ptr<FileExchangePeer>> peers;
  std::mutex logMutex;
  std::shared_ptr<const FrameLog> frameLog;

  // Hands out a shared copy, so a log replaced during a call stays alive until that call ends.
  std::shared_ptr<const FrameLog> Log() {
    std::lock_guard lock(logMutex);
    return frameLog;
  }
};

Emulator::Emulator(Role role) : impl_(std::make_unique<Impl>(role)) {
  impl_->terminalRole = MakeRole(role, impl_->Context());
  if (!impl_->terminalRole) throw std::invalid_argument("emulator role not built yet");
  // The raw pointer is enough because the terminal belongs to the same Impl and is destroyed
  // before the handler it calls.
  impl_->terminal.Serve([impl = impl_.get()](std::string_view bytes, ReplySink& sink) {
    if (std::shared_ptr<const FrameLog> log = impl->Log()) {
      LoggedSink logged(sink, *log);
      impl->terminalRole->Receive(bytes, logged);
    } else {
      impl->terminalRole->Receive(bytes, sink);
    }
  });
}

Emulator::~Emulator() = default;

std::string Emulator::DevicePath() const {
  return impl_->terminal.SlavePath();
}

void Emulator::ServeExchangeFiles(const std::string& folder) {
  auto peer = std::make_unique<FileExchangePeer>(folder, MakeRole(impl_->role, impl_->Context()));
  std::lock_guard lock(impl_->peersMutex);
  impl_->peers.push_back(std::move(peer));
}

PrinterModel& Emulator::Model() {
  return impl_->model;
}

// Holds the model's mutex until the returned lock is destroyed. Model() takes no lock itself, so
// hold this one while using its reference as the links run.
std::unique_lock<std::mutex> Emulator::Lock() {
  return std::unique_lock(impl_->modelMutex);
}

void Emulator::AddFault(std::string_view command, int occurrence, Fault fault) {
  impl_->faults.Add(command, occurrence, std::move(fault));
}

void Emulator::ClearFaults() {
  impl_->faults.Clear();
}

std::vector<std::string> Emulator::ReceivedFrames() const {
  return impl_->recorder.Frames();
}

std::vector<std::string> Emulator::ReceivedCommands() const {
  return impl_->recorder.Commands();
}

bool Emulator::WaitForFrames(std::size_t count, std::chrono::milliseconds limit) const {
  return impl_->recorder.WaitForFrames(count, limit);
}

void Emulator::ClearReceived() {
  impl_->recorder.Clear();
}

void Emulator::LogFrames(FrameLog log) {
  // An empty function becomes a null pointer, which turns logging off in both directions.
  std::shared_ptr<const FrameLog> shared =
      log ? std::make_shared<const FrameLog>(std::move(log)) : nullptr;
  if (shared) {
    impl_->recorder.OnRecord([shared](const std::string& frame) { (*shared)(true, frame); });
  } else {
    impl_->recorder.OnRecord(nullptr);
  }
  std::lock_guard lock(impl_->logMutex);
  impl_->frameLog = std::move(shared);
}

}  // namespace emulator
