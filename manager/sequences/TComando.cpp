/*
 * Splits catalogue and sequence-file lines into tokens and turns a catalogue line into parameter
 * records. Separa does the cutting; TiraNomeFuncao keeps the first token, while
 * GeraListaParametros takes the count from the last one and the name and type pairs from those
 * between. Unreadable lines leave as ErroLinha.
 */
#include "manager/sequences/TComando.h"

#include <algorithm>
#include <cctype>

#include "manager/calls/Numeros.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

std::string Minusculas(std::string texto) {
  // The unsigned char parameter keeps the bytes of accented UTF-8 letters non-negative, as
  // std::tolower requires.
  std::transform(texto.begin(), texto.end(), texto.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texto;
}

std::string ChaveComando(const std::string& nome) {
  return Minusculas(SemBrancosNasPontas(nome));
}

bool TParametro::EhTexto() const {
  const std::string tipo = TipoMinusculo();
  return tipo == "string" || tipo == "pchar";
}

std::string TParametro::TipoMinusculo() const {
  return Minusculas(SemBrancosNasPontas(Tipo));
}

bool TParametro::EhSenha() const {
  return Minusculas(Nome).find("senha") != std::string::npos;
}

std::vector<std::string> Separa(std::string_view linha, std::string_view separadores) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  const auto fimDeToken = [&](char c) {
    return c == '\r' || c == '\n' || separadores.find(c) != std::string_view::npos;
  };
  while (i < linha.size()) {
    while (i < linha.size() && (linha[i] == ' ' || linha[i] == '\r' || linha[i] == '\n')) ++i;
    std::string token;
    while (i < linha.size() && !fimDeToken(linha[i])) {
      const char c = linha[i++];
      token += c;
      // A quote opens a run, so 'a;b' stays one token; an unclosed quote takes the rest of the
      // line.
      if (c != '\'' && c != '"') continue;
      while (i < linha.size() && linha[i] != c) token += linha[i++];
      if (i < linha.size()) token += linha[i++];
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    // This step also guarantees progress: at the ':' of "):" the token is empty, and without it
    // the loop would never end.
    if (i < linha.size()) ++i;  // the separator
  }
  return tokens;
}

std::string TiraNomeFuncao(std::string_view linha) {
  std::vector<std::string> tokens = Separa(linha, kSeparadores);
  return tokens.empty() ? std::string() : tokens.front();
}

int32_t InteiroDoToken(const std::string& token) {
  const std::string texto = SemBrancosNasPontas(token);
  if (!EhInteiro(texto)) throw ErroLinha("'" + texto + "' não é um número inteiro válido");
  return static_cast<int32_t>(std::stol(texto));
}

void GeraListaParametros(TComando& comando, std::string_view linha) {
  const std::vector<std::string> tokens = Separa(linha, kSeparadores);
  if (tokens.empty()) throw ErroLinha("linha vazia");
  const int32_t numero = InteiroDoToken(tokens.back());
  // The minimum is the name, two tokens per parameter and the count; a result type adds one more.
  // "Sarvo_X(A: string; var B: integer): integer; 2" gives 7 tokens against a minimum of 6, with
  // the pairs at 1-2 and 3-4.
  if (numero > 0 && tokens.size() < 2 * static_cast<std::size_t>(numero) + 2) {
    throw ErroLinha("a linha tem menos parâmetros do que o número indica");
  }
  std::vector<std::unique_ptr<TParametro>> parametros;
  for (int32_t k = 1; k <= numero; ++k) {
    auto parametro = std::make_unique<TParametro>();
    parametro->Nome = tokens[2 * k - 1];
    const std::vector<std::string> palavras = Separa(parametro->Nome, " ");
    if (palavras.size() >= 2 && Minusculas(palavras[0]) == "var") {
      parametro->Entrada = false;
      parametro->Nome = palavras[1];
    }
    parametro->Tipo = tokens[2 * k];
    parametros.push_back(std::move(parametro));
  }
  // The command is assigned only once everything has parsed, so an ErroLinha leaves it unchanged.
  comando.NumParametros = numero;
  comando.Parametros = std::move(parametros);
}

}  // namespace nimbral
