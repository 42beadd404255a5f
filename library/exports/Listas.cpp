// Readers of whole printer tables: tax rates, payment means, departments, non-fiscal totalizers,
// managerial reports and the last reduction's data.
#include <string_view>

#include "commands/Classico.h"
#include "commands/ListasCorbex.h"
#include "commands/SoftwareBasicoCorbex.h"
#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"
#include "exports/LeituraLimpa.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using RotaContadoresNaoFiscais =
    PorFamilia<ContadoresTotalizadoresNaoFiscaisCorbex, ContadoresTotalizadoresNaoFiscaisClassico>;

}  // namespace
}  // namespace sarvo

using sarvo::ComoLido;
using sarvo::LeituraLimpa;
using sarvo::PorFamilia;
using sarvo::SemImplementacao;

extern "C" {

// --- Tax rates -------------------------------------------------------------------------------

SARVO_API int32_t Sarvo_RetornoAliquotas(char* aliquotas) {
  // The export gets a bare pointer with no length, so SARVO_MAX_ALIQUOTAS, paired with it by
  // ComoLido, is the sole size that travels with the buffer. The constant has to agree with what
  // callers allocate.
  return LeituraLimpa<PorFamilia<sarvo::RetornoAliquotasCorbex, sarvo::RetornoAliquotasClassico>>(
      __func__, ComoLido(SARVO_MAX_ALIQUOTAS, aliquotas));
}
SARVO_API int32_t Sarvo_VerificaAliquotasIss(char* aliquotas) {
  // Shares SARVO_MAX_ALIQUOTAS with Sarvo_RetornoAliquotas and Sarvo_VerificaAliquotasICMS, so a
  // change to that limit alters the buffer contract of all three exports.
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaAliquotasIssCorbex, sarvo::VerificaAliquotasIssClassico>>(
      __func__, ComoLido(SARVO_MAX_ALIQUOTAS, aliquotas));
}
SARVO_API int32_t Sarvo_VerificaIndiceAliquotasIss(char* indices) {
  // Indices have a limit of their own, shared with the ICMS index reader, and not the limit of the
  // rate lists.
  return LeituraLimpa<PorFamilia<sarvo::VerificaIndiceAliquotasIssCorbex,
                                 sarvo::VerificaIndiceAliquotasIssClassico>>(
      __func__, ComoLido(SARVO_MAX_INDICE_ALIQUOTAS, indices));
}
SARVO_API int32_t Sarvo_VerificaAliquotasICMS(char* aliquotas) {
  // Just the family 0 route is given, so the classic printers have no reading here. LimpaValores
  // still runs before the family is looked at, so an unserved family also leaves both return
  // values emptied of earlier readings.
  return LeituraLimpa<PorFamilia<sarvo::VerificaAliquotasICMSCorbex>>(
      __func__, ComoLido(SARVO_MAX_ALIQUOTAS, aliquotas));
}
SARVO_API int32_t Sarvo_VerificaIndiceAliquotasICMS(char* indices) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaIndiceAliquotasICMSCorbex>>(
      __func__, ComoLido(SARVO_MAX_INDICE_ALIQUOTAS, indices));
}

// --- Payment means and departments -------------------------------------------------------------

SARVO_API int32_t Sarvo_VerificaFormasPagamento(char* formas) {
  // The third argument states what a family without a route reports, instead of leaving it to the
  // default of PorFamilia.
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaFormasPagamentoCorbex, sarvo::VerificaFormasPagamentoClassico,
                 SemImplementacao::ComandoInexistente>>(
      __func__, ComoLido(SARVO_MAX_FORMAS_PAGAMENTO, formas));
}
SARVO_API int32_t Sarvo_VerificaFormasPagamentoMFD(char* formas) {
  // The nullptr fills the classic route's place, so that the SemImplementacao value can follow as
  // the third argument. Without it that value would land where a route is expected.
  return LeituraLimpa<PorFamilia<sarvo::VerificaFormasPagamentoMFDCorbex, nullptr,
                                 SemImplementacao::ComandoInexistente>>(
      __func__, ComoLido(SARVO_MAX_FORMAS_PAGAMENTO_MFD, formas));
}
SARVO_API int32_t Sarvo_VerificaDepartamentos(char* departamentos) {
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaDepartamentosCorbex, sarvo::VerificaDepartamentosClassico>>(
      __func__, ComoLido(SARVO_MAX_DEPARTAMENTOS, departamentos));
}

// --- Non-fiscal totalizers and managerial reports ----------------------------------------------

