/*
 * Reads a cp1252 text file into UTF-8 lines and writes such lines back. Reading takes in the whole
 * file and cuts it at the line ends before a line is converted; writing builds the complete text
 * first, so that ReplaceFile gets it in one piece. The two-argument write runs the other one and
 * drops its reason.
 */
#include "manager/pages/kit/ArquivoTexto.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/ReplaceFile.h"

namespace nimbral {

std::optional<std::vector<std::string>> LeLinhas(const std::string& arquivo) {
  const std::string caminho = platform::NativePath(arquivo);
  // A folder opens as a stream of nothing: it is no readable file.
  std::error_code erro;
  if (std::filesystem::is_directory(caminho, erro)) return std::nullopt;
  // Binary, so that CR and LF reach the loop below as they stand on disk.
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) return std::nullopt;
  std::stringstream conteudo;
  conteudo << entrada.rdbuf();
  const std::string texto = conteudo.str();
  std::vector<std::string> linhas;
  std::string linha;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r' || texto[i] == '\n') {
      // CR LF is one line end: without skipping the LF, "a\r\nb" would give an empty line between
      // a and b.
      if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      linhas.push_back(platform::Cp1252ToUtf8(linha));
      linha.clear();
    } else {
      linha += texto[i];
    }
  }
  // Text after the last line end is still a line. An empty file gives an empty vector, not
  // nullopt.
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
  const bool escrito = platform::ReplaceFile(destino, TextoDasLinhas(linhas));
  if (!escrito) erro = "não foi possível gravar " + destino + ": " + std::strerror(errno);
  return escrito;
}

}  // namespace nimbral
