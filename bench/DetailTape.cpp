// The emulator's detail tape as a conversion's input: a month of fiscal days (500 coupons of five
// items a day, a non-fiscal receipt, then the Z) printed through the model's command table, the
// tape of all of it as the printer sends it, and its rendering into the text a conversion reads;
// then the conversion of that text (storage mode: DETALHE.TXT already in RFDTEMP, the ISSQN reading
// answered by the emulator on a pseudo-terminal) against a plain scan of the same file (read it,
// split its lines) in the same loop, for half a month and a month, with the ratio and a checksum
// of the RFD file written.
#include "emulator/DetailTape.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/Figures.h"
#include "core/Biblioteca.h"
#include "core/Impressao.h"
#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "files/ConverteMFD.h"
#include "records/Texto.h"

namespace {

constexpr int kCouponsADay = 500;

// The tape of days printed days.
std::optional<std::string> MonthImage(int days) {
  emulator::PrinterModel model;
  if (!emulator::PrintMonth(model, {1, 3, 2024}, days, kCouponsADay)) return std::nullopt;
  emulator::ReportRange all;
  all.first = 1;
  all.last = std::numeric_limits<std::int64_t>::max();
  return emulator::TapeImage(model, all, std::nullopt);
}

void BM_PrintMonthOfTape(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::string> image = MonthImage(static_cast<int>(state.range(0)));
    if (!image) {
      state.SkipWithError("the model refused a command");
      return;
    }
    bytes = image->size();
  }
  state.counters["image_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PrintMonthOfTape)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderMonthOfTape(benchmark::State& state) {
  std::optional<std::string> image = MonthImage(static_cast<int>(state.range(0)));
  if (!image) {
    state.SkipWithError("the model refused a command");
    return;
  }
  sarvo::Biblioteca b;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = sarvo::RenderizaImpressao(b, *image, false).texto;
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_RenderMonthOfTape)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace fs = std::filesystem;

// A host folder with SARVO.INI (PathRFD its RFD folder), COM1 linked to the emulator, a library
// state loaded from it in storage mode, and the text of the tape of a half and a whole month.
class Conversion {
 public:
  Conversion() {
    std::filesystem::create_directories(host.Root() / "RFD");
    sarvo::InicializaBiblioteca(b);
    b.ModoStorage = true;
  }

  // The rendered tape of days days, written as RFDTEMP's DETALHE.TXT with nothing else there.
  bool Prepare(int days) {
    if (days != days_) {
      std::optional<std::string> image = MonthImage(days);
      if (!image) return false;
      text_ = sarvo::RenderizaImpressao(b, *image, false).texto;
      days_ = days;
    }
    std::error_code ignored;
    fs::remove_all(root_ / "RFDTEMP", ignored);
    fs::remove_all(root_ / "RFD", ignored);
    fs::create_directories(root_ / "RFD");
    fs::create_directories(root_ / "RFDTEMP");
    std::ofstream(root_ / "RFDTEMP" / "DETALHE.TXT", std::ios::binary) << text_;
    return true;
  }

  std::size_t Bytes() const { return text_.size(); }
  // The RFD file the conversion left in PathRFD (one per run: the folder is emptied first).
  fs::path Output() const {
    for (const auto& entry : fs::directory_iterator(root_ / "RFD")) return entry.path();
    return {};
  }
  fs::path Detail() const { return root_ / "RFDTEMP" / "DETALHE.TXT"; }

  bench::BenchHost host{
      "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\nPathRFD=C:\\RFD\\\r\n"
      "TimeOutComandos=10\r\nLMFAutomatico=0\r\n"};
  emulator::Emulator& printer = host.printer;
  sarvo::Biblioteca b;

 private:
  const fs::path& root_ = host.Root();
  int days_ = 0;
  std::string text_;
};

Conversion& Shared() {
  static Conversion conversion;
  return conversion;
}

// The conversion beside a scan of its own input, alternating in one loop so both see the same
// load; the ratio of their medians is the conversion's cost in scans.
void BM_ConvertTapeAgainstScan(benchmark::State& state) {
  Conversion& c = Shared();
  const int days = static_cast<int>(state.range(0));
  std::vector<double> scanMs, convertMs;
  std::string checksum;
  for (auto _ : state) {
    if (!c.Prepare(days)) {
      state.SkipWithError("the model refused a command");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bench::ScanLines(c.Detail().string()));
    scanMs.push_back(bench::MillisecondsSince(start));
    start = std::chrono::steady_clock::now();
    if (sarvo::ConverteMFD(c.b, std::to_string(days)) != 1) {
      state.SkipWithError(("conversion failed: " + c.b.MensagemErro).c_str());
      return;
    }
    convertMs.push_back(bench::MillisecondsSince(start));
    checksum = bench::OutputChecksum(c.Output().string());
  }
  const double scan = bench::Median(scanMs), convert = bench::Median(convertMs);
  state.counters["text_MB"] = static_cast<double>(c.Bytes()) / 1e6;
  state.counters["scan_median_ms"] = scan;
  state.counters["convert_median_ms"] = convert;
  state.counters["ratio"] = scan > 0 ? convert / scan : 0;
  state.SetLabel(checksum);
}
BENCHMARK(BM_ConvertTapeAgainstScan)
    ->Arg(15)
    ->Arg(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
