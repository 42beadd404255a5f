// Readers of counters, totals and identity.
#include <string>

#include "commands/Classico.h"
#include "commands/LeitoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"
#include "exports/LeituraLimpa.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {
namespace {

// Readers that Sarvo_LeParametrosPAF calls too.
using RotaCNPJ_IE = PorFamilia<CNPJ_IECorbex, CNPJ_IEClassico>;
using RotaNumeroSerie = PorFamilia<NumeroSerieCorbex, NumeroSerieClassico>;
using RotaDataHoraImpressora = PorFamilia<DataHoraImpressoraCorbex, DataHoraImpressoraClassico>;
using RotaNumeroCaixa = PorFamilia<NumeroCaixaCorbex, NumeroCaixaClassico>;
using RotaGrandeTotal = PorFamilia<GrandeTotalCorbex, GrandeTotalClassico>;

// Shared by Sarvo_CNPJ_IE and LeParametrosPAF, so both exports give these fields the same width.
// kLarguraIE also sizes the scratch buffer inside LeParametrosPAF, which therefore follows any
// change to it.
constexpr int kLarguraCNPJ = 18, kLarguraIE = 15;
// Used by MarcaModeloTipo alone. The first two go to the Espacos writers, while kLarguraTipo pads
// a string that has no writer.
constexpr int kLarguraMarca = 15, kLarguraModelo = 20, kLarguraTipo = 7;

// Runs five readers in a fixed order on the one Biblioteca and stops at the first that does not
// return SARVO_OK. Nothing is rolled back: if the date and time fail, cnpj and serie have already
// been handled while caixa and grandeTotal are never reached. It expects the lock to be held,
// hence the Despacha forms, which take b, and not the exports. In families 4 and 5 the first route
// already reports that it is not served, so the other four are not tried.
int32_t LeParametrosPAF(Biblioteca& b, char* cnpj, char* data, char* hora, char* serie, char* caixa,
                        char* grandeTotal) {
  // The state registration is read with the CNPJ but not handed back: serie carries the serial
  // number.
  char inscricao[kLarguraIE + 1];
  // The route yields two values and the second needs a destination, so it goes to the local
  // inscricao: 16 bytes, the 15 of the field plus one for the terminator. The name passed is that
  // of the single export, so a report for an unserved family refers to Sarvo_CNPJ_IE and not to
  // this function's caller.
  int32_t resultado = DespachaLeituraLimpa2<RotaCNPJ_IE>(
      b, "Sarvo_CNPJ_IE", Espacos(kLarguraCNPJ, cnpj), Espacos(kLarguraIE, inscricao));
  // Returning here keeps the failing reader's outcome as the result; a later reader that succeeded
  // would otherwise hide it.
  if (resultado != SARVO_OK) return resultado;
  // The reading order is not the parameter order: the serial number comes second here but fourth
  // in the signature. A failure here therefore leaves data and hora unwritten, although they stand
  // before serie.
  resultado = DespachaLeituraLimpa<RotaNumeroSerie>(b, "Sarvo_NumeroSerie",
                                                    ComoLido(SARVO_MAX_NUMERO_SERIE, serie));
  if (resultado != SARVO_OK) return resultado;
  // One route supplies both values, so date and time come from the same read: the first value goes
  // to data and the second to hora, each with a limit of 6.
  resultado = DespachaLeituraLimpa2<RotaDataHoraImpressora>(b, "Sarvo_DataHoraImpressora",
                                                            ComoLido(6, data), ComoLido(6, hora));
  if (resultado != SARVO_OK) return resultado;
  // The width 4 is repeated from Sarvo_NumeroCaixa, as is the 18 below from Sarvo_GrandeTotal.
  // They are literals in both places, so a change to one has to be made in the other for the two
  // exports to keep agreeing.
  resultado = DespachaLeituraLimpa<RotaNumeroCaixa>(b, "Sarvo_NumeroCaixa", Zeros(4, caixa));
  if (resultado != SARVO_OK) return resultado;
  // The last reader needs no test: its result, good or bad, is the result of the whole call.
  return DespachaLeituraLimpa<RotaGrandeTotal>(b, "Sarvo_GrandeTotal", Zeros(18, grandeTotal));
}

// There are three outputs but only two writers, DevolvePrimeiro and DevolveSegundo. The third
// value travels through a pointer to a local string, which is why this reader spells out its steps
// instead of using LeituraLimpa2. The caller must hold the lock.
int32_t MarcaModeloTipo(Biblioteca& b, const char* exporta, char* marca, char* modelo, char* tipo) {
  // The outputs below are written even when the route fails, so values left in b by an earlier
  // reader have to go first; otherwise a failed read could hand them out as brand and model.
  LimpaValores(b);
  // Stays empty in a family that is not served, because RelataSemImplementacao never receives the
  // arguments. In that case tipo gets nothing but what CompletaEspacos makes of an empty string.
  std::string tipoLido;
  // The route is called directly through Chama, and &tipoLido is forwarded as a plain pointer. It
  // points to a local, so an implementation may write through it during the call but must not keep
  // it.
  int32_t resultado =
      PorFamilia<MarcaModeloTipoImpressoraMFDCorbex, MarcaModeloTipoImpressoraMFDClassico>::Chama(
          b, exporta, &tipoLido);
  // Deliberately no test of resultado before the writers, in keeping with the other readers: the
  // outputs are handed back whatever the result, and the caller judges by the return value.
  DevolvePrimeiro(b, Espacos(kLarguraMarca, marca));
  DevolveSegundo(b, Espacos(kLarguraModelo, modelo));
  std::string preenchido = CompletaEspacos(tipoLido, kLarguraTipo);
  // The count is the size of the padded string and not kLarguraTipo, so the copy follows what
  // CompletaEspacos actually returned and cannot read past its end.
  CopiaSaida(tipo, preenchido, preenchido.size());
  return resultado;
}

// Other families: the -3 report, and the buffer and RETORNO.TXT are left as they are.
int32_t NumeroSerieCriptografado(Biblioteca& b, const char* exporta, char* serie) {
  // The family is tested before any reader step because a reader writes its output whatever the
  // route's result: PorFamilia would give a -3 report too, but serie would then be written. The
  // report is made directly, so the special names that RelataSemImplementacao looks up for
  // families 1 and 2 do not apply.
  if (b.FamiliaModelo != FamiliaCorbex) return NaoImplementado(b, NomeNoRelatorio(exporta));
  // TodaFamilia is enough at this point: only family 0 gets past the test above, and the lock held
  // by the caller keeps the family from changing in between.
  return DespachaLeituraLimpa<TodaFamilia<NumeroSerieCriptografadoCorbex>>(
      b, exporta, ComoLido(SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO, serie));
}

}  // namespace
}  // namespace sarvo

