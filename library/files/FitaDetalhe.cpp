/*
 * Keeps the printer's detail tape as files in two calls that pass data to each other through a
 * print capture in the current directory, not through arguments, so nothing may print to that
 * capture between them.
 */
#include "files/FitaDetalhe.h"

#include <string>

#include "core/Biblioteca.h"
#include "core/Impressao.h"
#include "core/Resultados.h"
#include "platform/Folders.h"

namespace sarvo {

namespace {

// The name carries no folder, so a change of current directory after the download makes the check
// below fail. It is used for that check only; ConverteImpressao is given no source path.
constexpr char kImagem[] = "IMPR.TXT";

}  // namespace

int32_t DownloadMFDCorbex(Biblioteca& b, std::string_view arquivo, std::string_view tipo,
                          std::string_view primeiro, std::string_view ultimo,
                          std::string_view proprietario) {
  return BaixaFitaDetalhe(b, false, arquivo, tipo, primeiro, ultimo, proprietario);
}

int32_t FormatoDadosMFDCorbex(Biblioteca& b, std::string_view origem, std::string_view destino,
                              std::string_view formato, std::string_view /*tipo*/,
                              std::string_view /*primeiro*/, std::string_view /*ultimo*/,
                              std::string_view /*proprietario*/) {
  // Without a capture there is nothing to render; reporting success would leave destino stale.
  if (!platform::FileExists(origem) || !platform::FileExists(kImagem)) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro no Arquivo Origem", RegistroFalha::Nenhum,
                 SARVO_ERRO_ARQUIVO);
  }
  // Only the exact text "1" selects rich text; "01" or an empty formato gives plain text.
  switch (ConverteImpressao(b, formato == "1", destino)) {
    case FalhaConversao::Nenhuma:
      return SARVO_OK;
    case FalhaConversao::Origem:
      return Falha(b, SARVO_ERRO_ARQUIVO, "Erro no Arquivo Origem", RegistroFalha::Nenhum,
                   SARVO_ERRO_ARQUIVO);
    case FalhaConversao::Texto:
      // destino was written; the plain-text copy in the current folder was not.
      return Falha(b, SARVO_ERRO_ARQUIVO, "Impossivel Gravar IMPR2.TXT", RegistroFalha::Nenhum,
                   SARVO_ERRO_ARQUIVO);
    // Leaves the switch for the return below, which also serves any value without a case.
    case FalhaConversao::Destino:
      break;
  }
  return Falha(b, SARVO_ERRO_ARQUIVO, "Erro no Arquivo Destino", RegistroFalha::Nenhum,
               SARVO_ERRO_ARQUIVO);
}

}  // namespace sarvo
