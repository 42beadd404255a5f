/*
 * Cuts the printer's replies out of a growing byte buffer and reads the fields in them. TakeReply
 * consumes the buffer its caller keeps filling and hands on the data part of the reply to the
 * wanted packet; BlockReply then reads one memory block from such data through ReplyField. No
 * state is kept here between calls, so bytes left in the buffer must be passed in again with the
 * new ones.
 */
#include "outside/leitura/Respostas.h"

#include "outside/leitura/Leitura.h"
#include "outside/memory/BinaryMemory.h"

namespace leitura {

std::optional<std::string> ReplyField(std::string_view data, std::string_view name) {
  std::string key = std::string(name) + "=";
  std::size_t at = 0;
  while ((at = data.find(key, at)) != std::string_view::npos) {
    // A name counts only at the start or after a blank, so Dados= is not taken from inside
    // XDados=.
    if (at == 0 || data[at - 1] == ' ') break;
    at += key.size();
  }
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = data.substr(at + key.size());
  if (!rest.empty() && rest.front() == '"') {
    std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(1, close - 1));
  }
  return std::string(rest.substr(0, rest.find(' ')));
}

std::optional<int> TakeReply(const std::string& packet, std::string& received, std::string* data,
                             std::string* refusal) {
  while (true) {
    std::size_t open = received.find('{');
    if (open == std::string::npos) return std::nullopt;
    std::optional<std::string> inner;
    std::size_t close = open;
    // A reply is {packet;code;data;length}, where length counts the characters after '{' up to and
    // including the last ';'. In {1;0;AB;7} these are the seven of "1;0;AB;", so that '}' ends the
    // reply. A '}' that fails this test is taken as part of the data and the search goes on.
    while ((close = received.find('}', close + 1)) != std::string::npos) {
      std::size_t semicolon = received.rfind(';', close);
      if (semicolon == std::string::npos || semicolon < open) continue;
      std::string digits = received.substr(semicolon + 1, close - semicolon - 1);
      if (digits.empty() || digits.size() > 6 ||
          digits.find_first_not_of("0123456789") != std::string::npos ||
          std::stoul(digits) != semicolon + 1 - (open + 1)) {
        continue;
      }
      inner = received.substr(open + 1, semicolon - open - 1);
      break;
    }
    // The unfinished reply stays in received, to be tried again from its '{' when more bytes have
    // come.
    if (!inner) return std::nullopt;
    received.erase(0, close + 1);
    std::size_t first = inner->find(';'), second = inner->find(';', first + 1);
    if (first == std::string::npos || second == std::string::npos) return LEITURA_ERRO_RESPOSTA;
    if (inner->substr(0, first) != packet) continue;
    const std::string code = inner->substr(first + 1, second - first - 1);
    if (code != "0") {
      if (refusal && !code.empty() && code.find_first_not_of("0123456789") == std::string::npos) {
        const std::string_view erro = std::string_view(*inner).substr(second + 1);
        std::optional<std::string> texto = ReplyField(erro, "Circunstancia");
        if (!texto || texto->empty()) texto = ReplyField(erro, "NomeErro");
        *refusal = "Erro " + code + " do ECF";
        if (texto && !texto->empty()) *refusal += ": " + *texto;
      }
      return LEITURA_ERRO_RESPOSTA;
    }
    *data = inner->substr(second + 1);
    return LEITURA_OK;
  }
}

int BlockReply(std::string_view data, std::string* bytes, std::uint32_t* total) {
  std::optional<std::string> blocks = ReplyField(data, "TotalBlocos");
  std::optional<std::string> hex = ReplyField(data, "Dados");
  // Nine digits at most keep the count within 32 bits, and stoul never sees a non-digit.
  if (!blocks || !hex || blocks->empty() || blocks->size() > 9 ||
      blocks->find_first_not_of("0123456789") != std::string::npos ||
      !outside::HexDecode(*hex, bytes)) {
    return LEITURA_ERRO_RESPOSTA;
  }
  *total = static_cast<std::uint32_t>(std::stoul(*blocks));
  return LEITURA_OK;
}

}  // namespace leitura