using sarvo::Biblioteca;
using sarvo::ComoLido;
using sarvo::Espacos;
using sarvo::LeituraLimpa;
using sarvo::LeituraLimpa2;
using sarvo::PorFamilia;
using sarvo::TodaFamilia;
using sarvo::Zeros;

extern "C" {

// --- Integer and money counters -------------------------------------------------------------

SARVO_API int32_t Sarvo_NumeroCupom(char* numero) {
  // Pattern of the simple readers: the template argument picks the implementation by family,
  // __func__ supplies the name for the report, and the writer pairs the host's buffer with a size.
  // __func__ has to be written in the export itself, since inside a helper it would name the
  // helper.
  return LeituraLimpa<PorFamilia<sarvo::NumeroCupomCorbex, sarvo::NumeroCupomClassico>>(
      __func__, Zeros(6, numero));
}
SARVO_API int32_t Sarvo_NumeroCaixa(char* numero) {
  // Uses the named route because LeParametrosPAF reads the same value; changing the alias changes
  // both exports.
  return LeituraLimpa<sarvo::RotaNumeroCaixa>(__func__, Zeros(4, numero));
}
SARVO_API int32_t Sarvo_NumeroLoja(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::NumeroLojaCorbex, sarvo::NumeroLojaClassico>>(
      __func__, Zeros(4, numero));
}
SARVO_API int32_t Sarvo_NumeroIntervencoes(char* numero) {
  return LeituraLimpa<
      PorFamilia<sarvo::NumeroIntervencoesCorbex, sarvo::NumeroIntervencoesClassico>>(
      __func__, Zeros(4, numero));
}
SARVO_API int32_t Sarvo_NumeroReducoes(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::NumeroReducoesCorbex, sarvo::NumeroReducoesClassico>>(
      __func__, Zeros(4, numero));
}
SARVO_API int32_t Sarvo_NumeroSubstituicoesProprietario(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::NumeroSubstituicoesProprietarioCorbex,
                                 sarvo::NumeroSubstituicoesProprietarioClassico>>(__func__,
                                                                                  Zeros(4, numero));
}
SARVO_API int32_t Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::ContadorOperacoesNaoFiscaisCanceladasMFDCorbex,
                                 sarvo::ContadorOperacoesNaoFiscaisCanceladasMFDClassico>>(
      __func__, Zeros(4, numero));
}
SARVO_API int32_t Sarvo_NumeroCuponsCancelados(char* numero) {
  return LeituraLimpa<
      PorFamilia<sarvo::NumeroCuponsCanceladosCorbex, sarvo::NumeroCuponsCanceladosClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_NumeroOperacoesNaoFiscais(char* numero) {
  return LeituraLimpa<
      PorFamilia<sarvo::NumeroOperacoesNaoFiscaisCorbex, sarvo::NumeroOperacoesNaoFiscaisClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_UltimoItemVendido(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::UltimoItemVendidoCorbex, sarvo::UltimoItemVendidoClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_ContadorCupomFiscalMFD(char* numero) {
  return LeituraLimpa<
      PorFamilia<sarvo::ContadorCupomFiscalMFDCorbex, sarvo::ContadorCupomFiscalMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_ContadorFitaDetalheMFD(char* numero) {
  return LeituraLimpa<
      PorFamilia<sarvo::ContadorFitaDetalheMFDCorbex, sarvo::ContadorFitaDetalheMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_ContadorRelatoriosGerenciaisMFD(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::ContadorRelatoriosGerenciaisMFDCorbex,
                                 sarvo::ContadorRelatoriosGerenciaisMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_ContadorComprovantesCreditoMFD(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::ContadorComprovantesCreditoMFDCorbex,
                                 sarvo::ContadorComprovantesCreditoMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD(char* numero) {
  return LeituraLimpa<PorFamilia<sarvo::ComprovantesNaoFiscaisNaoEmitidosMFDCorbex,
                                 sarvo::ComprovantesNaoFiscaisNaoEmitidosMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_ReducoesRestantesMFD(char* numero) {
  return LeituraLimpa<
      PorFamilia<sarvo::ReducoesRestantesMFDCorbex, sarvo::ReducoesRestantesMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, numero));
}
SARVO_API int32_t Sarvo_TotalLivreMFD(char* bytes) {
  return LeituraLimpa<PorFamilia<sarvo::TotalLivreMFDCorbex, sarvo::TotalLivreMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, bytes));
}
SARVO_API int32_t Sarvo_MinutosImprimindo(char* minutos) {
  return LeituraLimpa<PorFamilia<sarvo::MinutosImprimindoCorbex, sarvo::MinutosImprimindoClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, minutos));
}
SARVO_API int32_t Sarvo_MinutosEmitindoDocumentosFiscaisMFD(char* minutos) {
  return LeituraLimpa<PorFamilia<sarvo::MinutosEmitindoDocumentosFiscaisMFDCorbex,
                                 sarvo::MinutosEmitindoDocumentosFiscaisMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, minutos));
}
SARVO_API int32_t Sarvo_MinutosLigada(char* minutos) {
  return LeituraLimpa<PorFamilia<sarvo::MinutosLigadaCorbex, sarvo::MinutosLigadaClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, minutos));
}
SARVO_API int32_t Sarvo_TempoOperacionalMFD(char* minutos) {
  return LeituraLimpa<
      PorFamilia<sarvo::TempoOperacionalMFDCorbex, sarvo::TempoOperacionalMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CONTADOR, minutos));
}

