/*
 * Builds the keyed lines of SINT.TXT as strings and writes no file itself. Each line is a
 * 12-character key ("02" or "04", the date, a two-digit order) followed by the 126-character
 * record. Sorting on the key puts a day's 60M, 60A and 60I lines in that order, and the 75 lines
 * after the 60 lines of every date. The functions that take the conversion read its images at the
 * moment of the call, so these must already hold the record wanted.
 */
#include "files/SintegraRFD.h"

#include "files/ArmazemRFD.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

std::string Z(std::string_view valor, int n) {
  return CompletaZeros(valor, n);
}
// A text field holds no control byte: a CR or NUL from the source would break the fixed-width
// record.
std::string Brancos(std::size_t n) {
  return std::string(n, ' ');
}

// F1, I1 and N1 give the letter and three blanks; FS1, IS1, NS1 and any name with "S" third
// give "ISS "; empty when neither applies.
std::string SituacaoComum(std::string_view totalizador) {
  if (totalizador == "F1" || totalizador == "I1" || totalizador == "N1") {
    return std::string(1, totalizador[0]) + "   ";
  }
  if (totalizador == "FS1" || totalizador == "IS1" || totalizador == "NS1" ||
      (totalizador.size() >= 3 && totalizador[2] == 'S')) {
    return "ISS ";
  }
  return {};
}

// Characters 4 to 7 hold the rate in a name such as "01T1800". The size test matters because
// substr throws when it starts past the end of a short name.
std::string Caracteres4a7(std::string_view texto) {
  return texto.size() > 3 ? std::string(texto.substr(3, 4)) : std::string();
}

}  // namespace

std::string ArquivoSintegraRFD() {
  return PastaRFDTemp() + "SINT.TXT";
}

// Cancellations and discounts are settled here rather than in SituacaoComum, so the item version
// does not map them to "CANC" or "DESC".
std::string SituacaoTributaria(std::string_view totalizador) {
  if (totalizador == "Can-T" || totalizador == "Can-S") return "CANC";
  if (totalizador == "DT" || totalizador == "DS") return "DESC";
  std::string comum = SituacaoComum(totalizador);
  return comum.empty() ? CampoTexto(Caracteres4a7(totalizador), 4) : comum;
}

std::string SituacaoTributariaItem(std::string_view totalizador) {
  std::string comum = SituacaoComum(totalizador);
  return comum.empty() ? Z(Caracteres4a7(totalizador), 4) : comum;
}

std::string Linha60M(const ConversaoRFD& c) {
  return Linha60M(c, c.imagens.e02.gt);
}

// The fields take 89 characters, so the 37 blanks bring the record to 126. A change to one width
// must be balanced in the blanks.
std::string Linha60M(const ConversaoRFD& c, std::string_view grandeTotal) {
  const RegistroE12& z = c.imagens.e12;
  const std::string data = Z(z.dataMovimento, 8);
  return "02" + data + "02" + "60M" + data + CampoTexto(z.serie, 20) +
         Z(c.imagens.e01.numeroECF, 3) + "2D" + Z(z.primeiroCOO, 6) + Z(z.coo, 6) + Z(z.crz, 6) +
         Z(z.cro, 3) + Z(z.vendaBruta, 16) + Z(grandeTotal, 16) + Brancos(37);
}

std::string Linha60A(const ConversaoRFD& c) {
  const RegistroE12& z = c.imagens.e12;
  return Linha60A(z.dataMovimento, z.serie, SituacaoTributaria(c.imagens.e13.totalizador),
                  c.imagens.e13.valor);
}

std::string Linha60A(std::string_view data, std::string_view serie, std::string_view situacao,
                     std::string_view valor) {
  const std::string dia = Z(data, 8);
  return "02" + dia + "03" + "60A" + dia + CampoTexto(serie, 20) + CampoTexto(situacao, 4) +
         Z(valor, 12) + Brancos(79);
}

// Anything but a single digit in decimais leaves the value as it is. For alvo 3, 1500 with "2"
// becomes 15000; for alvo 2, 12345 with "3" becomes (12345 + 5) / 10 = 1235.
int64_t AjustaDecimais(int64_t valor, std::string_view decimais, int alvo) {
  if (decimais.size() != 1 || decimais[0] < '0' || decimais[0] > '9') return valor;
  for (int d = decimais[0] - '0'; d < alvo; ++d) valor *= 10;
  for (int d = decimais[0] - '0'; d > alvo; --d) valor = (valor + 5) / 10;
  return valor;
}

std::string Linha60I(const ConversaoRFD& c, std::string_view data, std::string_view situacao,
                     int64_t icms) {
  const RegistroE15& item = c.imagens.e15;
  const std::string dia = Z(data, 8);
  const int64_t quantidade =
      AjustaDecimais(InteiroDosDigitos(item.quantidade), item.decimaisQuantidade, 3);
  const int64_t unitario =
      AjustaDecimais(InteiroDosDigitos(item.valorUnitario), item.decimaisValor, 2);
  return "02" + dia + "06" + "60I" + dia + CampoTexto(item.serie, 20) + "2D" + Z(item.coo, 6) +
         Z(item.item, 3) + CampoTexto(item.codigoProduto, 14) + Z(std::to_string(quantidade), 13) +
         Z(std::to_string(unitario), 13) + Z(item.liquido, 12) + CampoTexto(situacao, 4) +
         Z(std::to_string(icms), 12) + Brancos(16);
}

// The date fills both the start and the end of the product's validity period, so each line covers
// one day.
std::string Linha75(const ConversaoRFD& c, std::string_view data) {
  const RegistroE15& item = c.imagens.e15;
  const std::string dia = Z(data, 8);
  return "04" + dia + "07" + "75" + dia + dia + CampoTexto(item.codigoProduto, 14) + Brancos(8) +
         CampoTexto(item.descricao, 53) + CampoTexto(item.unidade, 6) + "00000" +
         Z(SituacaoTributariaItem(item.totalizador), 4) + "00000" + std::string(13, '0');
}

}  // namespace sarvo
