// Time from starting Nimbral to its first window on screen (the splash), against a minimal Qt
// window started in the same run: the programs take turns, each run is timed from the spawn to the
// X server's MapNotify of its first top-level window, then the program is stopped. Nimbral runs in
// a fresh folder each time (the first start: SARVO.INI and the database are created), then again
// in the folder it has just made (a later start).
//
// Needs an X server of its own (nothing else mapping windows), e.g.
//   xvfb-run -a -s '-screen 0 1280x800x24' build/run/bin/bench_splash_time [runs [folder]]
// folder: where the nimbral to time and its Imagens are (another build's bin, to compare); the
// minimal window is always this build's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

class XServer {
 public:
  XServer() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~XServer() { xcb_disconnect(connection_); }
  bool Ok() const { return !xcb_connection_has_error(connection_); }

  // Drops the events so far (windows of a program already stopped).
  void Drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
  }

  // Waits for the next top-level window to be mapped; false after the time-out.
  bool WaitForMap(Clock::time_point deadline) {
    pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (Clock::now() < deadline) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      poll(&descriptor, 1, static_cast<int>(std::max<long>(left.count(), 1)));
    }
    return false;
  }

 private:
  xcb_connection_t* connection_;
};

// Starts program in folder (its current directory), times its first window, stops it.
std::optional<double> TimeToFirstWindow(XServer& x, const std::string& program,
                                        const std::string& folder) {
  x.Drain();
  const std::string output = folder + "/program.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::filesystem::current_path(folder);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const Clock::time_point start = Clock::now();
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return std::nullopt;
  const bool mapped = x.WaitForMap(start + std::chrono::seconds(20));
  const double elapsed = Millis(Clock::now() - start).count();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (!mapped) return std::nullopt;
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  XServer x;
  if (!x.Ok()) {
    std::fprintf(stderr, "No X server: run under xvfb-run -a -s '-screen 0 1280x800x24'.\n");
    return 1;
  }
  const std::filesystem::path bin = SARVO_BIN_DIR;
  const std::filesystem::path nimbral = argc > 2 ? std::filesystem::path(argv[2]) : bin;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("splash-time-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "dev");
  setenv("SARVO_DEV_DIR", (root / "dev").c_str(), 1);  // no ports: the search finds nothing
  setenv("FIREBIRD_LOCK", (root / "firebird").c_str(), 1);
  setenv("FIREBIRD_TMP", (root / "firebird").c_str(), 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);

  std::vector<double> minimal, first, later;
  for (int run = 0; run < runs; ++run) {
    const std::filesystem::path folder = root / ("run" + std::to_string(run));
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink(nimbral / "Imagens", folder / "Imagens");
    setenv("SARVO_HOST_DIR", folder.c_str(), 1);
    auto m = TimeToFirstWindow(x, (bin / "bench_minimal_window").string(), folder.string());
    auto f = TimeToFirstWindow(x, (nimbral / "nimbral").string(), folder.string());
    auto l = TimeToFirstWindow(x, (nimbral / "nimbral").string(), folder.string());
    if (!m || !f || !l) {
      std::fprintf(stderr, "A program showed no window within 20 s (logs in %s).\n", root.c_str());
      return 1;
    }
    minimal.push_back(*m);
    first.push_back(*f);
    later.push_back(*l);
    std::printf("run %d: minimal %.1f ms, nimbral first start %.1f ms, later start %.1f ms\n", run,
                *m, *f, *l);
  }
  std::filesystem::remove_all(root);
  const double floor = Median(minimal);
  std::printf("median of %d: minimal Qt window %.1f ms\n", runs, floor);
  std::printf("  nimbral splash, first start: %.1f ms, ratio %.2f\n", Median(first),
              Median(first) / floor);
  std::printf("  nimbral splash, later start: %.1f ms, ratio %.2f\n", Median(later),
              Median(later) / floor);
  return 0;
}
