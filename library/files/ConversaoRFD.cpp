/*
 * Closes a conversion by adding the report, counter and header lines to RFD.DAT and having the
 * final file built from it. FechaConversaoRFD runs the steps, and RFD.DAT carries the lines from
 * one to the next; their order in it does not matter, since MontaArquivoFinalRFD sorts them. A
 * failed write or a refused command ends the run at once, while a failed report download waits in
 * a FalhaAdiada until the final file is written.
 */
#include "files/ConversaoRFD.h"

#include <vector>

#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "files/MemoriaFiscalRFD.h"
#include "platform/Folders.h"
#include "records/LeituraMF.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// A download that failed while the run went on, reported once the file is written.
struct FalhaAdiada {
  int32_t resultado = SARVO_OK;
  int32_t ultimoErro = 0;
  std::string mensagem;
};

bool AnexaAoConsolidado(Biblioteca& b, const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + "\r\n";
  if (AnexaArquivo(ArquivoConsolidadoRFD(), texto)) return true;
  ImpossivelGravar(b, ArquivoConsolidadoRFD());
  return false;
}

// The fiscal-memory reading of the Z, unless a kept LEITMF.TXT is to be reused. A failed
// download is kept in falha; a refused command ends the run.
int32_t LeituraDoRelatorio(Biblioteca& b, std::string_view crz, FalhaAdiada& falha) {
  if (!b.EmiteLMF && platform::FileExists(ArquivoLeituraMF())) return SARVO_OK;
  int32_t download = 1;
  int32_t resultado = LeituraMemoriaFiscalRFD(b, crz, download);
  // The error is copied now because later steps may set b.UltimoErro and b.MensagemErro again.
  if (resultado == SARVO_OK && download != SARVO_OK)
    falha = {download, b.UltimoErro, b.MensagemErro};
  return resultado;
}

int32_t Contadores(Biblioteca& b, ConversaoRFD& c, std::string_view crz) {
  GravaLog(b, "***(CMD3)  Gerando E11 ***");
  std::string contadores;
  int32_t resultado =
      b.ModoStorage ? LeContadoresArquivoE11(b, crz, contadores) : LeContadoresE11(b, contadores);
  // No counters with a good result means no E11 line, and the run goes on.
  if (resultado != SARVO_OK || contadores.empty()) return resultado;
  return AnexaAoConsolidado(b, {LinhaE11(c.cabecalho, contadores)}) ? SARVO_OK : SARVO_FALHA;
}

}  // namespace

int32_t FechaConversaoRFD(Biblioteca& b, ConversaoRFD& c, std::string_view crz, bool detalheLido) {
  if (CriaPastaRFDTemp(b) != SARVO_OK) return SARVO_FALHA;
  if (detalheLido && ConsolidaRFD(b, c) != SARVO_OK) return SARVO_FALHA;
  GravaLog(b, "***(CMD2)  FIM PROCESSAMENTO LEITURA DE MFD ***");

  FalhaAdiada falha;
  if (b.ModoDepuracao) {
    AvisoDepuracao(b, "Modo Debug2 - Nao deve ser usado em producao");
  } else {
    if (!b.ModoStorage) {
      int32_t resultado = LeituraDoRelatorio(b, crz, falha);
      if (resultado != SARVO_OK) return resultado;
    }
    // The merge drops E03 to E11 in type MFD, so the counters are read only for TDM.
    if (b.ArquivoTDM) {
      int32_t resultado = Contadores(b, c, crz);
      if (resultado != SARVO_OK) return resultado;
    }
  }

  // The file alone decides, not the mode: a LEITMF.TXT already in the folder is used in storage
  // and debug mode too.
  if (platform::FileExists(ArquivoLeituraMF()) &&
      !AnexaAoConsolidado(b, InterpretaLeituraMF(c, LeArquivo(ArquivoLeituraMF()).value_or("")))) {
    return SARVO_FALHA;
  }
  MontaE00(c);
  MontaE01(b, c, crz);
  if (!AnexaAoConsolidado(b, {LinhaRFD(c.imagens.e00), LinhaRFD(c.imagens.e01)}))
    return SARVO_FALHA;
  int32_t resultado = MontaArquivoFinalRFD(b, c);
  // A failure to build the file outranks the deferred download failure.
  if (resultado != SARVO_OK || falha.resultado == SARVO_OK) return resultado;
  return Falha(b, falha.ultimoErro, falha.mensagem, RegistroFalha::Nenhum, falha.resultado);
}

}  // namespace sarvo
