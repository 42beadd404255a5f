// Reading the lines of a detail tape rendered as text (DETALHE.TXT): positions, words, the item,
// footer and consumer line shapes, and the window of the last lines read. Positions are 1-based
// byte positions of the line as read; a position past the line's end reads as empty. Words are
// separated by runs of blanks and counted from the right (PalavraDaDireita).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sarvo {

// The last n characters (the whole line when shorter).
std::string_view Finais(std::string_view linha, std::size_t n);
// The text before the first blank (the whole text when it has none).
std::string_view PrimeiraPalavra(std::string_view texto);
// Word n from the right, trimmed; empty when the line has fewer words.
std::string ExtraiPalavraDaDireita(std::string_view texto, int n);

// The five most recent lines read, the current one last.
class JanelaMFD {
 public:
  void Limpa();
  void Adiciona(std::string_view linha);
  // The line i places before the current one (0: the current one); empty when there is none.
  std::string_view Anterior(std::size_t i) const;

 private:
  std::array<std::string_view, 5> linhas_{};
  std::size_t lidas_ = 0;
};

// The text after the label in the nearest of the four lines before the current one that holds
// it (48 characters), trimmed and cut at its first blank; empty when none holds it.
std::string ValorAposRotulo(const JanelaMFD& janela, std::string_view rotulo);
// In the current line or the four before it, the nearest first: the first mark ('/' or ':')
// with another three places on; from two places before it 10 ('/') or 8 (':') characters,
// trimmed and cut at the first blank. Empty when no line has one.
std::string DataHoraRecente(const JanelaMFD& janela, char marca);

// The FAB: line: serial number (at most 20) and additional fiscal-memory letter ("A", "B" or a
// blank) from positions 5-25.
void LeLinhaFabricacao(std::string_view linha, std::string& serie, std::string& letraMF);

// A consumer line, by its normalised form (NormalizaTexto): starts with "CNPJ/CPF CONSUMIDOR:",
// "CPF do adquirente:" or "Cliente:".
bool EhLinhaConsumidor(std::string_view normalizada);
// A rate line of the coupon's tax summary: holds "=" and "%", starts with "T" or "S".
bool EhLinhaAliquota(std::string_view linha);

// The last word of an item line ends with the degree sign after an amount of 2 or 3 decimals.
// modo 0: the amount is word 1 less its last character; modo 1 (values line of a two-line item):
// word 4 when word 2 is the rounding flag "A" or "T" (flag set), else word 3.
struct ItemValido {
  bool ok = false;
  int decimais = 0;  // characters after the amount's comma; 0 when not ok
  bool flag = false;
};
ItemValido ValidaLinhaItem(int modo, std::string_view linha);

// A quantity word such as "2,5KG": the leading digits, "," and "." are the number, given three
// decimals (digits past the third go to the unit's start); the rest is the unit (3). A number
// "000" becomes "1000". quantidade: its digits (7).
void SeparaQuantidadeUnidade(std::string_view q, std::string& quantidade, std::string& unidade);

// The item line from its first blank on: code (14) up to the next blank, and the description
// (100): the rest (ateFim) or the text up to word k + 3 from the right. Nothing is set when that
// text has no blank.
void SeparaCodigoDescricao(std::string_view linha, int k, bool ateFim, std::string& codigo,
                           std::string& descricao);

}  // namespace sarvo
