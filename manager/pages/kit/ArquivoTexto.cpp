#include "manager/pages/kit/ArquivoTexto.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Cp1252.h"
#include "platform/Folders.h"

namespace nimbral {

std::optional<std::vector<std::string>> LeLinhas(const std::string& arquivo) {
  const std::string caminho = platform::NativePath(arquivo);
  // A folder opens as a stream of nothing: it is no readable file.
  std::error_code erro;
  if (std::filesystem::is_directory(caminho, erro)) return std::nullopt;
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) return std::nullopt;
  std::stringstream conteudo;
  conteudo << entrada.rdbuf();
  const std::string texto = conteudo.str();
  std::vector<std::string> linhas;
  std::string linha;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r' || texto[i] == '\n') {
      if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      linhas.push_back(platform::Cp1252ToUtf8(linha));
      linha.clear();
    } else {
      linha += texto[i];
    }
  }
  if (!linha.empty()) linhas.push_back(platform::Cp1252ToUtf8(linha));
  return linhas;
}

bool GravaLinhas(const std::string& arquivo, const std::vector<std::string>& linhas) {
  std::string erro;
  return GravaLinhas(arquivo, linhas, erro);
}

std::string TextoDasLinhas(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& linha : linhas) texto += platform::Utf8ToCp1252(linha) + "\r\n";
  return texto;
}

bool GravaLinhas(const std::string& arquivo, const std::vector<std::string>& linhas,
                 std::string& erro) {
  const std::string destino = platform::NativePath(arquivo);
  const std::string temporario = destino + ".tmp" + std::to_string(::getpid());
  std::FILE* saida = std::fopen(temporario.c_str(), "wb");
  const std::string texto = TextoDasLinhas(linhas);
  bool escrito =
      saida != nullptr && std::fwrite(texto.data(), 1, texto.size(), saida) == texto.size();
  if (saida && std::fclose(saida) != 0) escrito = false;
  if (escrito && std::rename(temporario.c_str(), destino.c_str()) != 0) escrito = false;
  if (!escrito) {
    erro = "não foi possível gravar " + destino + ": " + std::strerror(errno);
    if (saida) std::remove(temporario.c_str());
  }
  return escrito;
}

}  // namespace nimbral
