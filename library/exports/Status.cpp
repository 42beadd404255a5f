// Printer state, the last error and the serial port.
#include <string>

#include "commands/Classico.h"
#include "commands/StatusCorbex.h"
#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"
#include "exports/LeituraLimpa.h"
#include "sarvo.h"

namespace sarvo {
namespace {

// Decimal texts of ACK, ST1 and ST2 (0 to 255).
constexpr std::size_t kLarguraStatus = 3;

// Reads the three numbers into locals and turns them into text only after the read succeeded. On a
// failure the result code goes back at once and none of the caller's three buffers is written.
int32_t VerificaEstadoImpressoraStr(Biblioteca& b, char* ack, char* st1, char* st2) {
  int32_t valores[3] = {};
  int32_t resultado = VerificaEstadoImpressoraCorbex(b, &valores[0], &valores[1], &valores[2]);
  if (resultado != SARVO_OK) return resultado;
  char* saidas[3] = {ack, st1, st2};
  // The numbers are written without leading zeros: 6 gives "6" and 255 gives "255", the longest
  // text that kLarguraStatus has to hold.
  for (int i = 0; i < 3; ++i) CopiaSaida(saidas[i], std::to_string(valores[i]), kLarguraStatus);
  return resultado;
}

}  // namespace
}  // namespace sarvo

using sarvo::Argumento;
using sarvo::Biblioteca;
using sarvo::ComoLido;
using sarvo::Executa;
using sarvo::LeituraLimpa;
using sarvo::PorFamilia;
using sarvo::TodaFamilia;

