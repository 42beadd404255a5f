/*
 * Converts a receipt header between the printer's bytes and four editable lines, and does the
 * length arithmetic for editing them. FormataCabecalho lifts the expanded codes into a flag and
 * turns bold codes into tags before decoding to UTF-8; MontaCabecalho goes the other way and
 * encodes last. The other public functions handle one line, with LarguraLinha as the limit and
 * TamanhoLinhaCabecalho as the measure.
 */
#include "manager/pages/programacao/Cabecalho.h"

#include <cstddef>
#include <string_view>

#include "manager/calls/Texto1252.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

namespace {

// Characters of a UTF-8 text (bytes that do not continue a character).
int Caracteres(std::string_view texto) {
  int n = 0;
  // Continuation bytes have the form 10xxxxxx, so a two-byte "é" counts once.
  for (char c : texto) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The first n characters of a UTF-8 text.
std::string Inicio(const std::string& texto, int n) {
  std::size_t fim = 0;
  for (int contados = 0; fim < texto.size(); ++fim) {
    // Stops at the first byte of the character after the nth, so none is cut in half; a shorter
    // text comes back whole.
    if ((static_cast<unsigned char>(texto[fim]) & 0xC0) != 0x80 && contados++ == n) break;
  }
  return texto.substr(0, fim);
}

void Troca(std::string& texto, std::string_view de, std::string_view para) {
  // The search resumes after the inserted text, so a replacement containing the searched text
  // cannot loop forever.
  for (std::size_t p = texto.find(de); p != std::string::npos;
       p = texto.find(de, p + para.size())) {
    texto.replace(p, de.size(), para);
  }
}

bool Contem(const std::string& texto, std::string_view parte) {
  return texto.find(parte) != std::string::npos;
}

}  // namespace

int TamanhoLinhaCabecalho(const std::string& linha) {
  int tamanho = Caracteres(linha);
  if (Contem(linha, kExpandidoLiga)) tamanho -= 3;
  if (Contem(linha, kExpandidoDesliga)) tamanho -= 3;
  if (Contem(linha, kTagNegrito)) tamanho -= 3;
  if (Contem(linha, kTagFimNegrito)) tamanho -= 4;
  return tamanho;
}

int LarguraLinha(bool expandida) {
  return expandida ? 18 : 48;
}

bool AceitaCaractere(const LinhaEditavel& linha) {
  return TamanhoLinhaCabecalho(linha.texto) != LarguraLinha(linha.expandida);
}

LinhaEditavel AlternaExpandido(LinhaEditavel linha) {
  if (!linha.expandida) linha.texto = Inicio(linha.texto, 18);
  linha.expandida = !linha.expandida;
  return linha;
}

std::string Centraliza(const LinhaEditavel& linha) {
  std::string aparada = SemBrancosNasPontas(linha.texto);
  // A normal line with 10 visible characters gets (48 - 10) / 2 + 1 = 20 blanks.
  int brancos = (LarguraLinha(linha.expandida) - TamanhoLinhaCabecalho(aparada)) / 2 + 1;
  return std::string(brancos < 1 ? 0 : static_cast<std::size_t>(brancos), ' ') + aparada;
}

std::array<std::optional<LinhaEditavel>, 4> FormataCabecalho(const std::string& cp1252) {
  std::array<std::optional<LinhaEditavel>, 4> linhas;
  std::size_t inicio = 0;
  // inicio may equal the size: a header ending in a line break yields a last empty line, and an
  // empty header one empty line rather than nullopt.
  for (std::size_t n = 0; n < linhas.size() && inicio <= cp1252.size(); ++n) {
    std::size_t fim = cp1252.find_first_of("\r\n", inicio);
    std::string texto = cp1252.substr(inicio, fim == std::string::npos ? fim : fim - inicio);
    LinhaEditavel linha;
    // Both codes must be on the line; a lone one stays in the text.
    if (Contem(texto, kExpandidoLiga) && Contem(texto, kExpandidoDesliga)) {
      Troca(texto, kExpandidoLiga, "");
      Troca(texto, kExpandidoDesliga, "");
      linha.expandida = true;
    }
    Troca(texto, kNegritoLiga, kTagNegrito);
    Troca(texto, kNegritoDesliga, kTagFimNegrito);
    linha.texto = Texto1252::DeBytes(texto).Utf8();
    linhas[n] = linha;
    if (fim == std::string::npos) break;
    inicio = fim + (cp1252.compare(fim, 2, "\r\n") == 0 ? 2 : 1);
  }
  return linhas;
}

std::string MontaCabecalho(const std::array<LinhaEditavel, 4>& linhas) {
  std::string texto;
  for (std::size_t n = 0; n < linhas.size(); ++n) {
    const LinhaEditavel& linha = linhas[n];
    if (n > 0 && linha.texto.empty()) continue;
    if (n > 0) texto += "\n";
    texto += linha.expandida ? kExpandidoLiga + linha.texto + kExpandidoDesliga : linha.texto;
  }
  Troca(texto, kTagFimNegrito, kNegritoDesliga);
  Troca(texto, kTagNegrito, kNegritoLiga);
  return Texto1252::DeUtf8(texto).Bytes();
}

}  // namespace nimbral
