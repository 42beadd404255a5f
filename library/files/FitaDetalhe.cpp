#include "files/FitaDetalhe.h"

#include <string>

#include "core/Biblioteca.h"
#include "core/Impressao.h"
#include "platform/Folders.h"

namespace sarvo {

namespace {

constexpr char kImagem[] = "IMPR.TXT";

int32_t ErroArquivo(Biblioteca& b, const char* mensagem) {
  b.MensagemErro = mensagem;
  b.UltimoErro = -8;
  return -8;
}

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
    return ErroArquivo(b, "Erro no Arquivo Origem");
  }
  if (!ConverteImpressao(b, formato == "1", destino)) {
    return ErroArquivo(b, "Erro no Arquivo Destino");
  }
  return 1;
}

}  // namespace sarvo
