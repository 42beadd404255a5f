// The printer-programming exports: three settings kept by the library in every family, the rest
// served by family 0 (Corbex) only; the classic and receipt printers report -3.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "commands/ProgramacaoCorbex.h"
#include "exports/Exporta.h"
#include "sarvo.h"

namespace sarvo {
namespace {

// The speed is refused before the family is looked at.
template <class Rota>
struct VelocidadeVerificada {
  // Has the same Chama shape as the route it wraps, so Executa can take it in place of a plain
  // PorFamilia.
  static int32_t Chama(Biblioteca& b, std::string_view exporta, const std::string& velocidade) {
    // Returns before Rota is called, so a refused speed gives the result of RecusaVelocidade even
    // in family 1, where an accepted one gives -3.
    if (!VelocidadeAceita(velocidade)) return RecusaVelocidade(b);
    return Rota::Chama(b, exporta, velocidade);
  }
};

}  // namespace
}  // namespace sarvo

using namespace sarvo;

extern "C" {

int32_t Sarvo_ProgramaOperador(const char* nome) {
  // TodaFamilia takes the place of PorFamilia for the settings the library keeps itself, so the
  // printer family does not decide whether this call is served.
  return Executa<TodaFamilia<ProgramaOperador>>(__func__, nome);
}

int32_t Sarvo_ProgramaIdAplicativoMFD(const char* id) {
  return Executa<TodaFamilia<ProgramaIdAplicativoMFD>>(__func__, id);
}

int32_t Sarvo_LinhasEntreCupons(int32_t linhas) {
  // The last of the three settings served in every family; the exports below are tied to family 0.
  return Executa<TodaFamilia<LinhasEntreCupons>>(__func__, linhas);
}

int32_t Sarvo_ProgramaMoedaPlural(const char* nome) {
  return Executa<PorFamilia<ProgramaMoedaPluralCorbex>>(__func__, nome);
}

int32_t Sarvo_ProgramaMoedaSingular(const char* nome) {
  return Executa<PorFamilia<ProgramaMoedaSingularCorbex>>(__func__, nome);
}

int32_t Sarvo_AlteraSimboloMoeda(const char* simbolo) {
  return Executa<PorFamilia<AlteraSimboloMoedaCorbex>>(__func__, simbolo);
}

int32_t Sarvo_ProgramaAliquota(const char* aliquota, int32_t tipo) {
  // The rate is text but tipo is a number, and both go to the route unchecked.
  return Executa<PorFamilia<ProgramaAliquotaCorbex>>(__func__, aliquota, tipo);
}

int32_t Sarvo_ProgramaHorarioVerao(void) {
  return Executa<PorFamilia<ProgramaHorarioVeraoCorbex>>(__func__);
}

int32_t Sarvo_ProgramaTruncamento(void) {
  return Executa<PorFamilia<ProgramaTruncamentoCorbex>>(__func__);
}

int32_t Sarvo_ProgramaArredondamento(void) {
  return Executa<PorFamilia<ProgramaArredondamentoCorbex>>(__func__);
}

int32_t Sarvo_NomeiaDepartamento(int32_t indice, const char* nome) {
  return Executa<PorFamilia<NomeiaDepartamentoCorbex>>(__func__, indice, nome);
}

int32_t Sarvo_NomeiaTotalizadorNaoSujeitoIcms(int32_t indice, const char* nome) {
  // The index is a number here, as in Sarvo_NomeiaDepartamento.
  return Executa<PorFamilia<NomeiaTotalizadorNaoSujeitoIcmsCorbex>>(__func__, indice, nome);
}

int32_t Sarvo_NomeiaRelatorioGerencialMFD(const char* indice, const char* nome) {
  // Here the index is text, unlike the two naming exports above, and it is passed on without
  // conversion, so its format is a matter for the route.
  return Executa<PorFamilia<NomeiaRelatorioGerencialMFDCorbex>>(__func__, indice, nome);
}

int32_t Sarvo_ProgramaFormaPagamentoMFD(const char* nome, const char* vinculado) {
  return Executa<PorFamilia<ProgramaFormaPagamentoMFDCorbex>>(__func__, nome, vinculado);
}

int32_t Sarvo_EspacoEntreLinhas(int32_t espacamento) {
  return Executa<PorFamilia<EspacoEntreLinhasCorbex>>(__func__, espacamento);
}

int32_t Sarvo_AtivaDesativaVendaUmaLinhaMFD(int32_t ligado) {
  return Executa<PorFamilia<AtivaDesativaVendaUmaLinhaMFDCorbex>>(__func__, ligado);
}

int32_t Sarvo_ProgramaBaudRate(const char* velocidade) {
  // The check has to wrap PorFamilia from outside. Placed inside, as the family 0 route, it would
  // not run for the other families and they would report -3 for a bad speed too.
  return Executa<VelocidadeVerificada<PorFamilia<ProgramaBaudRateCorbex>>>(__func__, velocidade);
}

int32_t Sarvo_ProgramaCaracterAutenticacao(const char* caracter) {
  return Executa<PorFamilia<ProgramaCaracterAutenticacaoCorbex>>(__func__, caracter);
}

int32_t Sarvo_ResetaImpressora(void) {
  return Executa<PorFamilia<ResetaImpressoraCorbex>>(__func__);
}

}  // extern "C"
