// The RFD final assembly: a 200,000-line RFD.DAT (coupons: E14, three E15, E21; then E12, E13,
// E16 of the Z) sorted and merged with a 50,000-line earlier file of the same day, written in
// RFDTEMP and copied to PastaRFD. Reports the time, the peak resident memory of the run, and the
// ratio of the assembly to a plain scan of the same two files (streamed, lines counted) timed
// in the same loop, and what of it is the flush of the durable copy (that copy made once more,
// durable and not, outside the timing). Then prints the merged file's line count and FNV-1a, and
// exits 1 when an assembly failed or the merged file is missing or empty.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "bench/TempFolder.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "records/RegistrosRFD.h"

namespace {

using namespace sarvo;

// Writes about `linhas` lines of coupons from COO primeiroCOO on, then the Z's lines.
void EscreveDocumentos(const std::string& caminho, int linhas, int primeiroCOO,
                       bool comIdentidade) {
  std::ofstream arquivo(caminho, std::ios::binary);
  RegistroRFD cabecalho{"", "SV0123456789", "", "SARVO KYT", "01", "", ""};
  int coo = primeiroCOO;
  for (int escritas = 0; escritas < linhas; ++coo) {
    cabecalho.coo = cabecalho.ccf = std::to_string(coo);
    RegistroE14 e14;
    CopiaCabecalhoRFD(e14, cabecalho);
    e14.codigo = "E14";
    e14.data = "20240305";
    e14.subtotal = std::to_string(1000 + coo % 997);
    e14.cancelado.assign(1, 'N');
    arquivo << LinhaRFD(e14) << "\r\n";
    for (int item = 1; item <= 3; ++item) {
      RegistroE15 e15;
      CopiaCabecalhoRFD(e15, cabecalho);
      e15.codigo = "E15";
      e15.item = std::to_string(item);
      e15.codigoProduto = std::to_string(7890000 + (coo * 7 + item) % 5000);
      e15.descricao = item == 2 ? "Arroz tipo 1 5kg" : "CAFE TORRADO 500G";
      e15.quantidade = "1000";
      e15.valorUnitario = e15.liquido = std::to_string(100 + item * 37);
      e15.totalizador = "01T1800";
      arquivo << LinhaRFD(e15) << "\r\n";
    }
    RegistroE21 e21;
    CopiaCabecalhoRFD(e21, cabecalho);
    e21.codigo = "E21";
    e21.meio = coo % 3 ? "Dinheiro" : "Cartao";
    e21.valor = e14.subtotal;
    arquivo << LinhaRFD(e21) << "\r\n";
    escritas += 5;
  }
  RegistroE12 e12;
  CopiaCabecalhoRFD(e12, cabecalho);
  e12.codigo = "E12";
  e12.crz = std::to_string(primeiroCOO);
  arquivo << LinhaRFD(e12) << "\r\n";
  if (comIdentidade) {
    RegistroE01 e01;
    e01.codigo = "E01";
    arquivo << LinhaRFD(e01) << "\r\n";
  }
}

// Peak resident set since the last reset, in bytes (VmHWM).
long PicoResidente() {
  std::ifstream status("/proc/self/status");
  std::string palavra;
  while (status >> palavra) {
    if (palavra == "VmHWM:") {
      long kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

void ZeraPicoResidente() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// What the last run produced, checked once the benchmark is over.
struct Resultado {
  bool falhou = false;
  std::string mensagem;
  std::string checksum;
  std::size_t linhas = 0;
};
Resultado resultado;

void BM_MontaArquivoFinal(benchmark::State& state) {
  const bench::TempFolder temporaria("rfd-bench");
  const std::string pasta = temporaria.String();
  setenv("SARVO_HOST_DIR", pasta.c_str(), 1);
  std::filesystem::create_directories(pasta + "/RFDTEMP");
  std::filesystem::create_directories(pasta + "/RFD");
  Biblioteca b;
  b.PastaRFD = pasta + "/RFD/";
  b.ArquivoTDM = true;
  b.RFD.CodigoFabricanteRFD = "QV";
  b.RFD.DataMovimentoRFD = "20240305";
  b.RFD.imagens.e12.serie = "SV0123456789";
  const std::string final = pasta + "/RFDTEMP/QV456789.53O";
  const int linhas = static_cast<int>(state.range(0));
  const int anteriores = static_cast<int>(state.range(1));
  long pico = 0;
  std::vector<double> leituraMs, montagemMs, gravacaoMs;
  for (auto _ : state) {
    state.PauseTiming();
    EscreveDocumentos(pasta + "/RFDTEMP/RFD.DAT", linhas, 100000, true);
    EscreveDocumentos(final, anteriores, 1, true);
    ZeraPicoResidente();
    auto inicio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bench::StreamLines(pasta + "/RFDTEMP/RFD.DAT") +
                             bench::StreamLines(final));
    leituraMs.push_back(bench::MillisecondsSince(inicio));
    state.ResumeTiming();
    inicio = std::chrono::steady_clock::now();
    if (MontaArquivoFinalRFD(b, b.RFD) != 1) {
      resultado.falhou = true;
      resultado.mensagem = b.MensagemErro;
      state.SkipWithError(b.MensagemErro.c_str());
    }
    montagemMs.push_back(bench::MillisecondsSince(inicio));
    state.PauseTiming();
    pico = std::max(pico, PicoResidente());
    // What the flush of the copy the user keeps costs: the same copy made durable and not.
    const std::string prova = pasta + "/RFD/prova";
    inicio = std::chrono::steady_clock::now();
    const bool simples = CopiaArquivo(final, prova, platform::Durable::No);
    const double simplesMs = bench::MillisecondsSince(inicio);
    inicio = std::chrono::steady_clock::now();
    const bool duravel = CopiaArquivo(final, prova, platform::Durable::Yes);
    if (simples && duravel) gravacaoMs.push_back(bench::MillisecondsSince(inicio) - simplesMs);
    std::filesystem::remove(prova);
    state.ResumeTiming();
  }
  const double leitura = bench::Median(leituraMs), montagem = bench::Median(montagemMs);
  state.counters["pico_MB"] = static_cast<double>(pico) / (1024.0 * 1024.0);
  state.counters["scan_median_ms"] = leitura;
  state.counters["assembly_median_ms"] = montagem;
  state.counters["ratio"] = leitura > 0 ? montagem / leitura : 0;
  const double sync = gravacaoMs.empty() ? 0 : bench::Median(gravacaoMs);
  state.counters["sync_median_ms"] = sync;
  state.counters["ratio_without_sync"] = leitura > 0 ? (montagem - sync) / leitura : 0;
  state.counters["linhas"] = linhas + anteriores;
  // The copy in PastaRFD is what the library hands over.
  const std::string copia = b.PastaRFD + std::filesystem::path(final).filename().string();
  resultado.linhas = bench::StreamLines(copia);
  resultado.checksum = bench::OutputChecksum(copia);
  if (resultado.linhas == 0) {
    resultado.falhou = true;
    if (resultado.mensagem.empty()) resultado.mensagem = "no merged file " + copia;
  }
}
BENCHMARK(BM_MontaArquivoFinal)
    ->Args({200000, 50000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (resultado.falhou) {
    std::cerr << "RFD assembly failed: " << resultado.mensagem << "\n";
    return 1;
  }
  std::cout << "merged file: lines=" << resultado.linhas << " " << resultado.checksum << "\n";
  return 0;
}
