/*
 * Picks a free file name from the clock and writes the log lines under it. NomeLogUsuario only
 * looks whether a name is taken and reserves nothing, so SalvaLogUsuario opens with "x", which
 * fails if the file has appeared in between.
 */
#include "manager/main/LogUsuario.h"

#include <sys/stat.h>

#include <cstdio>

#include "manager/pages/kit/ArquivoTexto.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

bool Existe(const std::string& caminho) {
  struct stat info {};
  return ::stat(caminho.c_str(), &info) == 0;
}

}  // namespace

std::string NomeLogUsuario(const std::string& pasta) {
  platform::LocalTime t = platform::ToLocalTime(platform::CurrentClock().WallNow());
  std::string base = platform::JoinPath(
      pasta, "log_" + std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) +
                 std::to_string(t.hour) + std::to_string(t.minute));
  std::string nome = base + ".txt";
  for (int n = 2; Existe(nome); ++n) nome = base + "_" + std::to_string(n) + ".txt";
  return nome;
}

bool SalvaLogUsuario(const std::string& arquivo, const std::vector<std::string>& linhas) {
  std::FILE* saida = std::fopen(arquivo.c_str(), "wbx");
  if (!saida) return false;
  const std::string texto = TextoDasLinhas(linhas);
  const bool escrito = std::fwrite(texto.data(), 1, texto.size(), saida) == texto.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered bytes may reach the disk only then.
  return std::fclose(saida) == 0 && escrito;
}

}  // namespace nimbral
