// The emulator's detail tape as a conversion's input: a month of fiscal days (500 coupons of five
// items a day, a non-fiscal receipt, then the Z) printed through the model's command table, the
// tape of all of it as the printer sends it, and its rendering into the text a conversion reads.
#include "emulator/DetailTape.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <optional>
#include <string>

#include "core/Biblioteca.h"
#include "core/Impressao.h"
#include "emulator/TapeScenario.h"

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

}  // namespace

BENCHMARK_MAIN();