SARVO_API int32_t Sarvo_SubTotal(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::SubTotalCorbex, sarvo::SubTotalClassico>>(__func__,
                                                                                  Zeros(14, valor));
}
SARVO_API int32_t Sarvo_VendaBruta(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::VendaBrutaCorbex, sarvo::VendaBrutaClassico>>(
      __func__, Zeros(14, valor));
}
SARVO_API int32_t Sarvo_VendaLiquida(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::VendaLiquidaCorbex, sarvo::VendaLiquidaClassico>>(
      __func__, Zeros(14, valor));
}
SARVO_API int32_t Sarvo_Descontos(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::DescontosCorbex, sarvo::DescontosClassico>>(
      __func__, Zeros(14, valor));
}
SARVO_API int32_t Sarvo_Cancelamentos(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::CancelamentosCorbex, sarvo::CancelamentosClassico>>(
      __func__, Zeros(14, valor));
}
SARVO_API int32_t Sarvo_TotalIcmsCupom(char* valor) {
  // Without a second implementation, families 1 and 2 fall into the default report along with 4
  // and 5: error -3 and result 0.
  return LeituraLimpa<PorFamilia<sarvo::TotalIcmsCupomCorbex>>(__func__, Zeros(14, valor));
}
SARVO_API int32_t Sarvo_GrandeTotal(char* valor) {
  return LeituraLimpa<sarvo::RotaGrandeTotal>(__func__, Zeros(18, valor));
}
SARVO_API int32_t Sarvo_SubTotalComprovanteNaoFiscalMFD(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::SubTotalComprovanteNaoFiscalMFDCorbex>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor));
}
SARVO_API int32_t Sarvo_Acrescimos(char* valor) {
  // Unlike the amounts above with their width of 14 or 18, this one and the next three are bounded
  // by SARVO_MAX_VALOR and go through ComoLido, so a caller cannot assume the layout of
  // Sarvo_SubTotal.
  return LeituraLimpa<PorFamilia<sarvo::AcrescimosCorbex, sarvo::AcrescimosClassico>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor));
}
SARVO_API int32_t Sarvo_TotalDocTroco(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::TotalDocTrocoCorbex, sarvo::TotalDocTrocoClassico>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor));
}
SARVO_API int32_t Sarvo_TotalDiaTroco(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::TotalDiaTrocoCorbex, sarvo::TotalDiaTrocoClassico>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor));
}
SARVO_API int32_t Sarvo_ValorPagoUltimoCupom(char* valor) {
  return LeituraLimpa<
      PorFamilia<sarvo::ValorPagoUltimoCupomCorbex, sarvo::ValorPagoUltimoCupomClassico>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor));
}
SARVO_API int32_t Sarvo_GrandeTotalUltimaReducaoMFD(char* valor) {
  return LeituraLimpa<PorFamilia<sarvo::GrandeTotalUltimaReducaoMFDCorbex>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor));
}

