// The grid loaders' readings of the printer's answers: the keyed answers of the tax rates,
// departments and non-fiscal totalizers, and the fixed-width payment-method table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "manager/pages/grades/Respostas.h"
#include "manager/pages/grades/TGridAliquotas.h"
#include "manager/pages/grades/TGridDepartamentos.h"
#include "manager/pages/grades/TGridMeiosPagto.h"
#include "manager/pages/grades/TGridTotalizadoresNF.h"
#include "tests/fuzz/FuzzInput.h"

// Hands the same bytes to each grid's reader in turn, with a fresh record for each, so one input
// tries every answer format. Results are dropped: only a crash or a sanitizer report counts as a
// failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::string resposta(input.Rest());
  nimbral::TAliquota aliquota;
  nimbral::TGridAliquotas::InterpretaResposta(resposta, aliquota);
  nimbral::TDepart departamento;
  nimbral::TGridDepartamentos::InterpretaResposta(resposta, departamento);
  nimbral::TNaoFiscal naoFiscal;
  nimbral::TGridTotalizadoresNF::InterpretaResposta(resposta, naoFiscal);
  std::string texto = resposta;
  for (int i = 0; i < nimbral::TGridMeiosPagto::kRegistrosLidos; ++i) {
    nimbral::TMeioPgto meio;
    // A false result ends the table early, so the two amounts are converted just for a record that
    // was read; at most kRegistrosLidos records are tried.
    if (!nimbral::TGridMeiosPagto::InterpretaResposta(i, meio, texto)) break;
    nimbral::ValorEmReais(meio.valorAcumulado);
    nimbral::ValorEmReais(meio.valorUltimoCupom);
  }
  nimbral::TextoLido(nimbral::Texto1252::DeBytes(resposta));
  return 0;
}
