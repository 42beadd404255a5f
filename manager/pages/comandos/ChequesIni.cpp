#include "manager/pages/comandos/ChequesIni.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/Cp1252.h"
#include "platform/Folders.h"

namespace nimbral {

const std::array<const char*, 15> kPosicoesCheque = {
    "HPosAno",           "HPosCidade",     "HPosDia",           "HPosExtensoLinha1",
    "HPosExtensoLinha2", "HPosFavorecido", "HPosMes",           "HPosMsgLinha1",
    "HPosValor",         "VPosCidade",     "VPosExtensoLinha1", "VPosExtensoLinha2",
    "VPosFavorecido",    "VPosMsgLinha1",  "VPosValor"};

namespace {

// The text after the first "=", or the line without its first character.
std::string ParteValor(const std::string& linha) {
  auto igual = linha.find('=');
  if (igual != std::string::npos) return linha.substr(igual + 1);
  return linha.empty() ? std::string() : linha.substr(1);
}

// A whole number in 32 bits, blanks around it allowed.
bool Inteiro(const std::string& texto, int32_t& valor) {
  auto inicio = texto.find_first_not_of(' ');
  auto fim = texto.find_last_not_of(' ');
  if (inicio == std::string::npos) return false;
  const char* primeiro = texto.data() + inicio;
  const char* ultimo = texto.data() + fim + 1;
  if (*primeiro == '+') ++primeiro;
  auto [resto, falha] = std::from_chars(primeiro, ultimo, valor);
  return falha == std::errc() && resto == ultimo && primeiro != ultimo;
}

bool InicioDeBloco(const std::string& linha, int32_t& banco) {
  std::string valor = ParteValor(linha);
  if (valor.empty() || valor.back() != ']') return false;
  valor.pop_back();
  return Inteiro(valor, banco);
}

}  // namespace

std::vector<std::string> LinhasChequesIni(const std::vector<LayoutCheque>& layouts) {
  std::vector<std::string> linhas;
  linhas.reserve(layouts.size() * 18);
  for (const LayoutCheque& layout : layouts) {
    linhas.push_back("[" + std::to_string(layout.banco) + "]");
    linhas.push_back("NomeBanco=" + platform::Utf8ToCp1252(layout.nome));
    for (size_t i = 0; i < kPosicoesCheque.size(); ++i) {
      linhas.push_back(std::string(kPosicoesCheque[i]) + "=" + std::to_string(layout.posicoes[i]));
    }
    linhas.push_back(" ");
  }
  return linhas;
}

bool LeLinhasChequesIni(const std::vector<std::string>& linhas, std::vector<LayoutCheque>& layouts,
                        std::string& erro) {
  std::vector<LayoutCheque> lidos;
  size_t i = 0;
  while (i + 1 < linhas.size()) {
    LayoutCheque layout;
    if (!InicioDeBloco(linhas[i], layout.banco)) {
      ++i;
      continue;
    }
    if (i + 16 >= linhas.size()) {
      erro = "Layout do banco " + std::to_string(layout.banco) + " incompleto no fim do arquivo";
      return false;
    }
    layout.nome = platform::Cp1252ToUtf8(ParteValor(linhas[i + 1]));
    for (size_t p = 0; p < kPosicoesCheque.size(); ++p) {
      std::string valor = ParteValor(linhas[i + 2 + p]);
      if (!Inteiro(valor, layout.posicoes[p])) {
        erro = "'" + platform::Cp1252ToUtf8(valor) + "' não é um valor inteiro válido";
        return false;
      }
    }
    lidos.push_back(std::move(layout));
    i += 18;
  }
  layouts = std::move(lidos);
  return true;
}

std::string CaminhoChequesIni() {
  return platform::NativePath(platform::JoinPath(platform::HostProgramFolder(), "CHEQUES.INI"));
}

bool LeLinhasArquivo(const std::string& caminho, std::vector<std::string>& linhas) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) return false;
  linhas.clear();
  std::string linha;
  while (std::getline(arquivo, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(std::move(linha));
  }
  return true;
}

bool GravaLinhasArquivo(const std::string& caminho, const std::vector<std::string>& linhas,
                        std::string& erro) {
  std::string conteudo;
  for (const std::string& linha : linhas) conteudo += linha + "\r\n";
  const std::string temporario = caminho + ".tmp" + std::to_string(getpid());
  {
    std::ofstream arquivo(temporario, std::ios::binary | std::ios::trunc);
    if (arquivo) arquivo.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    if (!arquivo || !arquivo.flush()) {
      erro = std::string("não foi possível gravar ") + caminho + ": " + std::strerror(errno);
      std::remove(temporario.c_str());
      return false;
    }
  }
  if (std::rename(temporario.c_str(), caminho.c_str()) != 0) {
    erro = std::string("não foi possível gravar ") + caminho + ": " + std::strerror(errno);
    std::remove(temporario.c_str());
    return false;
  }
  return true;
}

}  // namespace nimbral