// --- Identity ---------------------------------------------------------------------------------

SARVO_API int32_t Sarvo_NumeroSerie(char* serie) {
  return LeituraLimpa<sarvo::RotaNumeroSerie>(__func__, ComoLido(SARVO_MAX_NUMERO_SERIE, serie));
}
SARVO_API int32_t Sarvo_NumeroSerieMemoriaMFD(char* serie) {
  return LeituraLimpa<
      PorFamilia<sarvo::NumeroSerieMemoriaMFDCorbex, sarvo::NumeroSerieMemoriaMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_NUMERO_SERIE, serie));
}
SARVO_API int32_t Sarvo_VersaoFirmware(char* versao) {
  return LeituraLimpa<PorFamilia<sarvo::VersaoFirmwareCorbex, sarvo::VersaoFirmwareClassico>>(
      __func__, ComoLido(SARVO_MAX_VERSAO_FIRMWARE, versao));
}
SARVO_API int32_t Sarvo_ModeloImpressora(char* modelo) {
  // Served by family 0 alone; the classic families give the -3 report here, although they do serve
  // Sarvo_MarcaModeloTipoImpressoraMFD.
  return LeituraLimpa<PorFamilia<sarvo::ModeloImpressoraCorbex>>(
      __func__, ComoLido(SARVO_MAX_MODELO, modelo));
}
SARVO_API int32_t Sarvo_SimboloMoeda(char* simbolo) {
  return LeituraLimpa<PorFamilia<sarvo::SimboloMoedaCorbex, sarvo::SimboloMoedaClassico>>(
      __func__, ComoLido(SARVO_MAX_SIMBOLO_MOEDA, simbolo));
}
SARVO_API int32_t Sarvo_ClicheProprietario(char* cliche) {
  return LeituraLimpa<
      PorFamilia<sarvo::ClicheProprietarioCorbex, sarvo::ClicheProprietarioClassico>>(
      __func__, ComoLido(SARVO_MAX_CLICHE, cliche));
}
SARVO_API int32_t Sarvo_CNPJMFD(char* cnpj) {
  return LeituraLimpa<PorFamilia<sarvo::CNPJMFDCorbex, sarvo::CNPJMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_CNPJ, cnpj));
}
SARVO_API int32_t Sarvo_InscricaoEstadualMFD(char* inscricao) {
  return LeituraLimpa<
      PorFamilia<sarvo::InscricaoEstadualMFDCorbex, sarvo::InscricaoEstadualMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_INSCRICAO, inscricao));
}
SARVO_API int32_t Sarvo_InscricaoMunicipalMFD(char* inscricao) {
  return LeituraLimpa<
      PorFamilia<sarvo::InscricaoMunicipalMFDCorbex, sarvo::InscricaoMunicipalMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_INSCRICAO, inscricao));
}