extern "C" {

// --- Status -------------------------------------------------------------------------------

SARVO_API int32_t Sarvo_VerificaEstadoImpressora(int32_t* ack, int32_t* st1, int32_t* st2) {
  // TodaFamilia takes a single function and uses it for all printer families, whereas PorFamilia
  // chooses by family. The name passed along is the one an error is reported under.
  return Executa<TodaFamilia<sarvo::VerificaEstadoImpressoraCorbex>>(__func__, ack, st1, st2);
}
SARVO_API int32_t Sarvo_VerificaEstadoImpressoraMFD(int32_t* ack, int32_t* st1, int32_t* st2,
                                                    int32_t*) {
  // The fourth pointer is neither read nor written, so the caller's value stays as it was. Since
  // the call goes through the other export, that one's __func__ is used and errors carry the name
  // without MFD.
  return Sarvo_VerificaEstadoImpressora(ack, st1, st2);
}
SARVO_API int32_t Sarvo_VerificaEstadoImpressoraStr(char* ack, char* st1, char* st2) {
  // The text form is a local function that works on the Biblioteca, so it goes straight to Exporta
  // instead of through a family route.
  return sarvo::Exporta(
      [&](Biblioteca& b) { return sarvo::VerificaEstadoImpressoraStr(b, ack, st1, st2); });
}

SARVO_API int32_t Sarvo_FlagsFiscais(int32_t* flags) {
  // The first function serves family 0 (Corbex), the second the classic printers; their order in
  // PorFamilia decides this.
  return Executa<PorFamilia<sarvo::FlagsFiscaisCorbex, sarvo::FlagsFiscaisClassico>>(__func__,
                                                                                     flags);
}
SARVO_API int32_t Sarvo_FlagsFiscaisStr(char* flags) {
  // Text answers go through LeituraLimpa, and ComoLido joins the caller's buffer to the size of
  // the answer: 3 here, 1 for the single-character answers below. The size must match what both
  // family functions deliver.
  return LeituraLimpa<PorFamilia<sarvo::FlagsFiscaisStrCorbex, sarvo::FlagsFiscaisStrClassico>>(
      __func__, ComoLido(3, flags));
}
SARVO_API int32_t Sarvo_LeIndicadores(int32_t* indicadores) {
  // With one function only, PorFamilia has no route for the other families: they report -3 with "
  // Sarvo_LeIndicadores".
  return Executa<PorFamilia<sarvo::LeIndicadoresCorbex>>(__func__, indicadores);
}
SARVO_API int32_t Sarvo_VerificaZPendente(int32_t* pendente) {
  return Executa<PorFamilia<sarvo::VerificaZPendenteCorbex>>(__func__, pendente);
}
SARVO_API int32_t Sarvo_StatusEstendidoMFD(int32_t* estado) {
  return Executa<TodaFamilia<sarvo::StatusEstendidoMFDCorbex>>(__func__, estado);
}
SARVO_API int32_t Sarvo_VerificaModoOperacao(char* modo) {
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaModoOperacaoCorbex, sarvo::VerificaModoOperacaoClassico>>(
      __func__, ComoLido(1, modo));
}
SARVO_API int32_t Sarvo_VerificaTruncamento(char* truncamento) {
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaTruncamentoCorbex, sarvo::VerificaTruncamentoClassico>>(
      __func__, ComoLido(1, truncamento));
}
SARVO_API int32_t Sarvo_VerificaTipoImpressora(int32_t* tipo) {
  return Executa<
      PorFamilia<sarvo::VerificaTipoImpressoraCorbex, sarvo::VerificaTipoImpressoraClassico>>(
      __func__, tipo);
}
SARVO_API int32_t Sarvo_VerificaTipoImpressoraStr(char* tipo) {
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaTipoImpressoraStrCorbex, sarvo::VerificaTipoImpressoraStrClassico>>(
      __func__, ComoLido(SARVO_MAX_TIPO_IMPRESSORA, tipo));
}
SARVO_API int32_t Sarvo_VerificaEstadoGavetaStr(char* estado) {
  return LeituraLimpa<
      PorFamilia<sarvo::VerificaEstadoGavetaStrCorbex, sarvo::VerificaEstadoGavetaStrClassico>>(
      __func__, ComoLido(1, estado));
}
SARVO_API int32_t Sarvo_VerificaSensorPoucoPapelMFD(char* sensor) {
  return LeituraLimpa<PorFamilia<sarvo::VerificaSensorPoucoPapelMFDCorbex,
                                 sarvo::VerificaSensorPoucoPapelMFDClassico>>(__func__,
                                                                              ComoLido(1, sensor));
}
SARVO_API int32_t Sarvo_VerificaImpressoraLigada(void) {
  // There is no output argument, so the return value alone carries the answer.
  return Executa<
      PorFamilia<sarvo::VerificaImpressoraLigadaCorbex, sarvo::VerificaImpressoraLigadaClassico>>(
      __func__);
}
SARVO_API int32_t Sarvo_VerificaReducaoZAutomatica(int32_t* automatica) {
  return Executa<TodaFamilia<sarvo::VerificaReducaoZAutomatica>>(__func__, automatica);
}
SARVO_API int32_t Sarvo_HabilitaDesabilitaRetornoEstendidoMFD(const char* flag) {
  // The text is an input here, so the call uses Executa; LeituraLimpa is for the exports that fill
  // a text buffer.
  return Executa<PorFamilia<sarvo::HabilitaDesabilitaRetornoEstendidoMFDCorbex,
                            sarvo::HabilitaDesabilitaRetornoEstendidoMFDClassico>>(__func__, flag);
}

// --- The last error -------------------------------------------------------------------------

SARVO_API int32_t Sarvo_RetornoImpressora(int32_t* codigo, char* mensagem) {
  return sarvo::Exporta(
      [&](Biblioteca& b) {
        // The C signature carries no buffer size, so the limit is the public constant: callers
        // must size mensagem by SARVO_MAX_MENSAGEM.
        return sarvo::RetornoImpressora(b, codigo, mensagem, SARVO_MAX_MENSAGEM);
      },
      true);
}
SARVO_API int32_t Sarvo_LeArquivoRetorno(char* linha) {
  // As with the last error's message, the limit is a constant and not the caller's figure, so
  // linha must be sized by SARVO_MAX_ARQUIVO_RETORNO.
  return sarvo::Exporta(
      [&](Biblioteca& b) { return sarvo::LeArquivoRetorno(b, linha, SARVO_MAX_ARQUIVO_RETORNO); });
}

// --- The serial port ------------------------------------------------------------------------

SARVO_API int32_t Sarvo_IniciaPorta(const char* porta) {
  return Executa<TodaFamilia<sarvo::IniciaPorta>>(__func__, porta);
}
SARVO_API int32_t Sarvo_AbrePortaSerial(void) {
  return Executa<TodaFamilia<sarvo::TestaAberturaPorta>>(__func__);
}
SARVO_API int32_t Sarvo_FechaPortaSerial(void) {
  // Closing differs between the families, while opening above takes one route for all of them.
  return Executa<PorFamilia<sarvo::FechaPortaSerialCorbex, sarvo::FechaPortaSerialClassico>>(
      __func__);
}

}  // extern "C"
