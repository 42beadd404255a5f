// A rich-text (RTF) document built line by line: one font and one colour for the whole text, runs
// in bold or regular at given point sizes. Text is cp1252 bytes; every byte outside printable
// ASCII is written as \'hh, so the document itself is plain ASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

struct CorRgb {
  uint8_t vermelho, verde, azul;
};

class TextoRico {
 public:
  // pontos: the size of the text until a run asks for another.
  TextoRico(std::string_view fonte, CorRgb cor, int pontos);

  // Appends a run to the current line.
  void Acrescenta(std::string_view texto, bool negrito, int pontos);
  // Ends the current line (a paragraph).
  void TerminaLinha();
  // The whole document.
  std::string Documento() const;

 private:
  std::string cabecalho_;
  std::string corpo_;
  bool negrito_ = false;
  int pontos_;
};

}  // namespace sarvo
