/*
 * Opens a master/slave pair and runs one thread that waits in poll() on two descriptors, the
 * master and an eventfd used as stop signal. Bytes read from the master go to the handler on that
 * same thread, with a sink whose writes and pauses watch the same eventfd. Making it readable
 * therefore ends a wait in Run, Write or Pause alike, which lets Stop() join the thread.
 */
#include "emulator/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace emulator {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void CloseQuietly(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

class PseudoTerminal::MasterSink : public ReplySink {
 public:
  MasterSink(int master, int stop) : master_(master), stop_(stop) {}

  // A write may take only part of the bytes, so the loop drops what went out and goes on with the
  // rest. On a real error, or once stopping, the remainder is dropped without telling the caller.
  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t written = write(master_, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
        continue;
      }
      if (written < 0 && errno != EAGAIN && errno != EINTR) return;
      // The host's input queue is full: wait until it drains, or until we are stopping.
      pollfd fds[2] = {{master_, POLLOUT, 0}, {stop_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents & POLLIN) return;
    }
  }

  bool Pause(std::chrono::milliseconds duration) override {
    pollfd stop = {stop_, POLLIN, 0};
    // Only a full timeout makes poll() return 0; stop_ turning readable ends the wait early with
    // false.
    return poll(&stop, 1, static_cast<int>(duration.count())) == 0;
  }

 private:
  int master_;
  int stop_;
};

PseudoTerminal::PseudoTerminal() {
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) < 0) Fail("openpty");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Non-blocking, so that a full queue shows as EAGAIN and Write can wait on stop_ as well.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  termios settings{};
  if (tcgetattr(slave_, &settings) < 0) Fail("tcgetattr");
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  if (tcsetattr(slave_, TCSANOW, &settings) < 0) Fail("tcsetattr");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) Fail("ptsname_r");
  slavePath_ = name;
  stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop_ < 0) Fail("eventfd");
}

PseudoTerminal::~PseudoTerminal() {
  // Join first: the thread polls master_ and stop_ until it ends.
  Stop();
  CloseQuietly(stop_);
  CloseQuietly(slave_);
  CloseQuietly(master_);
}

void PseudoTerminal::Serve(Handler onBytes) {
  thread_ = std::thread([this, onBytes = std::move(onBytes)] { Run(onBytes); });
}

void PseudoTerminal::Stop() {
  if (!thread_.joinable()) return;
  // Nothing reads the counter back, so stop_ stays readable and later waits end too.
  std::uint64_t one = 1;
  (void)!write(stop_, &one, sizeof one);
  thread_.join();
}

void PseudoTerminal::Run(Handler onBytes) {
  MasterSink sink(master_, stop_);
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents & POLLIN) return;
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      onBytes(std::string_view(buffer, static_cast<std::size_t>(count)), sink);
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
      // Should not happen while our slave handle is open; wait a little instead of spinning.
      if (!sink.Pause(std::chrono::milliseconds(50))) return;
    }
  }
}

}  // namespace emulator
