// Cost of one Corbex exchange against the emulator on a pseudo-terminal: the whole exchange
// (packet number in SARVO.INI, port open/configure/close, frame, reply, parse), the INI write
// for the packet number alone, and the CPU the library burns while a slow reply is on its way.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "emulator/Emulator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A host folder with SARVO.INI, COM1 linked to the emulator, and a library state loaded from it.
class Bench {
 public:
  Bench() {
    std::string pattern = (fs::temp_directory_path() / "sarvo-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "dev");
    setenv("SARVO_HOST_DIR", root_.c_str(), 1);
    setenv("SARVO_SYSTEM_DIR", (root_ / "system").c_str(), 1);
    setenv("SARVO_WINDOWS_DIR", (root_ / "windows").c_str(), 1);
    setenv("SARVO_DEV_DIR", (root_ / "dev").c_str(), 1);
    fs::current_path(root_);
    fs::create_symlink(printer.DevicePath(), root_ / "dev" / "COM1");
    std::ofstream(root_ / "SARVO.INI")
        << "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\nTimeOutComandos=10\r\n";
    sarvo::InicializaBiblioteca(b);
  }
  ~Bench() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  emulator::Emulator printer;
  sarvo::Biblioteca b;

 private:
  fs::path root_;
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One whole exchange with an instant reply.
void BM_Exchange(benchmark::State& state) {
  Bench& bench = Shared();
  bench.printer.ClearFaults();
  std::vector<double> wallUs, cpuUs;
  for (auto _ : state) {
    double cpu = ThreadCpuSeconds();
    auto start = Clock::now();
    int32_t result = sarvo::EnviaComandoCorbex(bench.b, "LeInteiro", "NomeInteiro=\"COO\"");
    wallUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    cpuUs.push_back((ThreadCpuSeconds() - cpu) * 1e6);
    if (result != 1) {
      state.SkipWithError(("exchange failed: " + bench.b.MensagemErro).c_str());
      break;
    }
  }
  state.counters["median_wall_us"] = Median(wallUs);
  state.counters["median_cpu_us"] = Median(cpuUs);
}
BENCHMARK(BM_Exchange)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The packet number alone: read, add one, write back (atomic INI write).
void BM_ProximoPacote(benchmark::State& state) {
  Shared();
  for (auto _ : state) benchmark::DoNotOptimize(sarvo::ProximoPacote());
}
BENCHMARK(BM_ProximoPacote)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A reply that takes two seconds: how much CPU the waiting thread uses.
void BM_SlowReplyWait(benchmark::State& state) {
  Bench& bench = Shared();
  bench.printer.ClearFaults();
  bench.printer.AddFault("LeInteiro", 0, emulator::Fault::Delayed(std::chrono::seconds(2)));
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpuStart = ThreadCpuSeconds();
    auto start = Clock::now();
    int32_t result = sarvo::EnviaComandoCorbex(bench.b, "LeInteiro", "NomeInteiro=\"COO\"");
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    cpu += ThreadCpuSeconds() - cpuStart;
    if (result != 1) {
      state.SkipWithError(("exchange failed: " + bench.b.MensagemErro).c_str());
      break;
    }
  }
  bench.printer.ClearFaults();
  state.counters["cpu_percent_of_wait"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_SlowReplyWait)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
