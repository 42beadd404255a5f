// The Sintegra summaries and assembly on the SINT.TXT of a busy month: per day a 60M and five 60A
// lines, then items (a 60I and a 75 line each) of 2,000 products over 30 days. MontaArquivoSintegra
// with 60D and 60R, and with 60I alone, for 50,000, 100,000 and 200,000 items.
#include "files/Sintegra.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "bench/TempFolder.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "files/SintegraRFD.h"

namespace {

using namespace sarvo;

std::string Dia(int n) {
  return "202403" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

void EscreveSint(const std::string& caminho, ConversaoRFD& c, int itens) {
  std::ofstream arquivo(caminho, std::ios::binary);
  const int porDia = itens / 30;
  for (int dia = 1; dia <= 30; ++dia) {
    const std::string data = Dia(dia);
    c.imagens.e12.dataMovimento = data;
    c.imagens.e12.serie = "SV0123456789";
    c.imagens.e12.crz = std::to_string(dia);
    arquivo << Linha60M(c) << "\r\n";
    for (const char* codigo : {"1800", "1200", "F   ", "ISS ", "CANC"}) {
      arquivo << Linha60A(data, "SV0123456789", codigo, "123456") << "\r\n";
    }
    RegistroE15& item = c.imagens.e15;
    item.serie = "SV0123456789";
    item.unidade = "UN";
    item.decimaisQuantidade = "3";
    item.decimaisValor = "2";
    for (int i = 0; i < porDia; ++i) {
      item.coo = std::to_string(dia * 10000 + i / 5);
      item.item = std::to_string(i % 5 + 1);
      item.codigoProduto = std::to_string(7890000 + (i * 7 + dia) % 2000);
      item.descricao.assign("PRODUTO ").append(item.codigoProduto);
      item.quantidade = std::to_string(1000 + i % 3 * 500);
      item.valorUnitario = std::to_string(199 + i % 97);
      item.liquido = std::to_string((199 + i % 97) * (1000 + i % 3 * 500) / 1000);
      item.totalizador = i % 4 ? "01T1800" : "02T1200";
      const char* situacao = i % 50 == 0 ? "CANC" : (i % 4 ? "1800" : "1200");
      arquivo << Linha60I(c, data, situacao, 0) << "\r\n" << Linha75(c, data) << "\r\n";
    }
  }
}

class Pasta {
 public:
  Pasta() : temporaria("sintegra-bench"), caminho(temporaria.String()) {
    setenv("SARVO_HOST_DIR", caminho.c_str(), 1);
    std::filesystem::create_directories(caminho + "/RFDTEMP");
  }
  bench::TempFolder temporaria;
  std::string caminho;
};

void BM_Resumos60DRMontagem(benchmark::State& state) {
  Pasta pasta;
  Biblioteca b;
  b.Gera60D = b.Gera60R = true;
  const int itens = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    EscreveSint(pasta.caminho + "/RFDTEMP/SINT.TXT", b.RFD, itens);
    b.SintegraAtivo = true;
    state.ResumeTiming();
    if (MontaArquivoSintegra(b, b.RFD, std::string(16, '0')) != 1) {
      state.SkipWithError(b.MensagemErro.c_str());
    }
  }
  state.counters["itens_60I"] = itens;
}
BENCHMARK(BM_Resumos60DRMontagem)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_MontaArquivoSintegra(benchmark::State& state) {
  Pasta pasta;
  Biblioteca b;
  b.SintegraAtivo = true;
  b.Gera60I = true;
  const int itens = static_cast<int>(state.range(0));
  EscreveSint(pasta.caminho + "/RFDTEMP/SINT.TXT", b.RFD, itens);
  // SINT.TXT with its summaries appended, then assembled with 60I alone.
  b.Gera60D = b.Gera60R = true;
  MontaArquivoSintegra(b, b.RFD, std::string(16, '0'));
  b.Gera60D = b.Gera60R = false;
  for (auto _ : state) {
    if (MontaArquivoSintegra(b, b.RFD, std::string(16, '0')) != 1) {
      state.SkipWithError(b.MensagemErro.c_str());
    }
  }
  state.counters["itens_60I"] = itens;
}
BENCHMARK(BM_MontaArquivoSintegra)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The month's summaries and assembly together against a plain scan of the same SINT.TXT, timed
// in one loop; the ratio of their medians is the Sintegra file's cost in scans. Beside it, what
// the flush of the copy handed to the user costs (that copy made durable and not).
void BM_MesSintegraContraLeitura(benchmark::State& state) {
  Pasta pasta;
  Biblioteca b;
  b.Gera60I = b.Gera60D = b.Gera60R = true;
  const int itens = static_cast<int>(state.range(0));
  const std::string sint = pasta.caminho + "/RFDTEMP/SINT.TXT";
  std::vector<double> leituraMs, mesMs, gravacaoMs;
  for (auto _ : state) {
    EscreveSint(sint, b.RFD, itens);
    b.SintegraAtivo = true;
    auto inicio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bench::StreamLines(sint));
    leituraMs.push_back(bench::MillisecondsSince(inicio));
    inicio = std::chrono::steady_clock::now();
    if (MontaArquivoSintegra(b, b.RFD, std::string(16, '0')) != 1) {
      state.SkipWithError(b.MensagemErro.c_str());
      return;
    }
    mesMs.push_back(bench::MillisecondsSince(inicio));
    // What the flush of the copy the user keeps would add: the file copied durable and not.
    const std::string prova = pasta.caminho + "/prova";
    inicio = std::chrono::steady_clock::now();
    const bool simples = CopiaArquivo(ArquivoSintegraFinal(), prova, platform::Durable::No);
    const double simplesMs = bench::MillisecondsSince(inicio);
    inicio = std::chrono::steady_clock::now();
    const bool duravel = CopiaArquivo(ArquivoSintegraFinal(), prova, platform::Durable::Yes);
    if (simples && duravel) gravacaoMs.push_back(bench::MillisecondsSince(inicio) - simplesMs);
    std::filesystem::remove(prova);
  }
  state.SetLabel(bench::OutputChecksum(pasta.caminho + "/RFDTEMP/SINTEGRA.TXT"));
  const double leitura = bench::Median(leituraMs), mes = bench::Median(mesMs);
  state.counters["itens_60I"] = itens;
  state.counters["scan_median_ms"] = leitura;
  state.counters["month_median_ms"] = mes;
  state.counters["ratio"] = leitura > 0 ? mes / leitura : 0;
  state.counters["sync_median_ms"] = gravacaoMs.empty() ? 0 : bench::Median(gravacaoMs);
}
BENCHMARK(BM_MesSintegraContraLeitura)
    ->Arg(100000)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