SARVO_API int32_t Sarvo_ContadoresTotalizadoresNaoFiscais(char* contadores) {
  // The route comes from the alias at the top so that this export and its MFD twin cannot drift
  // apart: a new family route is added once for both.
  return LeituraLimpa<sarvo::RotaContadoresNaoFiscais>(
      __func__, ComoLido(SARVO_MAX_CONTADORES_NAO_FISCAIS, contadores));
}
// The same reading, reported under the name of the export above.
SARVO_API int32_t Sarvo_ContadoresTotalizadoresNaoFiscaisMFD(char* contadores) {
  // The name is a literal because __func__ would give the MFD name here. If the export above is
  // renamed, this text has to be changed by hand.
  return LeituraLimpa<sarvo::RotaContadoresNaoFiscais>(
      "Sarvo_ContadoresTotalizadoresNaoFiscais",
      ComoLido(SARVO_MAX_CONTADORES_NAO_FISCAIS, contadores));
}
SARVO_API int32_t Sarvo_VerificaTotalizadoresNaoFiscais(char* nomes) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaTotalizadoresNaoFiscaisCorbex,
                                 sarvo::VerificaTotalizadoresNaoFiscaisClassico>>(
      __func__, ComoLido(SARVO_MAX_TOTALIZADORES_NAO_FISCAIS, nomes));
}
SARVO_API int32_t Sarvo_VerificaTotalizadoresNaoFiscaisMFD(char* nomes) {
  // Unlike the two counter exports, this MFD reader has its own route and its own limit, so a
  // buffer sized for Sarvo_VerificaTotalizadoresNaoFiscais may not fit it.
  return LeituraLimpa<PorFamilia<sarvo::VerificaTotalizadoresNaoFiscaisMFDCorbex>>(
      __func__, ComoLido(SARVO_MAX_TOTALIZADORES_NAO_FISCAIS_MFD, nomes));
}
SARVO_API int32_t Sarvo_VerificaRecebimentoNaoFiscal(char* recebimentos) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaRecebimentoNaoFiscalCorbex,
                                 sarvo::VerificaRecebimentoNaoFiscalClassico>>(
      __func__, ComoLido(SARVO_MAX_RECEBIMENTOS_NAO_FISCAIS, recebimentos));
}
SARVO_API int32_t Sarvo_VerificaRecebimentoNaoFiscalMFD(char* recebimentos) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaRecebimentoNaoFiscalMFDCorbex>>(
      __func__, ComoLido(SARVO_MAX_RECEBIMENTOS_NAO_FISCAIS_MFD, recebimentos));
}
SARVO_API int32_t Sarvo_VerificaRelatorioGerencialMFD(char* relatorios) {
  // Despite the MFD suffix this reader has a classic route too, so the suffix alone does not tell
  // which families are served.
  return LeituraLimpa<PorFamilia<sarvo::VerificaRelatorioGerencialMFDCorbex,
                                 sarvo::VerificaRelatorioGerencialMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_RELATORIOS_GERENCIAIS, relatorios));
}

// --- Partial totalizers ------------------------------------------------------------------------

SARVO_API int32_t Sarvo_VerificaTotalizadoresParciais(char* totalizadores) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaTotalizadoresParciaisCorbex,
                                 sarvo::VerificaTotalizadoresParciaisClassico>>(
      __func__, ComoLido(SARVO_MAX_TOTALIZADORES_PARCIAIS, totalizadores));
}
SARVO_API int32_t Sarvo_VerificaTotalizadoresParciaisMFD(char* totalizadores) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaTotalizadoresParciaisMFDCorbex>>(
      __func__, ComoLido(SARVO_MAX_TOTALIZADORES_PARCIAIS_MFD, totalizadores));
}

// --- Last reduction -----------------------------------------------------------------------------

SARVO_API int32_t Sarvo_DadosUltimaReducao(char* dados) {
  return LeituraLimpa<
      PorFamilia<sarvo::DadosUltimaReducaoCorbex, sarvo::DadosUltimaReducaoClassico>>(
      __func__, ComoLido(SARVO_MAX_DADOS_ULTIMA_REDUCAO, dados));
}
SARVO_API int32_t Sarvo_DadosUltimaReducaoMFD(char* dados) {
  // A separate route and limit from Sarvo_DadosUltimaReducao, with no classic route to fall back
  // on.
  return LeituraLimpa<PorFamilia<sarvo::DadosUltimaReducaoMFDCorbex>>(
      __func__, ComoLido(SARVO_MAX_DADOS_ULTIMA_REDUCAO_MFD, dados));
}

// --- Basic software ----------------------------------------------------------------------------

// Unlike the other readers, the outputs and RETORNO.TXT are written only on success.
SARVO_API int32_t Sarvo_DataHoraSoftwareBasico(char* data, char* hora) {
  // Taken before the lambda, because inside it __func__ would name the lambda's call operator and
  // not the export.
  const char* exporta = __func__;
  return sarvo::Exporta([&](sarvo::Biblioteca& b) {
    // LeituraLimpa is not used here, so the emptying is done by hand. It has to come before
    // Despacha, or a value from an earlier reader could still be there when the route ends.
    sarvo::LimpaValores(b);
    // Despacha gets no output buffers, unlike the dispatch in LeituraLimpa. The route's values
    // stay in the Biblioteca until the result is known.
    int32_t resultado =
        sarvo::Despacha<PorFamilia<sarvo::DataHoraSoftwareBasicoCorbex>>(b, exporta);
    // On any other result this block is skipped and data and hora are not written, so a caller has
    // to check the return code before reading them.
    if (resultado == SARVO_OK) {
      // The date is handed back as the first value and the time as the second, so the route has to
      // leave them in that order.
      sarvo::DevolvePrimeiro(b, ComoLido(SARVO_MAX_DATA_SOFTWARE_BASICO, data));
      sarvo::DevolveSegundo(b, ComoLido(SARVO_MAX_HORA_SOFTWARE_BASICO, hora));
    }
    return resultado;
  });
}

}  // extern "C"
