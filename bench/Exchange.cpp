// Cost of one Corbex exchange against the emulator on a pseudo-terminal: the whole exchange
// (packet number in SARVO.INI, port open/configure/close, frame, reply, parse) beside the floor
// any exchange pays (open, raw configure, write, reply, close of a bare pseudo-terminal whose
// other end echoes a reply at once), measured in the same run so their ratio holds on a busy
// machine; the INI write for the packet number alone; and the CPU the library burns while a slow
// reply is on its way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/CpuTime.h"
#include "bench/ExchangeFigures.h"
#include "bench/Figures.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "emulator/Emulator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A host folder with SARVO.INI, COM1 linked to the emulator, and a library state loaded from it.
class Bench {
 public:
  Bench() { sarvo::InicializaBiblioteca(b); }

  bench::BenchHost host{
      "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=10\r\n"};
  emulator::Emulator& printer = host.printer;
  sarvo::Biblioteca b;
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

// A bare pseudo-terminal whose master end answers every frame at once with a reply of the size
// the emulator gives to "LeInteiro".
class EchoTerminal {
 public:
  EchoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    char name[128];
    ptsname_r(master_, name, sizeof name);
    slave_ = name;
    // Kept open so the line stays up between the round trips, as the emulator does.
    keeper_ = open(name, O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(keeper_, &raw);
    cfmakeraw(&raw);
    tcsetattr(keeper_, TCSANOW, &raw);
    echo_ = std::thread([this] { Answer(); });
  }
  ~EchoTerminal() {
    running_ = false;
    echo_.join();
    close(keeper_);
    close(master_);
  }

  // One round trip as the exchange does it; false when the reply did not come.
  bool RoundTrip() const {
    int fd = open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    termios options{};
    tcgetattr(fd, &options);
    cfmakeraw(&options);
    options.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&options, B115200);
    tcsetattr(fd, TCSANOW, &options);
    tcflush(fd, TCIFLUSH);
    const std::string frame = "{1;LeInteiro;NomeInteiro=\"COO\";75}";
    bool ok = write(fd, frame.data(), frame.size()) == static_cast<ssize_t>(frame.size());
    std::string reply;
    while (ok && reply.find('}') == std::string::npos) {
      pollfd wait{fd, POLLIN, 0};
      if (poll(&wait, 1, 1000) <= 0) break;
      char buffer[256];
      ssize_t count = read(fd, buffer, sizeof buffer);
      if (count > 0) reply.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return ok && reply.find('}') != std::string::npos;
  }

 private:
  void Answer() {
    const std::string reply = "{1;0;ValorInteiro=42;50}";
    while (running_) {
      pollfd wait{master_, POLLIN, 0};
      if (poll(&wait, 1, 20) <= 0) continue;
      char buffer[256];
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count > 0 && std::string_view(buffer, static_cast<std::size_t>(count)).find('}') !=
                           std::string_view::npos) {
        (void)!write(master_, reply.data(), reply.size());
      }
    }
  }

  int master_ = -1, keeper_ = -1;
  std::string slave_;
  std::atomic<bool> running_{true};
  std::thread echo_;
};

// The floor and the whole exchange, alternating in one loop so that both see the same load; the
// ratio of their medians is the exchange's overhead in floors.
void BM_ExchangeAgainstFloor(benchmark::State& state) {
  Bench& bench = Shared();
  bench.printer.ClearFaults();
  EchoTerminal echo;
  std::vector<double> floorUs, exchangeUs;
  for (auto _ : state) {
    auto start = Clock::now();
    bool floorOk = echo.RoundTrip();
    floorUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    start = Clock::now();
    int32_t result = sarvo::EnviaComandoCorbex(bench.b, "LeInteiro", "NomeInteiro=\"COO\"");
    exchangeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (!floorOk || result != 1) {
      state.SkipWithError(floorOk ? ("exchange failed: " + bench.b.MensagemErro).c_str()
                                  : "the bare pseudo-terminal did not answer");
      break;
    }
  }
  double floor = bench::Median(floorUs), exchange = bench::Median(exchangeUs);
  state.counters["floor_median_us"] = floor;
  state.counters["exchange_median_us"] = exchange;
  state.counters["ratio"] = floor > 0 ? exchange / floor : 0;
}
BENCHMARK(BM_ExchangeAgainstFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One whole exchange with an instant reply.
void BM_Exchange(benchmark::State& state) {
  Bench& bench = Shared();
  bench.printer.ClearFaults();
  bench::MeasureExchanges(state, bench.b);
}
BENCHMARK(BM_Exchange)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The packet number alone: read, add one, write back (atomic INI write).
void BM_ProximoPacote(benchmark::State& state) {
  Shared();
  for (auto _ : state) benchmark::DoNotOptimize(sarvo::ProximoPacote(Shared().b));
}
BENCHMARK(BM_ProximoPacote)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A reply that takes two seconds: how much CPU the waiting thread uses.
void BM_SlowReplyWait(benchmark::State& state) {
  Bench& bench = Shared();
  bench.printer.ClearFaults();
  bench.printer.AddFault("LeInteiro", 0, emulator::Fault::Delayed(std::chrono::seconds(2)));
  bench::MeasureWaitCpu(state, bench.b, true);
  bench.printer.ClearFaults();
}
BENCHMARK(BM_SlowReplyWait)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
