// Cost of a Corbex exchange through the exchange files (COMANDO.TXT out, STATUS.TXT back): against
// the emulator serving the folder and answering at once (wall and CPU time of the exchange), and
// against a silent peer, where the figure is the CPU the waiting thread burns as a share of the
// wait.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchHost.h"
#include "bench/ExchangeFigures.h"
#include "bench/Figures.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "emulator/Emulator.h"

namespace {

// A host folder whose SARVO.INI sends the exchanges through the files of its TROCA folder; the
// shortest command time-out the library takes (5 s) bounds the silent wait.
class Bench {
 public:
  Bench() {
    std::filesystem::create_directories(host.Root() / "TROCA");
    sarvo::InicializaBiblioteca(b);
  }

  bench::BenchHost host{
      "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nConfigRede=1\r\nPath=C:\\TROCA\\\r\n"
      "TimeOutComandos=5\r\n"};
  sarvo::Biblioteca b;
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

// The emulator answers each frame as soon as COMANDO.TXT holds it.
void BM_FileExchange(benchmark::State& state) {
  Bench& bench = Shared();
  static bool serving = false;
  if (!serving) bench.host.printer.ServeExchangeFiles((bench.host.Root() / "TROCA").string());
  serving = true;
  bench::MeasureExchanges(state, bench.b);
}
BENCHMARK(BM_FileExchange)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Nobody answers (the folder is not served, or no longer): the whole time-out is spent waiting.
void BM_FileExchangeSilent(benchmark::State& state) {
  Bench bench;  // a folder of its own that nobody serves
  bench::MeasureWaitCpu(state, bench.b, false);
}
BENCHMARK(BM_FileExchangeSilent)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
