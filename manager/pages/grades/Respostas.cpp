/*
 * Cuts single values out of an answer by byte search and converts text to UTF-8 only after
 * cutting. The key readers find the key, step past it and judge what follows. NumeroDaResposta
 * tells a missing key (-1) from a malformed value (nullopt), and the loaders end a capture only on
 * the second.
 */
#include "manager/pages/grades/Respostas.h"

#include <charconv>

namespace nimbral {

namespace {

std::string Utf8(const std::string& cp1252) {
  return Texto1252::DeBytes(cp1252).Utf8();
}

}  // namespace

std::optional<int> NumeroDaResposta(const std::string& resposta, const std::string& chave) {
  std::size_t p = resposta.find(chave);
  if (p == std::string::npos) return -1;
  p += chave.size();
  // With no blank left, the count runs past the end and substr clips it, so a value closing the
  // answer is read whole.
  std::string texto = resposta.substr(p, resposta.find(' ', p) - p);
  int valor = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole piece must convert: "12" gives 12, while "12x", an empty piece or a number too large
  // for int gives nullopt.
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) {
    return std::nullopt;
  }
  return valor;
}

std::string TextoDaResposta(const std::string& resposta, const std::string& chave) {
  std::size_t p = resposta.find(chave);
  if (p == std::string::npos) return {};
  p += chave.size();
  if (p >= resposta.size() || resposta[p] != '"') return {};
  std::size_t fim = resposta.find('"', p + 1);
  return Utf8(resposta.substr(p + 1, fim == std::string::npos ? fim : fim - p - 1));
}

std::optional<bool> MarcaDaResposta(const std::string& resposta, const std::string& chave) {
  std::size_t p = resposta.find(chave);
  if (p == std::string::npos) return std::nullopt;
  p += chave.size();
  return p < resposta.size() && resposta[p] == 'Y';
}

std::string RestoDaResposta(const std::string& resposta, const std::string& chave) {
  std::size_t p = resposta.find(chave);
  if (p == std::string::npos) return {};
  return Utf8(resposta.substr(p + chave.size()));
}

std::optional<std::string> ValorEmReais(const std::string& digitos) {
  if (digitos.empty()) return std::nullopt;
  for (char c : digitos) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Padding to three digits leaves one before the comma: "5" becomes "005", then "0,05".
  std::string centavos = std::string(digitos.size() < 3 ? 3 - digitos.size() : 0, '0') + digitos;
  std::string inteiros = centavos.substr(0, centavos.size() - 2);
  std::size_t primeiro = inteiros.find_first_not_of('0');
  inteiros = primeiro == std::string::npos ? "0" : inteiros.substr(primeiro);
  return inteiros + "," + centavos.substr(centavos.size() - 2);
}

std::string SemBrancosNasPontas(const std::string& texto) {
  std::size_t inicio = texto.find_first_not_of(' ');
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

std::string TextoLido(const Texto1252& saida) {
  const std::string& bytes = saida.Bytes();
  // The cut at the zero comes first, so blanks just before it count as trailing and are trimmed.
  return Utf8(SemBrancosNasPontas(bytes.substr(0, bytes.find('\0'))));
}

}  // namespace nimbral
