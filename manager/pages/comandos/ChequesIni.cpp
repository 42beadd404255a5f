/*
 * Turns cheque layouts into the lines of an INI-like file and back. Writing emits 18 lines a
 * layout; reading scans for a block header and then takes the lines by their place, so both
 * directions depend on the order of kPosicoesCheque. Numbers are read through ParteValor and
 * Inteiro, and the caller's list changes only when the whole input has been read.
 */
#include "manager/pages/comandos/ChequesIni.h"

#include <charconv>

#include "platform/Folders.h"

namespace nimbral {

// The index is shared with LayoutCheque::posicoes, so moving a key changes which number is
// written, read or stored under it.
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
  if (linha.empty()) return {};
  size_t segundo = 1;  // a whole UTF-8 character
  // Continuation bytes have the form 10xxxxxx; skipping them keeps a multi-byte first character
  // from being cut in half.
  while (segundo < linha.size() && (static_cast<unsigned char>(linha[segundo]) & 0xC0) == 0x80) {
    ++segundo;
  }
  return linha.substr(segundo);
}

// A whole number in 32 bits, blanks around it allowed.
bool Inteiro(const std::string& texto, int32_t& valor) {
  auto inicio = texto.find_first_not_of(' ');
  auto fim = texto.find_last_not_of(' ');
  if (inicio == std::string::npos) return false;
  const char* primeiro = texto.data() + inicio;
  const char* ultimo = texto.data() + fim + 1;
  // from_chars takes a minus sign but not a plus.
  if (*primeiro == '+') ++primeiro;
  auto [resto, falha] = std::from_chars(primeiro, ultimo, valor);
  return falha == std::errc() && resto == ultimo && primeiro != ultimo;
}

bool InicioDeBloco(const std::string& linha, int32_t& banco) {
  // "[237]" has no "=", so it becomes "237]" and, without the bracket, 237.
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
    linhas.push_back("NomeBanco=" + layout.nome);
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
    // A block needs 17 lines, i to i + 16; the blank line after the last block may be absent.
    if (i + 16 >= linhas.size()) {
      erro = "Layout do banco " + std::to_string(layout.banco) + " incompleto no fim do arquivo";
      return false;
    }
    layout.nome = ParteValor(linhas[i + 1]);
    for (size_t p = 0; p < kPosicoesCheque.size(); ++p) {
      std::string valor = ParteValor(linhas[i + 2 + p]);
      if (!Inteiro(valor, layout.posicoes[p])) {
        erro = "'" + valor + "' não é um valor inteiro válido";
        return false;
      }
    }
    lidos.push_back(std::move(layout));
    i += 18;
  }
  // An input without blocks gets here too and yields an empty list.
  layouts = std::move(lidos);
  return true;
}

std::string CaminhoChequesIni() {
  return platform::NativePath(platform::JoinPath(platform::HostProgramFolder(), "CHEQUES.INI"));
}

}  // namespace nimbral
