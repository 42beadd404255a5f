/*
 * Pulls a Corbex report back as a print image and delivers it as a file. BaixaImpressao is the
 * core: it repeats LeImpressao until the image ends and leaves the raw image in IMPR.TXT, which
 * ConverteImpressao then renders or EntregaImagem copies as it is. That file is the link between
 * the two halves, so a download must succeed before anything is converted. The report must have
 * been emitted with Destino="S" first: LeituraXArquivo and BaixaFitaDetalhe do so themselves,
 * while BaixaImpressaoArquivo starts at the download.
 */
#include "core/Impressao.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Log.h"
#include "core/Portas.h"
#include "core/Resultados.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/ReplaceFile.h"
#include "records/RenderizaImpressao.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr char kImagem[] = "IMPR.TXT";
constexpr char kTexto[] = "IMPR2.TXT";

// A caller's file written whole or not at all: a temporary file beside it renamed over it, so a
// full disk leaves the file that was there as it was.
bool EntregaArquivo(std::string_view destino, std::string_view dados) {
  return platform::ReplaceFile(platform::NativePath(destino), dados, platform::Durable::Yes);
}

// The capture IMPR.TXT handed to the target (one that exists is kept when falhaSeExiste).
bool EntregaImagem(std::string_view destino, bool falhaSeExiste) {
  // Checked first because the replacement would otherwise overwrite an existing target without
  // asking.
  if (falhaSeExiste && platform::FileExists(destino)) return false;
  const std::optional<std::string> imagem = LeArquivo(kImagem);
  return imagem && EntregaArquivo(destino, *imagem);
}

std::string ParametrosFitaDetalhe(std::string_view tipo, std::string_view primeiro,
                                  std::string_view ultimo, std::string_view proprietario) {
  std::string parametros;
  // An empty tipo becomes '\0' and, like an unlisted one, adds no range: just the destination and
  // the owner are sent.
  switch (tipo.empty() ? '\0' : tipo[0]) {
    case '0':
      parametros = "COOInicial=1 COOFinal=999999";
      break;
    case '1':
      parametros =
          "DataInicial=#" + FormataData(primeiro) + "# DataFinal=#" + FormataData(ultimo) + "#";
      break;
    case '2':
      // primeiro "1" and ultimo "200" with owner "5" end up as COOInicial=1 COOFinal=200
      // Destino="S" Proprietario=5.
      parametros = "COOInicial=" + std::string(primeiro) + " COOFinal=" + std::string(ultimo);
      break;
    default:
      break;
  }
  parametros += " Destino=\"S\"";
  if (!proprietario.empty()) parametros += " Proprietario=" + std::string(proprietario);
  return parametros;
}

}  // namespace

ImpressaoRenderizada RenderizaImpressao(const Biblioteca& b, std::string_view imagem, bool rico) {
  // b serves just the callback, which logs what the renderer reports.
  return RenderizaImagem(imagem, rico, [&](const std::string& texto) { GravaLog(b, texto); });
}

