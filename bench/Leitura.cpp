// libLeitura.so against the emulator on a pseudo-terminal: the CPU the whole process uses while a
// reading waits for a printer that stays silent (the worker blocks in poll), and the time of a
// whole reading of both memories.
#include "outside/leitura/Leitura.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchHost.h"
#include "bench/CpuTime.h"
#include "emulator/Emulator.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Bench {
 public:
  Bench() {
    auto lock = printer.Lock();
    printer.Model().SetText("NumeroSerieECF", "BENCH");
    for (int i = 0; i < 40; ++i) printer.Model().PrintReport(std::string(500, 'x'));
  }

  bench::BenchHost host{""};
  emulator::Emulator& printer = host.printer;
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

int StatusNow() {
  StatusLeitura record{};
  record.tamanho = STATUS_LEITURA_TAMANHO;
  DLLReadStatus(&record);
  return record.status;
}

void WaitForEnd() {
  while (StatusNow() < LEITURA_TERMINADA) std::this_thread::sleep_for(1ms);
}

// One second of a reading waiting for a silent block reply, then cancelled.
void BM_SilentPrinterWait(benchmark::State& state) {
  Bench& bench = Shared();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    bench.printer.ClearFaults();
    bench.printer.AddFault("LeMemoriaBinaria", 2, emulator::Fault::Silent());
    DLLReadLeMemorias("COM1", "bench.tdm", "BENCH", 0);
    std::this_thread::sleep_for(100ms);  // the exchanges before the silent one
    double cpuStart = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    auto wallStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1s);
    cpu += bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    DLLReadCancelaLeitura();
    WaitForEnd();
  }
  state.counters["cpu_percent_of_wait"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_SilentPrinterWait)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeReading(benchmark::State& state) {
  Bench& bench = Shared();
  bench.printer.ClearFaults();
  for (auto _ : state) {
    if (DLLReadLeMemorias("COM1", "bench.tdm", "BENCH", 1) != 0) state.SkipWithError("failed");
  }
  StatusLeitura record{};
  record.tamanho = STATUS_LEITURA_TAMANHO;
  DLLReadStatus(&record);
  state.counters["blocks"] = record.total;
}
BENCHMARK(BM_WholeReading)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
