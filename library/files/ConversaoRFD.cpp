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
  int32_t resultado = 1;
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
  if (!b.EmiteLMF && platform::FileExists(ArquivoLeituraMF())) return 1;
  int32_t download = 1;
  int32_t resultado = LeituraMemoriaFiscalRFD(b, crz, download);
  if (resultado == 1 && download != 1) falha = {download, b.UltimoErro, b.MensagemErro};
  return resultado;
}

int32_t Contadores(Biblioteca& b, ConversaoRFD& c, std::string_view crz) {
  GravaLog(b, "***(CMD3)  Gerando E11 ***");
  std::string contadores;
  int32_t resultado =
      b.ModoStorage ? LeContadoresArquivoE11(b, crz, contadores) : LeContadoresE11(b, contadores);
  if (resultado != 1 || contadores.empty()) return resultado;
  return AnexaAoConsolidado(b, {LinhaE11(c.cabecalho, contadores)}) ? 1 : 0;
}

}  // namespace

int32_t FechaConversaoRFD(Biblioteca& b, ConversaoRFD& c, std::string_view crz, bool detalheLido) {
  if (CriaPastaRFDTemp(b) != 1) return 0;
  if (detalheLido && ConsolidaRFD(b, c) != 1) return 0;
  GravaLog(b, "***(CMD2)  FIM PROCESSAMENTO LEITURA DE MFD ***");

  FalhaAdiada falha;
  if (b.ModoDepuracao) {
    AvisoDepuracao(b, "Modo Debug2 - Nao deve ser usado em producao");
  } else {
    if (!b.ModoStorage) {
      int32_t resultado = LeituraDoRelatorio(b, crz, falha);
      if (resultado != 1) return resultado;
    }
    if (b.ArquivoTDM) {
      int32_t resultado = Contadores(b, c, crz);
      if (resultado != 1) return resultado;
    }
  }

  if (platform::FileExists(ArquivoLeituraMF()) &&
      !AnexaAoConsolidado(b, InterpretaLeituraMF(c, LeArquivo(ArquivoLeituraMF()).value_or("")))) {
    return 0;
  }
  MontaE00(c);
  MontaE01(b, c, crz);
  if (!AnexaAoConsolidado(b, {LinhaRFD(c.imagens.e00), LinhaRFD(c.imagens.e01)})) return 0;
  int32_t resultado = MontaArquivoFinalRFD(b, c);
  if (resultado != 1 || falha.resultado == 1) return resultado;
  return Falha(b, falha.ultimoErro, falha.mensagem, RegistroFalha::Nenhum, falha.resultado);
}

}  // namespace sarvo