int32_t BaixaImpressao(Biblioteca& b, std::size_t limite) {
  // With ConfigRede 1 the commands travel through exchange files, so no port is opened or closed
  // here.
  const bool serial = b.ConfigRede != 1;
  // Raised before the port is opened so that the exchanges of the loop share one open port; both
  // exits must lower it again.
  b.MantemPortaAberta = true;
  if (serial && !AbrePorta(b, 1)) {
    b.MantemPortaAberta = false;
    // This exit skips the cleanup at the end, so an older capture has to be removed here.
    ApagaArquivo(kImagem);
    return Falha(b, SARVO_ERRO_PORTA, "Erro Abertura Porta Serial", RegistroFalha::Nenhum,
                 SARVO_ERRO_PORTA);
  }
  // The image is written whole under a temporary name: a reader never sees a part of it.
  int32_t resultado = SARVO_OK;
  // Counts the bytes written so far and never exceeds limite.
  std::size_t bytes = 0;
  const bool gravado =
      platform::ReplaceFileWith(platform::NativePath(kImagem), [&](std::FILE* imagem) {
        // Short replies in a row; a real piece sets it back to 0.
        int curtas = 0;
        std::size_t trocas = 0;
        // The deadline is fixed once and looked at between exchanges, so an exchange already under
        // way can run past it.
        const auto prazo = platform::CurrentClock().Now() + kMaxTempoImpressao;
        while (curtas < 2) {
          // A peer whose image never ends must not hold the export (and the library) for ever.
          if (++trocas > kMaxTrocasImpressao) {
            resultado = Falha(b, SARVO_ERRO_ARQUIVO,
                              "Imagem de impressao sem fim apos " +
                                  std::to_string(kMaxTrocasImpressao) + " trocas",
                              RegistroFalha::Destacada, SARVO_ERRO_ARQUIVO);
            break;
          }
          if (platform::CurrentClock().Now() > prazo) {
            resultado = Falha(b, SARVO_ERRO_ARQUIVO,
                              "Imagem de impressao sem fim apos " +
                                  std::to_string(kMaxTempoImpressao.count()) + " segundos",
                              RegistroFalha::Destacada, SARVO_ERRO_ARQUIVO);
            break;
          }
          resultado = EnviaComandoCorbex(b, "LeImpressao", "");
          if (resultado != SARVO_OK) break;
          // Any other reading's digits would count as a piece, and the image would never end.
          if (!platform::UpperCp1252(b.DadosResposta).starts_with("TEXTOIMPRESSAO=")) {
            resultado = Falha(b, SARVO_ERRO_ARQUIVO, "Resposta sem TextoImpressao",
                              RegistroFalha::Destacada, SARVO_ERRO_ARQUIVO);
            break;
          }
          const std::string& pedaco = b.Retorno;
          // Replies of 0 or 1 characters are not written. One alone does not end the image: sizes
          // 40, 0, 40, 1, 0 stop after the fifth reply with 80 bytes.
          if (pedaco.size() < 2) {
            ++curtas;
            continue;
          }
          // Comparing with the room left cannot wrap around, since bytes stays at or below limite.
          // With a limit of 100 and 90 written, a piece of 10 fits and one of 11 fails.
          if (pedaco.size() > limite - bytes) {
            resultado = Falha(b, SARVO_ERRO_ARQUIVO,
                              "Imagem de impressao maior que " + std::to_string(limite) + " bytes",
                              RegistroFalha::Destacada, SARVO_ERRO_ARQUIVO);
            break;
          }
          // The flush makes a full disk show at this piece instead of after many more exchanges.
          if (std::fwrite(pedaco.data(), 1, pedaco.size(), imagem) != pedaco.size() ||
              std::fflush(imagem) != 0) {
            resultado = Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao gravar IMPR.TXT",
                              RegistroFalha::Destacada, SARVO_ERRO_ARQUIVO);
            break;
          }
          bytes += pedaco.size();
          curtas = 0;
        }
        // A loop that broke off answers false, so a partial image is not put in place as IMPR.TXT.
        return resultado == SARVO_OK;
      });
  // Here the loop itself went well but the file could not be created or put in place. A failure
  // from the loop keeps its own code and message.
  if (!gravado && resultado == SARVO_OK) {
    resultado = Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao gravar IMPR.TXT", RegistroFalha::Destacada,
                      SARVO_ERRO_ARQUIVO);
  }
  // A failed replacement can leave the previous IMPR.TXT standing, and a later conversion would
  // render it as if it were new.
  if (resultado != SARVO_OK) ApagaArquivo(kImagem);
  if (serial) FechaPorta(b, 1);
  b.MantemPortaAberta = false;
  GravaLog(
      b, (resultado == SARVO_OK ? "cntBytes1(OK):" : "cntBytes1(FALHA):") + std::to_string(bytes));
  return resultado;
}

