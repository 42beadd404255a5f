/*
 * Filters, pads, cuts and formats 8-bit texts, reads integers and calendar dates out of them, and
 * splits them into lines. The digit routines build on each other: SomenteDigitos drops everything
 * else, CompletaZeros or TiraZerosEsquerda settles the length, and the formatting routines then
 * place the separators. Bad input comes back as an empty text, zeros or false, depending on the
 * routine. No mutable state is shared, so calls need no order, but the routines that return
 * string_view point into the caller's text, which has to outlive the result.
 */
#include "records/Texto.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace sarvo {

namespace {

// A plain range test works for negative char values (accented bytes) and under every locale, which
// isdigit does not promise.
bool EhDigito(char c) {
  return c >= '0' && c <= '9';
}

// Turns a width into a size: zero and negative widths become 0 instead of wrapping to a huge
// size_t.
std::size_t Contagem(int n) {
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The digits without leading zeros, at least `minimo` digits, with ',' before the last `decimais`.
std::string FormataComDecimais(std::string_view texto, std::size_t minimo, std::size_t decimais) {
  // TiraZerosEsquerda may leave nothing, so the padding must come before the comma is placed.
  // minimo has to exceed decimais: that keeps the subtraction from wrapping and leaves a digit
  // before the comma. With 3 and 2, "5" becomes "005" and then "0,05".
  std::string digitos = TiraZerosEsquerda(SomenteDigitos(texto));
  if (digitos.size() < minimo) digitos.insert(0, minimo - digitos.size(), '0');
  digitos.insert(digitos.size() - decimais, 1, ',');
  return digitos;
}

}  // namespace

std::string NormalizaTexto(std::string_view texto) {
  std::string normalizado;
  normalizado.reserve(texto.size());
  for (char c : texto) {
    if (c == ' ') continue;
    normalizado += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return normalizado;
}

bool ContemTexto(std::string_view linha, std::string_view procurado) {
  // A procurado that is empty or all blanks is found in every line.
  return NormalizaTexto(linha).find(NormalizaTexto(procurado)) != std::string::npos;
}

std::string Apara(std::string_view texto) {
  // The comparisons go through unsigned char because a signed accented byte is negative and would
  // be trimmed as if it were a control byte.
  std::size_t inicio = 0, fim = texto.size();
  while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ') ++inicio;
  while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ') --fim;
  return std::string(texto.substr(inicio, fim - inicio));
}

// Returns a view into the argument, not a copy; control bytes at the end stop the trimming, unlike
// in Apara.
std::string_view SemBrancosFinais(std::string_view texto) {
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  return texto;
}

std::string SomenteDigitos(std::string_view texto) {
  std::string digitos;
  for (char c : texto)
    if (EhDigito(c)) digitos += c;
  return digitos;
}

std::string Digitos(std::string_view texto, std::size_t maximo) {
  std::string digitos = SomenteDigitos(texto);
  if (digitos.size() > maximo) digitos.resize(maximo);
  return digitos;
}

// Too many digits lose the leading ones: "12345" with n = 3 gives "345", and "7" gives "007". A
// text without digits gives n zeros.
std::string CompletaZeros(std::string_view texto, int n) {
  std::string digitos = SomenteDigitos(texto);
  std::size_t largura = Contagem(n);
  if (digitos.size() > largura) return digitos.substr(digitos.size() - largura);
  digitos.insert(0, largura - digitos.size(), '0');
  return digitos;
}

std::string CompletaZeros(int64_t numero, int n) {
  std::string texto;
  AnexaZeros(texto, numero, n);
  return texto;
}

void AnexaZeros(std::string& texto, int64_t valor, int n) {
  char digitos[20];
  // Negating in unsigned arithmetic keeps the smallest int64_t defined, where -valor would
  // overflow. The 20 characters of the buffer hold any uint64_t.
  const uint64_t absoluto =
      valor < 0 ? uint64_t{0} - static_cast<uint64_t>(valor) : static_cast<uint64_t>(valor);
  const char* fim = std::to_chars(digitos, digitos + sizeof digitos, absoluto).ptr;
  const std::size_t tamanho = static_cast<std::size_t>(fim - digitos), largura = Contagem(n);
  if (tamanho >= largura) {
    // Keeps the last digits, as CompletaZeros does for a text.
    texto.append(fim - largura, largura);
  } else {
    texto.append(largura - tamanho, '0');
    texto.append(digitos, tamanho);
  }
}

// Cuts on the right when the text is too long, so the first n bytes stay, the opposite of
// CompletaZeros.
std::string CompletaEspacos(std::string_view texto, int n) {
  std::size_t largura = Contagem(n);
  std::string resultado(texto.substr(0, largura));
  resultado.append(largura - resultado.size(), ' ');
  return resultado;
}

bool ByteDeControle(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
         byte == 0x90 || byte == 0x9D;
}

std::string SemControle(std::string_view texto) {
  std::string limpo(texto);
  for (char& c : limpo) {
    if (ByteDeControle(static_cast<unsigned char>(c))) c = ' ';
  }
  return limpo;
}

std::string CampoTexto(std::string_view valor, int n) {
  // SemControle swaps byte for byte, so the width set by CompletaEspacos holds.
  return SemControle(CompletaEspacos(valor, n));
}

// A text of zeros alone comes back empty, not as "0"; a caller that needs a digit must pad it
// again.
std::string TiraZerosEsquerda(std::string_view texto) {
  std::size_t inicio = texto.find_first_not_of('0');
  return inicio == std::string_view::npos ? std::string() : std::string(texto.substr(inicio));
}

std::string UltimosCaracteres(std::string_view texto, int n) {
  std::size_t quantos = Contagem(n);
  if (quantos >= texto.size()) return std::string(texto);
  return std::string(texto.substr(texto.size() - quantos));
}

std::string CaracterNaPosicao(std::string_view texto, int i) {
  // The test for i < 1 comes before the cast, which would turn a negative position into a huge
  // one.
  if (i < 1 || static_cast<std::size_t>(i) > texto.size()) return std::string();
  return std::string(1, texto[static_cast<std::size_t>(i) - 1]);
}

// An empty text counts as numeric, so a caller that needs a digit has to test for empty itself, as
// TextoParaInteiro does.
bool EhNumerico(std::string_view texto) {
  for (char c : texto)
    if (!EhDigito(c)) return false;
  return true;
}

std::string FormataData(std::string_view texto) {
  std::string digitos = SomenteDigitos(texto);
  // Seven or more digits are read as ddmmyyyy, with a lost leading zero restored: "1022024" gives
  // 01/02/2024. Six or fewer are read as ddmmyy in the years 20yy. The calendar is not checked: an
  // empty text gives 00/00/2000.
  if (digitos.size() > 6) {
    std::string d = CompletaZeros(digitos, 8);
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 4);
  }
  std::string d = CompletaZeros(digitos, 6);
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/20" + d.substr(4, 2);
}

// When the two texts do not fit the width, both are kept whole, with no blank between them.
std::string JustificaTexto(std::string_view esquerda, std::string_view direita, int largura) {
  std::size_t ocupado = esquerda.size() + direita.size();
  std::size_t brancos = Contagem(largura) > ocupado ? Contagem(largura) - ocupado : 0;
  std::string resultado(esquerda);
  resultado.append(brancos, ' ');
  resultado.append(direita);
  return resultado;
}

std::string PalavraDaDireita(std::string_view texto, int n, int* posicao) {
  if (posicao) *posicao = 0;
  std::size_t primeiro = texto.find_first_not_of(' ');
  if (primeiro == std::string_view::npos || n < 1) return std::string();
  // Trimming first makes fim end on a word, and posicao counts from the first non-blank character,
  // not from the start of texto.
  std::string_view aparado = texto.substr(primeiro, texto.find_last_not_of(' ') - primeiro + 1);
  std::size_t fim = aparado.size();
  for (int contadas = 1;; ++contadas) {
    // Takes "AB  CD EF" with n = 2 as follows: the first pass finds the blank at 6 and the word
    // "EF", then fim moves to 6, past "CD". The second pass finds the blank at 3, returns "CD" and
    // sets posicao to 5.
    std::size_t antes = aparado.find_last_of(' ', fim - 1);
    std::size_t inicio = antes == std::string_view::npos ? 0 : antes + 1;
    if (contadas == n) {
      if (posicao) *posicao = static_cast<int>(inicio) + 1;
      return std::string(aparado.substr(inicio, fim - inicio));
    }
    if (antes == std::string_view::npos) return std::string();
    // Skips the whole run of blanks, so several blanks in a row do not count as empty words.
    fim = aparado.find_last_not_of(' ', antes) + 1;
  }
}

std::string_view Trecho(std::string_view texto, std::size_t primeiro, std::size_t ultimo) {
  if (primeiro < 1 || ultimo < primeiro || primeiro > texto.size()) return {};
  // substr shortens a length that runs past the end, so a short record gives the part it has:
  // positions 3 to 5 of "ABCD" give "CD".
  return texto.substr(primeiro - 1, ultimo - primeiro + 1);
}

std::string FormataValor(std::string_view texto) {
  return FormataComDecimais(texto, 3, 2);
}

std::string FormataValorTresDecimais(std::string_view texto) {
  return FormataComDecimais(texto, 4, 3);
}

void CompletaDecimais(int n, std::string& texto) {
  // The comma is looked for first, so in "1.234,5" the dot is taken as a thousands mark and n = 2
  // gives "1.234,50". A dot used as the separator stays a dot, and surplus decimals are not cut.
  std::size_t separador = texto.find(',');
  if (separador == std::string::npos) separador = texto.find('.');
  if (separador == std::string::npos) {
    texto += ',';
    texto.append(Contagem(n), '0');
    return;
  }
  std::size_t decimais = texto.size() - separador - 1;
  if (decimais < Contagem(n)) texto.append(Contagem(n) - decimais, '0');
}

bool TextoParaInteiro(std::string_view texto, int32_t* valor) {
  std::string_view digitos = texto;
  bool negativo = false;
  if (!digitos.empty() && (digitos.front() == '+' || digitos.front() == '-')) {
    negativo = digitos.front() == '-';
    digitos.remove_prefix(1);
  }
  if (digitos.empty() || !EhNumerico(digitos)) return false;
  int64_t absoluto = 0;
  for (char c : digitos) {
    absoluto = absoluto * 10 + (c - '0');
    // Stopping here keeps a long run of digits from overflowing int64_t. The limit is one above
    // the int32_t maximum so that -2147483648 passes; the positive 2147483648 is refused after the
    // sign is applied.
    if (absoluto > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  int64_t resultado = negativo ? -absoluto : absoluto;
  if (resultado > std::numeric_limits<int32_t>::max()) return false;
  if (valor) *valor = static_cast<int32_t>(resultado);
  return true;
}

int32_t InteiroOuPadrao(std::string_view texto, int32_t padrao) {
  // Left uninitialised because it is read only when TextoParaInteiro returned true, and by then it
  // has been set.
  int32_t valor;
  return TextoParaInteiro(texto, &valor) ? valor : padrao;
}

bool DataValida(std::string_view texto, int& chave) {
  const std::string t = Apara(texto);
  // Fixing the length at 8 or 10 makes the indexes 2 and 5 valid and leaves two or four digits for
  // the year.
  if (t.size() != 10 && t.size() != 8) return false;
  if (t[2] != '/' || t[5] != '/') return false;
  const std::string_view v(t);
  if (!EhNumerico(v.substr(0, 2)) || !EhNumerico(v.substr(3, 2)) || !EhNumerico(v.substr(6))) {
    return false;
  }
  const int dia = InteiroOuPadrao(v.substr(0, 2), 0), mes = InteiroOuPadrao(v.substr(3, 2), 0);
  int ano = InteiroOuPadrao(v.substr(6), 0);
  if (t.size() == 8) ano += 2000;
  // February has 29 days here; the leap-year test below refuses the 29th in other years, so
  // "29/02/23" passes the table and fails there.
  static constexpr int kDias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes < 1 || mes > 12 || dia < 1 || dia > kDias[mes - 1]) return false;
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  if (mes == 2 && dia == 29 && !bissexto) return false;
  // Written only on success, so a refused text leaves the caller's chave as it was. "05/03/24"
  // gives 20240305, and such keys sort by date.
  chave = ano * 10000 + mes * 100 + dia;
  return true;
}

namespace {

// The lines of a text, counted with memchr: a large text is scanned at memory speed.
std::size_t ContaLinhas(std::string_view texto) {
  // Starts at 1 for a last line without a line end. For a text that does end in one the count is
  // one too high, which is harmless as a reserve size.
  std::size_t linhas = 1;
  const char* p = texto.data();
  const char* const fim = p + texto.size();
  while (const void* quebra = std::memchr(p, '\n', static_cast<std::size_t>(fim - p))) {
    ++linhas;
    p = static_cast<const char*>(quebra) + 1;
  }
  return linhas;
}

}  // namespace

std::vector<std::string_view> LinhasDoTexto(std::string_view texto) {
  std::vector<std::string_view> linhas;
  // Sized once: a large text's list grown step by step is copied and faulted in again and again.
  linhas.reserve(texto.empty() ? 0 : ContaLinhas(texto));
  while (!texto.empty()) {
    std::size_t fim = texto.find('\n');
    // Without a line feed fim is npos, and substr then takes all that is left as the last line.
    std::string_view linha = texto.substr(0, fim);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linhas.push_back(linha);
    if (fim == std::string_view::npos) break;
    texto.remove_prefix(fim + 1);
  }
  return linhas;
}

std::vector<std::string_view> LinhasPreenchidas(std::string_view texto) {
  std::vector<std::string_view> linhas = LinhasDoTexto(texto);
  // Runs after LinhasDoTexto has removed the CR, so a line holding just CR LF is dropped as well.
  // A line of blanks is kept.
  std::erase_if(linhas, [](std::string_view linha) { return linha.empty(); });
  return linhas;
}

}  // namespace sarvo