// --- Several outputs or an input --------------------------------------------------------------

SARVO_API int32_t Sarvo_CNPJ_IE(char* cnpj, char* ie) {
  return LeituraLimpa2<sarvo::RotaCNPJ_IE>(__func__, Espacos(sarvo::kLarguraCNPJ, cnpj),
                                           Espacos(sarvo::kLarguraIE, ie));
}
SARVO_API int32_t Sarvo_CGC_IE(char* cnpj, char* ie) {
  // A plain call, so the name available to a report is Sarvo_CNPJ_IE even when the host used this
  // export.
  return Sarvo_CNPJ_IE(cnpj, ie);
}
SARVO_API int32_t Sarvo_DataHoraImpressora(char* data, char* hora) {
  return LeituraLimpa2<sarvo::RotaDataHoraImpressora>(__func__, ComoLido(6, data),
                                                      ComoLido(6, hora));
}
SARVO_API int32_t Sarvo_DataHoraReducao(char* data, char* hora) {
  return LeituraLimpa2<PorFamilia<sarvo::DataHoraReducaoCorbex, sarvo::DataHoraReducaoClassico>>(
      __func__, ComoLido(6, data), ComoLido(6, hora));
}
SARVO_API int32_t Sarvo_DataHoraUltimoDocumentoMFD(char* dataHora) {
  // One buffer with a limit of 12, where Sarvo_DataHoraReducao has two of 6. That makes it a
  // LeituraLimpa with a single writer, and the host needs one larger buffer.
  return LeituraLimpa<PorFamilia<sarvo::DataHoraUltimoDocumentoMFDCorbex,
                                 sarvo::DataHoraUltimoDocumentoMFDClassico>>(
      __func__, ComoLido(12, dataHora));
}
SARVO_API int32_t Sarvo_DataMovimento(char* data) {
  return LeituraLimpa<PorFamilia<sarvo::DataMovimentoCorbex, sarvo::DataMovimentoClassico>>(
      __func__, ComoLido(6, data));
}
SARVO_API int32_t Sarvo_DataMovimentoUltimaReducaoMFD(char* data) {
  return LeituraLimpa<PorFamilia<sarvo::DataMovimentoUltimaReducaoMFDCorbex>>(__func__,
                                                                              ComoLido(6, data));
}
SARVO_API int32_t Sarvo_InicioFimGTsMFD(char* inicial, char* final) {
  // Two outputs and a single implementation: the pair comes from one route call, with inicial as
  // the first value and final as the second. Swapping the writers would exchange them without any
  // compile error.
  return LeituraLimpa2<PorFamilia<sarvo::InicioFimGTsMFDCorbex>>(__func__, Zeros(18, inicial),
                                                                 Zeros(18, final));
}
SARVO_API int32_t Sarvo_InicioFimCOOsMFD(char* inicial, char* final) {
  return LeituraLimpa2<PorFamilia<sarvo::InicioFimCOOsMFDCorbex>>(__func__, Zeros(6, inicial),
                                                                  Zeros(6, final));
}
SARVO_API int32_t Sarvo_MarcaModeloTipoImpressoraMFD(char* marca, char* modelo, char* tipo) {
  // The name is taken outside the lambda because __func__ inside its body would be that of the
  // lambda's call operator, and the report would carry that instead of the export.
  const char* exporta = __func__;
  return sarvo::Exporta(
      [&](Biblioteca& b) { return sarvo::MarcaModeloTipo(b, exporta, marca, modelo, tipo); });
}

