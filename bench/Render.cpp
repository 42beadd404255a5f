// Rendering a print image to plain text and to rich text, by image size (the time should grow
// linearly with the size).
#include <benchmark/benchmark.h>

#include <string>

#include "core/Biblioteca.h"
#include "core/Impressao.h"

namespace {

// A detail-tape-like image: 48-column lines ended by line feeds, printer accents, "\" escapes,
// bold and wide sections and dash lines between documents.
std::string Image(std::size_t bytes) {
  const std::string esc(1, 27);
  const std::string document = esc + "!(" + "CUPOM FISCAL\n" + esc + "!" + std::string(1, '\0') +
                               "ITEM 001 ARROZ TIPO 1 5KG        T1  1,000 x 23,90\n" +
                               "ITEM 002 A\xC7\xDA"
                               "CAR REFINADO 1KG \\\"UNIAO\\\"      3,49\n" +
                               esc + "E1TOTAL R$" + esc +
                               "E0                                 27,39\n" + esc + "!\x01" +
                               std::string(57, '=') + std::string(48, '-');
  std::string image;
  image.reserve(bytes + document.size());
  while (image.size() < bytes) image += document;
  image.resize(bytes);
  return image;
}

void BM_RenderText(benchmark::State& state) {
  sarvo::Biblioteca b;
  std::string image = Image(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(sarvo::RenderizaImpressao(b, image, false));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderText)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_RenderRichText(benchmark::State& state) {
  sarvo::Biblioteca b;
  std::string image = Image(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(sarvo::RenderizaImpressao(b, image, true));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderRichText)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
