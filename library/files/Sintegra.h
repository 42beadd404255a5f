// The Sintegra file SINTEGRA.TXT (fixed 126-character records: 10, 11, 60M, 60A, 60D, 60I, 60R,
// 75, 90) of a Corbex printer's sales. Its records gather in the keyed work file SINT.TXT of
// RFDTEMP (a 12-character sort key + the record), fed by the RFD conversion while a run is active
// or by an ATO COTEPE 17/04 file, and the file is assembled from them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;
struct ConversaoRFD;
struct DadosEmpresaSintegra;

// RFDTEMP + "SINTEGRA.TXT".
std::string ArquivoSintegraFinal();
// Deletes SINT.TXT and SINTEGRA.TXT of RFDTEMP (links stay). 1, or 0 as PastaRFDTempPropria
// gives when RFDTEMP is no real folder (nothing deleted).
int32_t ApagaArquivosSintegra(Biblioteca& b);

// Start of a run: the record options of the flags switched on (0x04 60D, 0x08 60I, 0x10 60R; a
// clear bit switches nothing off), SintegraAtivo set, the company texts from the export's
// arguments and UF from [ECF] UF of SARVO.INI; records 10 and 11 of an earlier run forgotten.
void IniciaExecucaoSintegra(Biblioteca& b, int32_t opcoes, const DadosEmpresaSintegra& empresa);

// ICMS of a base at a rate in hundredths of a percent: base x rate / 10000 below 1,000,000
// cents, otherwise base x (whole percent) / 100.
int64_t CalculaImposto(int64_t aliquota, int64_t base);

// Widens the period "yyyymmdd" + "yyyymmdd" (empty: none yet) to hold the month yyyymm: the
// start on day 01 of the earliest month, the end on the last day of the latest.
void PeriodoSintegra(std::string_view anoMes, std::string& periodo);
// The last day of a month: 30, 31, February 29 in a year divisible by 4 and else 28; 0 for a
// month outside 1-12.
int UltimoDiaMes(int mes, int ano);

// Adds a value to the value (characters 48-59) of a keyed 60A line.
void SomaValor60A(std::string& linha, int64_t valor);

// The 60A lines of one date: "ISS ", "CANC" and "DESC" values summed into one line each until
// Descarrega writes them (in that order); other tax codes written at once.
class Totais60A {
 public:
  // escreve(line) appends one keyed line; false stops the run.
  template <class Escreve>
  bool Adiciona(std::string linha, Escreve&& escreve) {
    const std::string situacao = linha.substr(kPosicaoSituacao, 4);
    if (situacao != "ISS " && situacao != "CANC" && situacao != "DESC") return escreve(linha);
    auto [pendente, novo] = pendentes_.try_emplace(situacao, linha);
    if (!novo) SomaValor60A(pendente->second, Valor(linha));
    return true;
  }
  template <class Escreve>
  bool Descarrega(Escreve&& escreve) {
    bool escrito = true;
    for (const char* situacao : {"ISS ", "CANC", "DESC"}) {
      auto pendente = pendentes_.find(situacao);
      if (pendente != pendentes_.end()) escrito = escrito && escreve(pendente->second);
    }
    pendentes_.clear();
    return escrito;
  }

 private:
  static constexpr std::size_t kPosicaoSituacao = 12 + 3 + 8 + 20;
  static int64_t Valor(const std::string& linha);
  std::map<std::string, std::string> pendentes_;
};

// Assembles SINTEGRA.TXT from SINT.TXT (only while b.SintegraAtivo), read once: first appends to
// SINT.TXT the 60D (per day and product) and then the 60R (per month and product, cancelled
// items apart) lines, each when Gera60D / Gera60R, summed from its 60I lines; then 10 with the
// period of the 60M records (semPeriodo, 16 characters, when there is none), 11, the keyed
// records in order without 60I unless Gera60I and without repeats, 90 with the counts. Written
// under a temporary name and renamed. 1, or 0 with UltimoErro -8.
int32_t MontaArquivoSintegra(Biblioteca& b, ConversaoRFD& c, std::string_view semPeriodo);

// SINT.TXT from an ATO COTEPE 17/04 text file: 60M per E12 (first COO from the printer's
// COOReducao of the Z before), 60A per E13, 60I and 75 per E15, records 10 and 11 at E02.
// 1; -8 with "Erro no Arquivo Origem" when the file is missing or holds no E01 or no E02
// (nothing written); 0 with UltimoErro -8 when SINT.TXT cannot be written. Once a COOReducao read
// fails the later Zs take their own COO without asking.
int32_t ConverteAto17ParaSintegra(Biblioteca& b, ConversaoRFD& c, std::string_view origem);

// Copies SINTEGRA.TXT to the caller's destination; the old file is replaced only once the new
// one is complete. 1, or 0 with UltimoErro -8 and a message naming the destination.
int32_t CopiaSintegraParaDestino(Biblioteca& b, std::string_view destino);

// The monthly run (mes 1-12, ano four digits, else 0 with UltimoErro -2 "Parametro invalido"): the
// date-range conversion (ConverteMFDPorData) from day 01 to the month's last day with the run
// active, which writes SINTEGRA.TXT, then the copy to destino. SintegraAtivo cleared at every exit.
// 1; the date-range run's result (nothing copied); 0 with UltimoErro -8 when the copy fails.
int32_t RelatorioSintegraMensal(Biblioteca& b, int32_t opcoes, std::string_view destino,
                                std::string_view mes, std::string_view ano,
                                const DadosEmpresaSintegra& empresa);

// The binary-path run: ConverteAto17ParaSintegra, 60D/60R, assembly (period zeros without 60M),
// copy to the destination; SintegraAtivo cleared at every exit. 1, or the failing step's result.
int32_t RelatorioSintegraBinario(Biblioteca& b, int32_t opcoes, std::string_view origem,
                                 std::string_view destino, const DadosEmpresaSintegra& empresa);

}  // namespace sarvo
