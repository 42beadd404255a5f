/*
 * Builds the text of each classic printer command without sending it. Most builders follow one
 * path: every numeric argument is tested with Cabe against its field width, the first misfit
 * returns a ComandoClassico holding only a refusal, and otherwise the padded fields are joined
 * behind the command number. The tests come before the padding because a padded field no longer
 * shows that digits were lost. Builders that return a plain string have no way to refuse. The only
 * state is the constants, so calls may come in any order.
 */
#include "commands/ClassicoComandos.h"

#include "core/Biblioteca.h"
#include "platform/Cp1252.h"
#include "records/Texto.h"

namespace sarvo {
namespace {

constexpr int kLarguraValor = 15;
constexpr int kLarguraPreco = 11;
constexpr int kLarguraCodigo = 13;
constexpr int kLarguraIndiceAliquota = 2;
constexpr int kLarguraItem = 3;
constexpr int kLarguraReducao = 4;
constexpr int kLarguraDataCompleta = 8;  // ddmmyyyy, as callers may give it
constexpr int kLarguraForma = 2;
constexpr int kLarguraTamanhoMensagem = 3;
constexpr std::size_t kMaiorMensagem = 999;

// Whether the number's significant digits (leading zeros aside) fit the field.
bool Cabe(std::string_view numero, int largura) {
  // Punctuation and leading zeros don't count: "0001,50" has three significant digits and fits a
  // field of 3, while "1000" does not.
  return TiraZerosEsquerda(SomenteDigitos(numero)).size() <= static_cast<std::size_t>(largura);
}

// Leaves recusa empty, which is what Recusado() reads as success.
ComandoClassico Pronto(std::string texto) {
  return {std::move(texto), {}};
}

// Leaves texto empty, so a refused command carries nothing that could be sent by mistake. The name
// in campo becomes part of the message the caller sees.
ComandoClassico ValorInvalido(std::string_view campo) {
  return {{}, "Valor invalido: " + std::string(campo)};
}

// Tax field of a sale: F00, I00, N00, T00 for the rate 16, else "T" + the rate in two digits;
// empty when the rate does not fit them.
std::string CampoAliquota(std::string_view aliquota) {
  if (aliquota == "FF") return "F00";
  if (aliquota == "II") return "I00";
  if (aliquota == "NN") return "N00";
  int32_t valor = 0;
  // Must come before the width test: 16 fits two digits and would otherwise go out as "T16". A
  // rate of "7" falls through and gives "T07".
  if (TextoParaInteiro(aliquota, &valor) && valor == 16) return "T00";
  if (!Cabe(aliquota, kLarguraIndiceAliquota)) return {};
  return std::string("T").append(CompletaZeros(aliquota, kLarguraIndiceAliquota));
}

// Quantity and price mark: "-" on family 1; family 2 tells three price decimals ("H") from two.
char MarcaItem(uint8_t familia, int32_t decimais) {
  if (familia == FamiliaClassico640) return '-';
  return decimais == 3 ? 'H' : 'G';
}

// The second print line of a sale by measure, as the printer prints it under the description.
std::string LinhaMedida(std::string_view unidade) {
  std::string linha;
  // front() on an empty string is undefined, so an empty unit skips the label. A unit starting
  // with another letter also gets none, and its line begins at the parenthesis.
  if (!unidade.empty()) {
    switch (unidade.front()) {
      case 'K':
        linha = "Peso ";
        break;
      case 'L':
        linha = "Litro";
        break;
      case 'M':
        linha = "Metro";
        break;
      default:
        break;
    }
  }
  const std::string u(unidade);
  // With a label and a two-letter unit the line is exactly 38 characters, the width the sale gives
  // it: "KG" yields "Peso (KG) X Preco(R$/KG)" followed by nine blanks and "Valor".
  return linha + "(" + u + ") X Preco(R$/" + u + ")         Valor";
}

// ddmmyy, or ddmmyyyy cut to ddmmyy; the caller has checked it fits 8 digits.
std::string DataSeisDigitos(std::string_view data) {
  if (SomenteDigitos(data).size() <= 6) return CompletaZeros(data, 6);
  // Padding to eight first restores a lost leading zero, so the cut positions hold: "1022024"
  // becomes "01022024", then "0102" + "24".
  const std::string completa = CompletaZeros(data, kLarguraDataCompleta);
  return completa.substr(0, 4) + completa.substr(6, 2);
}

}  // namespace

std::string ComandoLinhaTextoClassico(uint8_t familia, std::string_view texto) {
  return "260" + CompletaEspacos(texto, familia == FamiliaClassico650 ? 48 : 40);
}

std::string ComandoAbreCupomClassico(uint8_t familia, std::string_view consumidor) {
  if (familia == FamiliaClassico650) return "10" + CompletaEspacos(consumidor, 28);
  return "10";
}

int LarguraQuantidadeClassico(uint8_t familia) {
  return familia == FamiliaClassico650 ? 7 : 6;
}

ComandoClassico ComandoVendeItemClassico(uint8_t familia, const ItemClassico& item) {
  const int largura = LarguraQuantidadeClassico(familia);
  // Counts every digit instead of using Cabe, so "0001000" (seven digits) is refused at width 6
  // and accepted at width 7.
  if (SomenteDigitos(item.quantidade).size() > static_cast<std::size_t>(largura))
    return {{}, std::string(kRecusaQuantidadeClassico)};
  if (!Cabe(item.precoUnitario, kLarguraPreco)) return ValorInvalido("PrecoUnitario");
  const std::string aliquota = CampoAliquota(item.aliquota);
  // An empty field is CampoAliquota's only sign of a misfit. Passing it on would shift all later
  // fields three places to the left.
  if (aliquota.empty()) return ValorInvalido("Aliquota");
  if (!Cabe(item.desconto, kLarguraValor)) return ValorInvalido("Desconto");
  if (!Cabe(item.codigo, kLarguraCodigo)) return ValorInvalido("Codigo");

  // Field order and widths are the format itself. With a 6-digit quantity the part up to the code
  // takes 54 characters, so the whole text is 75 for a unit sale and 131 for a sale by measure; a
  // 7-digit quantity adds one.
  std::string texto = "11";
  texto += MarcaItem(familia, item.decimais);
  texto += CompletaZeros(item.quantidade, largura);
  texto += CompletaZeros(item.precoUnitario, kLarguraPreco);
  texto += aliquota;
  texto += "&";
  texto += CompletaZeros(item.desconto, kLarguraValor);
  texto += CompletaEspacos(item.unidade, 2);
  texto += CompletaZeros(item.codigo, kLarguraCodigo);
  // The comparison ignores case, so "un" is also a unit sale. The digit that follows tells the two
  // layouts apart: "0" has a 20-column description, "2" has 38 columns plus the measure line.
  if (platform::UpperCp1252(item.unidade) == "UN") {
    texto += "0";
    texto += CompletaEspacos(item.descricao, 20);
  } else {
    texto += "2";
    texto += CompletaEspacos(item.descricao, 38);
    texto += CompletaEspacos(LinhaMedida(item.unidade), 38);
  }
  return Pronto(std::move(texto));
}

ComandoClassico ComandoCancelaItemClassico(std::string_view item) {
  if (!Cabe(item, kLarguraItem)) return ValorInvalido("Item");
  return Pronto("12" + CompletaZeros(item, kLarguraItem));
}

ComandoClassico ComandoLeituraMFDatasClassico(std::string_view inicio, std::string_view fim) {
  if (!Cabe(inicio, kLarguraDataCompleta)) return ValorInvalido("DataInicial");
  if (!Cabe(fim, kLarguraDataCompleta)) return ValorInvalido("DataFinal");
  return Pronto("17" + DataSeisDigitos(inicio) + DataSeisDigitos(fim));
}

ComandoClassico ComandoLeituraMFReducoesClassico(std::string_view inicio, std::string_view fim) {
  if (!Cabe(inicio, kLarguraReducao)) return ValorInvalido("ReducaoInicial");
  if (!Cabe(fim, kLarguraReducao)) return ValorInvalido("ReducaoFinal");
  return Pronto("18" + CompletaZeros(inicio, kLarguraReducao) +
                CompletaZeros(fim, kLarguraReducao));
}

ComandoClassico ComandoIniciaFechamentoClassico(std::string_view flag, std::string_view valor) {
  if (!Cabe(valor, kLarguraValor)) return ValorInvalido("ValorAcrescimoDesconto");
  return Pronto((flag == "A" ? "06@&" : "06&") + CompletaZeros(valor, kLarguraValor));
}

ComandoClassico ComandoFormaPagamentoClassico(std::string_view meio, std::string_view valor,
                                              int32_t dinheiro) {
  int32_t numero = 0;
  // Summed in 64 bits so that a means near the int32_t limit cannot overflow before the range
  // test. Means "3" with dinheiro 2 gives 4, sent as "04".
  const int64_t forma = TextoParaInteiro(meio, &numero) ? int64_t{numero} + dinheiro - 1 : dinheiro;
  // A negative number would lose its sign in the digits-only field.
  if (forma < 0 || forma > 99) return ValorInvalido("FormaPagamento");
  if (!Cabe(valor, kLarguraValor)) return ValorInvalido("ValorFormaPagamento");
  return Pronto("07" + CompletaZeros(std::to_string(forma), kLarguraForma) +
                CompletaZeros(valor, kLarguraValor) + "1");
}

ComandoClassico ComandoPagamentoFechamentoClassico(std::string_view meio) {
  if (!Cabe(meio, kLarguraForma)) return ValorInvalido("FormaPagamento");
  return Pronto("07" + CompletaZeros(meio, kLarguraForma) + std::string(kLarguraValor, '0') + "0");
}

ComandoClassico ComandoFechaCupomClassico(std::string_view mensagem) {
  // A 1000-byte message would need a fourth length digit. The length counts bytes and the message
  // follows unpadded, so the two must agree: 12 bytes go out as "08S012" + the message.
  if (mensagem.size() > kMaiorMensagem) return {{}, "Tamanho invalido: Mensagem"};
  return Pronto("08S" + CompletaZeros(std::to_string(mensagem.size()), kLarguraTamanhoMensagem) +
                std::string(mensagem));
}

ComandoClassico ComandoValorNaoFiscalClassico(std::string_view meio, std::string_view valor) {
  if (!Cabe(meio, kLarguraForma)) return ValorInvalido("FormaPagamento");
  if (!Cabe(valor, kLarguraValor)) return ValorInvalido("Valor");
  return Pronto("23" + CompletaZeros(meio, kLarguraForma) + CompletaZeros(valor, kLarguraValor) +
                "%0000");
}

// Nothing is refused here, so the caller must pass a register from 0 to 99; 7 gives "34M07".
std::string ComandoLeRegistradorClassico(int registrador) {
  return "34M" + CompletaZeros(std::to_string(registrador), 2);
}

}  // namespace sarvo