FalhaConversao ConverteImpressao(Biblioteca& b, bool rico, std::string_view destino) {
  std::optional<std::string> imagem = LeArquivo(kImagem);
  if (!imagem) return FalhaConversao::Origem;
  ImpressaoRenderizada renderizada = RenderizaImpressao(b, *imagem, rico);
  // Failing to write IMPR2.TXT does not stop the delivery; it is reported after the target was
  // written, and a target failure takes precedence over it.
  bool gravado = GravaArquivo(kTexto, renderizada.texto);
  if (!EntregaArquivo(destino, rico ? renderizada.rtf : renderizada.texto)) {
    return FalhaConversao::Destino;
  }
  return gravado ? FalhaConversao::Nenhuma : FalhaConversao::Texto;
}

int32_t BaixaImpressaoArquivo(Biblioteca& b, std::string_view destino) {
  int32_t resultado = BaixaImpressao(b);
  if (resultado != SARVO_OK) {
    // Removes an earlier file that could be mistaken for the result of this call.
    ApagaArquivo(destino);
    return resultado;
  }
  switch (ConverteImpressao(b, false, destino)) {
    case FalhaConversao::Nenhuma:
      return resultado;
    case FalhaConversao::Texto:
      return Falha(b, SARVO_ERRO_ARQUIVO, "Impossivel Gravar " + std::string(kTexto),
                   RegistroFalha::Destacada, SARVO_ERRO_ARQUIVO);
    // Covers both an unreadable IMPR.TXT and a target that could not be written.
    default:
      return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao copiar arquivo", RegistroFalha::Destacada,
                   SARVO_ERRO_ARQUIVO);
  }
}

int32_t LeituraXArquivo(Biblioteca& b) {
  int32_t resultado = EnviaComandoCorbex(b, "EmiteLeituraX", "Destino=\"S\"");
  // When the reading is refused there is nothing to download, and an earlier IMPRESSAO.TXT stays.
  if (resultado != SARVO_OK) return resultado;
  return BaixaImpressaoArquivo(b, b.Path + "IMPRESSAO.TXT");
}

int32_t BaixaFitaDetalhe(Biblioteca& b, bool falhaSeExiste, std::string_view destino,
                         std::string_view tipo, std::string_view primeiro, std::string_view ultimo,
                         std::string_view proprietario) {
  // These values travel without quotes: only digits may shape the frame.
  bool porCOO = !tipo.empty() && tipo[0] == '2';
  // Checked before any command is sent, so a bad value starts no reading.
  if (porCOO && (!EhNumerico(primeiro) || !EhNumerico(ultimo))) {
    return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: COO",
                 RegistroFalha::Destacada);
  }
  if (!EhNumerico(proprietario)) {
    return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: Proprietario",
                 RegistroFalha::Destacada);
  }

  std::string parametros = ParametrosFitaDetalhe(tipo, primeiro, ultimo, proprietario);
  int32_t resultado = SARVO_FALHA;
  for (int rodada = 0; rodada < 3; ++rodada) {
    // Each round emits the tape again, because a new download starts from an empty image and does
    // not resume the last one.
    int32_t emissao = EnviaComandoCorbex(b, "EmiteLeituraFitaDetalhe", parametros);
    if (emissao != SARVO_OK) {
      ApagaArquivo(destino);
      ApagaArquivo(kImagem);  // an earlier capture is not this reading's
      return emissao;
    }
    // Only a download that got no answer is tried again; its failure (code and message) is the
    // one reported when the rounds run out.
    resultado = BaixaImpressao(b);
    // Another round needs both result 0 and the communication error. Success, a negative result
    // such as -5 or -8, or any other error ends the loop at once.
    if (resultado != SARVO_FALHA || b.UltimoErro != SARVO_ERRO_COMUNICACAO) break;
  }
  // Reached with the raw capture complete; the tape is copied without rendering. When the download
  // failed, the target is not touched.
  if (resultado == SARVO_OK && !EntregaImagem(destino, falhaSeExiste)) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao copiar arquivo", RegistroFalha::Destacada,
                 SARVO_ERRO_ARQUIVO);
  }
  return resultado;
}

}  // namespace sarvo
