/*
 * Writes an RTF document in two strings, a header fixed by the constructor and a body that grows
 * with each run. The size and weight last written are remembered, so a run adds control words only
 * when they change.
 */
#include "records/TextoRico.h"

namespace sarvo {

TextoRico::TextoRico(std::string_view fonte, CorRgb cor, int pontos) : pontos_(pontos) {
  cabecalho_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046";
  cabecalho_ += "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
  cabecalho_ += fonte;
  cabecalho_ += ";}}\r\n{\\colortbl ;\\red" + std::to_string(cor.vermelho) + "\\green" +
                std::to_string(cor.verde) + "\\blue" + std::to_string(cor.azul) + ";}\r\n";
  // RTF counts sizes in half points, hence the doubling.
  cabecalho_ += "\\viewkind4\\uc1\\pard\\plain\\f0\\cf1\\fs" + std::to_string(pontos * 2) + " ";
}

void TextoRico::Acrescenta(std::string_view texto, bool negrito, int pontos) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (texto.empty()) return;
  bool mudou = false;
  if (pontos != pontos_) {
    corpo_ += "\\fs" + std::to_string(pontos * 2);
    pontos_ = pontos;
    mudou = true;
  }
  if (negrito != negrito_) {
    corpo_ += negrito ? "\\b" : "\\b0";
    negrito_ = negrito;
    mudou = true;
  }
  // The blank ends the control word; without it a run starting with "12" after "\b" would be read
  // as "\b12".
  if (mudou) corpo_ += ' ';
  for (char c : texto) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      corpo_ += '\\';
      corpo_ += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      corpo_ += "\\'";
      corpo_ += kHex[byte >> 4];
      corpo_ += kHex[byte & 0x0F];
    } else {
      corpo_ += c;
    }
  }
}

void TextoRico::TerminaLinha() {
  corpo_ += "\\par\r\n";
}

std::string TextoRico::Documento() const {
  // The closing brace goes into the returned copy, so more runs can follow.
  return cabecalho_ + corpo_ + "}\r\n";
}

}  // namespace sarvo
