#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "core/TransporteCorbex.h"
#include "platform/Clock.h"
#include "platform/FolderWatch.h"
#include "platform/Folders.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using std::chrono::milliseconds;

constexpr std::size_t kMaxResposta = SARVO_LIMITE_RESPOSTA;
// The longest wait between two looks at STATUS.TXT (a folder that gives events wakes the wait at
// once), and how often the name's case is looked up again in the folder.
constexpr milliseconds kPausaArquivo{20};
constexpr milliseconds kProcuraNomeArquivo{250};

std::string ArquivoTroca(const Biblioteca& b, std::string_view nome) {
  return b.Path + std::string(nome);
}

// A file of the exchange folder removed; false when it is still there (a folder we may not
// write to, a sticky folder whose file belongs to someone else).
bool RemoveArquivoTroca(std::string_view caminho) {
  ApagaArquivo(caminho);
  std::error_code erro;
  return !std::filesystem::exists(
      std::filesystem::symlink_status(platform::NativePath(caminho), erro));
}

// The start of STATUS.TXT, at most limite bytes; none when it cannot be read. Read in pieces, so
// a short reply costs no buffer of the longest one.
std::optional<std::string> InicioDoArquivo(const std::string& caminho, std::size_t limite) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) return std::nullopt;
  std::string conteudo;
  char pedaco[4096];
  while (conteudo.size() < limite && arquivo) {
    std::size_t quanto = std::min(sizeof pedaco, limite - conteudo.size());
    arquivo.read(pedaco, static_cast<std::streamsize>(quanto));
    conteudo.append(pedaco, static_cast<std::size_t>(arquivo.gcount()));
  }
  return conteudo;
}

}  // namespace

int32_t EscreveArquivoComando(Biblioteca& b, std::string_view quadro) {
  std::string status = ArquivoTroca(b, "STATUS.TXT");
  std::string comando = ArquivoTroca(b, "COMANDO.TXT");
  if (!RemoveArquivoTroca(status))
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao apagar " + status, RegistroFalha::Mensagem,
                 SARVO_ERRO_ARQUIVO);
  GravaVersaoLog(b);
  if (!RemoveArquivoTroca(comando))
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao apagar " + comando, RegistroFalha::Mensagem,
                 SARVO_ERRO_ARQUIVO);
  GravaLog(b, "ConfigRede=1 " + comando);
  if (!AnexaLinhaArquivo(comando, quadro)) {
    ApagaArquivo(comando);
    return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao gravar " + comando, RegistroFalha::Mensagem,
                 SARVO_ERRO_ARQUIVO);
  }
  return SARVO_OK;
}

void RetiraComandoSemResposta(Biblioteca& b, std::string_view quadro) {
  const std::string comando = ArquivoTroca(b, "COMANDO.TXT");
  const std::string escrito = std::string(quadro) + "\r\n";
  std::optional<std::string> conteudo =
      InicioDoArquivo(platform::NativePath(comando), escrito.size() + 1);
  if (conteudo != escrito) return;
  ApagaArquivo(comando);
  GravaLog(b, "Comando sem resposta retirado: " + comando);
}

std::optional<std::string> EsperaRespostaArquivo(Biblioteca& b, int numero, Instante limite) {
  constexpr std::size_t kMaxArquivo = kMaxResposta + 2;  // the reply and CR LF
  std::string status = ArquivoTroca(b, "STATUS.TXT");
  platform::Clock& relogio = platform::CurrentClock();
  platform::FolderWatch pasta(platform::NativePath(b.Path));
  std::string caminho = platform::NativePath(status);
  Instante procuraNome = relogio.Now() + kProcuraNomeArquivo;
  bool mudou = false;
  while (true) {
    std::optional<std::string> conteudo = InicioDoArquivo(caminho, kMaxArquivo + 1);
    if (!conteudo && (mudou || relogio.Now() >= procuraNome)) {
      caminho = platform::NativePath(status);
      procuraNome = relogio.Now() + kProcuraNomeArquivo;
      conteudo = InicioDoArquivo(caminho, kMaxArquivo + 1);
    }
    if (conteudo && conteudo->size() > kMaxArquivo) {
      RegistraRespostaGrandeDemais(b);
      return std::nullopt;
    }
    if (conteudo) {
      if (std::optional<std::string_view> resposta = RespostaDoStatus(*conteudo, numero)) {
        return std::string(*resposta);
      }
    }
    if (relogio.Now() >= limite) return std::nullopt;
    // Where the folder's events come, they alone end the wait; elsewhere the file is read again.
    milliseconds espera = std::chrono::ceil<milliseconds>(limite - relogio.Now());
    if (!pasta.Reliable()) espera = std::min(espera, kPausaArquivo);
    mudou = pasta.Wait(espera);
  }
}

}  // namespace sarvo
