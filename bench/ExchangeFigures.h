// One exchange ("LeInteiro" of the COO) timed again and again, as the exchange benches all do.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/Figures.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"

namespace bench {

inline int32_t ReadCoo(sarvo::Biblioteca& b) {
  return sarvo::EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"COO\"");
}

// Each iteration one exchange that must succeed; the medians of its wall and CPU time.
inline void MeasureExchanges(benchmark::State& state, sarvo::Biblioteca& b) {
  std::vector<double> wallUs, cpuUs;
  for (auto _ : state) {
    double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    auto start = std::chrono::steady_clock::now();
    int32_t result = ReadCoo(b);
    wallUs.push_back(MillisecondsSince(start) * 1000);
    cpuUs.push_back((CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu) * 1e6);
    if (result != 1) {
      state.SkipWithError(("exchange failed: " + b.MensagemErro).c_str());
      break;
    }
  }
  state.counters["median_wall_us"] = Median(wallUs);
  state.counters["median_cpu_us"] = Median(cpuUs);
}

// Each iteration one exchange whose reply is slow or never comes (answered says which is
// expected); the CPU the waiting thread used, as a share of the time it waited.
inline void MeasureWaitCpu(benchmark::State& state, sarvo::Biblioteca& b, bool answered) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    auto start = std::chrono::steady_clock::now();
    int32_t result = ReadCoo(b);
    wall += MillisecondsSince(start) / 1000;
    cpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    if ((result == 1) != answered) {
      state.SkipWithError(answered ? ("exchange failed: " + b.MensagemErro).c_str()
                                   : "a silent peer answered");
      break;
    }
  }
  state.counters["cpu_percent_of_wait"] = wall > 0 ? 100.0 * cpu / wall : 0;
}

}  // namespace bench
