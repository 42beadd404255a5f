// What every export shares: the process-wide lock, the copy of its text arguments and the
// dispatch on the printer family. An export with no logic of its own is one line, defined inside
// extern "C" so that a definition differing from its declaration in sarvo.h does not compile:
//
//   int32_t Sarvo_LeituraX() {
//     return Executa<PorFamilia<LeituraXCorbex, LeituraXClassico>>(__func__);
//   }
//   SARVO_API int32_t Sarvo_SubTotal(char* valor) {
//     return LeituraLimpa<PorFamilia<sarvo::SubTotalCorbex, sarvo::SubTotalClassico>>(
//         __func__, Zeros(14, valor));
//   }
//   SARVO_API int32_t Sarvo_TerminaFechamentoCupomCodigoBarrasMFD(
//       const char*, const char*, const char*, const char*, const char*, const char*, const char*,
//       const char*, const char*, const char*) {
//     return Executa<PorFamilia<nullptr, nullptr, SemImplementacao::ComandoInexistente>>(__func__);
//   }
//
// __func__ is the export's own name, which its -3/-2 report uses (NomeNoRelatorio). Text inputs
// follow the outputs in the call and reach the implementation as std::string, in order.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"

namespace sarvo {

// Runs one export's body on the process-wide Biblioteca under its lock. The outermost export of
// a call follows the one rule on the last error (LimpaErro, ConcluiUltimoErro;
// Sarvo_RetornoImpressora reads the last error with mantemErro, leaving it as it was). No
// exception crosses the C boundary: one that escapes the body (memory exhausted) ends the call as
// a failure and frees the busy flag, so later calls are not refused as busy.
template <class Corpo>
int32_t Exporta(Corpo&& corpo, bool mantemErro = false) {
  Biblioteca& b = BibliotecaGlobal();
  std::lock_guard<std::recursive_mutex> trava(b.trava);
  const bool externa = b.exportasEmCurso == 0 && !mantemErro;
  ++b.exportasEmCurso;
  int32_t resultado = SARVO_FALHA;
  try {
    if (externa) LimpaErro(b);
    resultado = corpo(b);
  } catch (...) {
    b.Ocupado = false;
    b.MantemPortaAberta = false;
    resultado = Falha(b, SARVO_ERRO_COMUNICACAO, "Erro interno");
  }
  --b.exportasEmCurso;
  return externa ? ConcluiUltimoErro(b, resultado) : resultado;
}

// A file export (RFD, Sintegra): as Exporta.
template <class Corpo>
int32_t ExportaArquivo(Corpo&& corpo) {
  return Exporta(std::forward<Corpo>(corpo));
}

// An action export: the route's result.
template <class Rota, class... Args>
int32_t Executa(const char* exporta, Args... args) {
  return Exporta([&](Biblioteca& b) { return Despacha<Rota>(b, exporta, Argumento(args)...); });
}

// A reader export with one text output.
template <class Rota, class... Args>
int32_t Le(const char* exporta, Saida valor, Args... args) {
  return Exporta(
      [&](Biblioteca& b) { return DespachaLeitura<Rota>(b, exporta, valor, Argumento(args)...); });
}

// A reader export with two text outputs.
template <class Rota, class... Args>
int32_t Le2(const char* exporta, Saida valor, Saida valor2, Args... args) {
  return Exporta([&](Biblioteca& b) {
    return DespachaLeitura2<Rota>(b, exporta, valor, valor2, Argumento(args)...);
  });
}

}  // namespace sarvo