SARVO_API int32_t Sarvo_ValorFormaPagamento(const char* meio, char* valor) {
  // meio is first in the C signature but last in this call, after the writer. It reaches
  // ValorFormaPagamentoCorbex as a std::string, empty when the host passes NULL.
  return LeituraLimpa<PorFamilia<sarvo::ValorFormaPagamentoCorbex>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor), meio);
}
SARVO_API int32_t Sarvo_ValorFormaPagamentoMFD(const char* meio, char* valor) {
  return Sarvo_ValorFormaPagamento(meio, valor);
}
SARVO_API int32_t Sarvo_ValorTotalizadorNaoFiscal(const char* totalizador, char* valor) {
  return LeituraLimpa<
      PorFamilia<sarvo::ValorTotalizadorNaoFiscalCorbex, sarvo::ValorTotalizadorNaoFiscalClassico>>(
      __func__, ComoLido(SARVO_MAX_VALOR, valor), totalizador);
}
SARVO_API int32_t Sarvo_ValorTotalizadorNaoFiscalMFD(const char* totalizador, char* valor) {
  return Sarvo_ValorTotalizadorNaoFiscal(totalizador, valor);
}
SARVO_API int32_t Sarvo_LeNomeRelatorioGerencial(const char* indice, char* nome) {
  // indice stays text all the way: nothing here checks that it is a number or in range, so
  // LeNomeRelatorioGerencialCorbex has to cope with any string, the empty one included.
  return LeituraLimpa<PorFamilia<sarvo::LeNomeRelatorioGerencialCorbex>>(
      __func__, ComoLido(SARVO_MAX_NOME_GERENCIAL, nome), indice);
}

SARVO_API int32_t Sarvo_PercentualLivreMFD(char* percentual) {
  return LeituraLimpa<
      PorFamilia<sarvo::PercentualLivreMFDCorbex, sarvo::PercentualLivreMFDClassico>>(
      __func__, ComoLido(6, percentual));
}
SARVO_API int32_t Sarvo_TamanhoTotalMFD(char* tamanho) {
  return LeituraLimpa<PorFamilia<sarvo::TamanhoTotalMFDCorbex, sarvo::TamanhoTotalMFDClassico>>(
      __func__, ComoLido(SARVO_MAX_TAMANHO_MFD, tamanho));
}

SARVO_API int32_t Sarvo_NumeroSerieCriptografado(char* serie) {
  // Captured before the lambda for the same reason as in Sarvo_MarcaModeloTipoImpressoraMFD; here
  // the name feeds NomeNoRelatorio.
  const char* exporta = __func__;
  return sarvo::Exporta(
      [&](Biblioteca& b) { return sarvo::NumeroSerieCriptografado(b, exporta, serie); });
}
SARVO_API int32_t Sarvo_NumeroSerieDescriptografado(const char* texto, char* serie) {
  // The reverse direction works on the text given by the host and is routed with TodaFamilia, so
  // it is available in every family, whereas Sarvo_NumeroSerieCriptografado is limited to family
  // 0. Both use the same output limit.
  return LeituraLimpa<TodaFamilia<sarvo::NumeroSerieDescriptografado>>(
      __func__, ComoLido(SARVO_MAX_NUMERO_SERIE_CRIPTOGRAFADO, serie), texto);
}

SARVO_API int32_t Sarvo_LeParametrosPAF(char* cnpj, char* data, char* hora, char* serie,
                                        char* caixa, char* grandeTotal) {
  // A single Exporta surrounds all five readers. The lock is held from the first to the last, so
  // no export from another thread can come in between, and the last error is cleared once at the
  // start and concluded once at the end. An exception ends the call as a failure, with the outputs
  // already written left in place.
  return sarvo::Exporta([&](Biblioteca& b) {
    return sarvo::LeParametrosPAF(b, cnpj, data, hora, serie, caixa, grandeTotal);
  });
}

}  // extern "C"
