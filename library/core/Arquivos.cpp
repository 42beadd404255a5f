/*
 * Deletes, reads, copies, appends to and replaces files. Paths are converted by
 * platform::NativePath on the way, except in GravaArquivoNativo, which takes one already
 * converted. Copies and rewrites go through the platform's replace functions, while appends work
 * on the open file itself.
 */
#include "core/Arquivos.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/Folders.h"

namespace sarvo {

namespace {

struct FechaArquivo {
  void operator()(std::FILE* arquivo) const { std::fclose(arquivo); }
};

}  // namespace

bool ApagaArquivo(std::string_view caminho) {
  if (!platform::FileExists(caminho)) return false;
  std::error_code ignorado;
  std::filesystem::remove(platform::NativePath(caminho), ignorado);
  // True means the file was there, not that it is gone: an error from remove is dropped.
  return true;
}

std::optional<std::string> LeArquivo(std::string_view caminho) {
  const std::string nativo = platform::NativePath(caminho);
  std::unique_ptr<std::FILE, FechaArquivo> arquivo(std::fopen(nativo.c_str(), "rb"));
  if (!arquivo) return std::nullopt;
  // Reserved by the file's size and filled by appends, so no byte is written twice (a buffer
  // zeroed first costs a whole pass over a large file); a file written meanwhile still reads
  // whole.
  std::string conteudo;
  std::error_code erro;
  const auto tamanho = std::filesystem::file_size(nativo, erro);
  if (!erro) conteudo.reserve(static_cast<std::size_t>(tamanho));
  char bloco[1 << 16];
  for (std::size_t lidos; (lidos = std::fread(bloco, 1, sizeof bloco, arquivo.get())) > 0;) {
    conteudo.append(bloco, lidos);
  }
  // fread gives 0 both at the end and on an error. A partial text is dropped here, so a failed
  // read stays distinct from an empty file.
  if (std::ferror(arquivo.get())) return std::nullopt;
  return conteudo;
}

bool CopiaArquivo(std::string_view origem, std::string_view destino, platform::Durable duravel) {
  return platform::ReplaceFileBy(
      platform::NativePath(destino),
      [&](const std::string& temporario) {
        std::error_code erro;
        std::filesystem::copy_file(platform::NativePath(origem), temporario, erro);
        if (erro) errno = erro.value();
        return !erro;
      },
      duravel);
}

bool AnexaArquivo(std::string_view caminho, std::string_view dados) {
  std::unique_ptr<std::FILE, FechaArquivo> arquivo(
      platform::OpenWithoutLink(platform::NativePath(caminho), "ab"));
  if (!arquivo) return false;
  bool escrito = std::fwrite(dados.data(), 1, dados.size(), arquivo.get()) == dados.size();
  // fflush stands first so that it runs even after a short write.
  escrito = std::fflush(arquivo.get()) == 0 && escrito;
  // release keeps the deleter from closing the file twice, and the result of the close counts
  // because a write error may show only then.
  return std::fclose(arquivo.release()) == 0 && escrito;
}

bool GravaArquivoNativo(const std::string& nativo, std::string_view dados,
                        platform::Durable duravel) {
  std::error_code erro;
  // A symbolic link at the target is refused with ELOOP; a path that does not exist yet is no link
  // and goes on.
  if (std::filesystem::is_symlink(nativo, erro)) {
    errno = ELOOP;
    return false;
  }
  return platform::ReplaceFile(nativo, dados, duravel);
}

bool GravaArquivo(std::string_view caminho, std::string_view dados) {
  return GravaArquivoNativo(platform::NativePath(caminho), dados, platform::Durable::No);
}

bool AnexaLinhaArquivo(std::string_view caminho, std::string_view dados) {
  // Joined first, so that the text and its line end go out in one append.
  std::string linha(dados);
  linha += "\r\n";
  return AnexaArquivo(caminho, linha);
}

}  // namespace sarvo
