// Command texts of the classic set: each builder call against the exact text the printer expects.
#include "commands/ClassicoComandos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Biblioteca.h"

namespace sarvo {
namespace {

// Blank padding is written as a count, so the widths of the fixed fields can be checked in the
// expected texts.
std::string Brancos(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The text of a command expected to be built.
std::string Texto(const ComandoClassico& comando) {
  // This check does not stop the test. A refused command returns its empty text, and the
  // comparison at the end of the table then fails as well and names the case.
  EXPECT_EQ(comando.recusa, "");
  return comando.texto;
}

// Goes through Texto, so it is meant for sales that must be accepted. Refused sales call
// ComandoVendeItemClassico directly.
std::string Venda(uint8_t familia, ItemClassico item) {
  return Texto(ComandoVendeItemClassico(familia, item));
}

// The item is filled by position: code, description, tax rate, unit, quantity, number of price
// decimals or quantity decimals as the family uses them, unit price and discount. Nearly all are
// strings, so two swapped values would compile and show only in the built text.
ItemClassico Leite(std::string unidade, std::string quantidade = "1000") {
  return {"7891", "LEITE", "01", std::move(unidade), std::move(quantidade), 2, "150", ""};
}

// The command is already built when the table is filled, so every builder runs before the first
// comparison.
struct CasoComando {
  const char* chamada;
  std::string montado;
  std::string esperado;
};

// A sale is a row of fixed fields. For family 640 and unit UN they are 11-, six digits of
// quantity, eleven of price, the tax rate, &, fifteen of discount, two characters of unit,
// thirteen of code, a digit and the description filled to 20. Family 650 has seven digits of
// quantity after a letter, G for two decimals and H for three. Losing one blank or zero would
// shift every field after it.
TEST(ComandosClassico, MontamOTextoExatoDeCadaComando) {
  // Fills the fifteen-digit amount field when there is no discount or value.
  const std::string zeros15(15, '0');
  // Units other than UN, in either case, change the digit before the description to 2 and fill the
  // description to 38 characters, followed by a heading of 38 more. KG gives 24 + 9 + 5 and M
  // gives 22 + 9 + 5 + 2. A numbered payment is offset by the position of DINHEIRO: 3 with 5 gives
  // 3 + 5 - 1 = 07, and 95 with 5 gives 99. A name takes the position of DINHEIRO itself. Tax
  // rates up to 15 keep their number, and 16 is sent as T00.
  const std::vector<CasoComando> casos = {
      {"LinhaTexto 640", ComandoLinhaTextoClassico(FamiliaClassico640, "OLA"),
       "260OLA" + Brancos(37)},
      {"LinhaTexto 650", ComandoLinhaTextoClassico(FamiliaClassico650, "OLA"),
       "260OLA" + Brancos(45)},
      {"LinhaTexto longa corta",
       ComandoLinhaTextoClassico(FamiliaClassico640, std::string(50, 'x')),
       "260" + std::string(40, 'x')},
      {"AbreCupom 640 sem consumidor", ComandoAbreCupomClassico(FamiliaClassico640, "123"), "10"},
      {"AbreCupom 650 com consumidor", ComandoAbreCupomClassico(FamiliaClassico650, "123"),
       "10123" + Brancos(25)},
      {"VendeItem 640 UN", Venda(FamiliaClassico640, Leite("UN")),
       "11-001000"
       "00000000150"
       "T01&" +
           zeros15 +
           "UN"
           "0000000007891"
           "0"
           "LEITE" +
           Brancos(15)},
      {"VendeItem 640 un minusculo", Venda(FamiliaClassico640, Leite("un")),
       "11-001000"
       "00000000150"
       "T01&" +
           zeros15 +
           "un"
           "0000000007891"
           "0"
           "LEITE" +
           Brancos(15)},
      {"VendeItem 640 KG", Venda(FamiliaClassico640, Leite("KG")),
       "11-001000"
       "00000000150"
       "T01&" +
           zeros15 +
           "KG"
           "0000000007891"
           "2"
           "LEITE" +
           Brancos(33) + "Peso (KG) X Preco(R$/KG)" + Brancos(9) + "Valor"},
      {"VendeItem 640 LT", Venda(FamiliaClassico640, Leite("LT")),
       "11-001000"
       "00000000150"
       "T01&" +
           zeros15 +
           "LT"
           "0000000007891"
           "2"
           "LEITE" +
           Brancos(33) + "Litro(LT) X Preco(R$/LT)" + Brancos(9) + "Valor"},
      {"VendeItem 640 M", Venda(FamiliaClassico640, Leite("M")),
       "11-001000"
       "00000000150"
       "T01&" +
           zeros15 +
           "M "
           "0000000007891"
           "2"
           "LEITE" +
           Brancos(33) + "Metro(M) X Preco(R$/M)" + Brancos(9) + "Valor" + Brancos(2)},
      {"VendeItem 640 CX sem palavra", Venda(FamiliaClassico640, Leite("CX")),
       "11-001000"
       "00000000150"
       "T01&" +
           zeros15 +
           "CX"
           "0000000007891"
           "2"
           "LEITE" +
           Brancos(33) + "(CX) X Preco(R$/CX)" + Brancos(9) + "Valor" + Brancos(5)},
      {"VendeItem 650 sete digitos e tres decimais",
       Venda(FamiliaClassico650, {"1", "PAO", "FF", "UN", "1234567", 3, "12345", "250"}),
       "11H1234567"
       "00000012345"
       "F00&000000000000250"
       "UN"
       "0000000000001"
       "0"
       "PAO" +
           Brancos(17)},
      {"VendeItem 650 duas decimais",
       Venda(FamiliaClassico650, {"1", "PAO", "II", "UN", "2", 2, "1", ""}),
       "11G0000002"
       "00000000001"
       "I00&" +
           zeros15 +
           "UN"
           "0000000000001"
           "0"
           "PAO" +
           Brancos(17)},
      {"VendeItem NN", Venda(FamiliaClassico640, {"1", "X", "NN", "UN", "1", 2, "1", ""}),
       "11-000001"
       "00000000001"
       "N00&" +
           zeros15 +
           "UN"
           "0000000000001"
           "0"
           "X" +
           Brancos(19)},
      {"VendeItem aliquota 16 isenta de indice",
       Venda(FamiliaClassico640, {"1", "X", "16", "UN", "1", 2, "1", ""}),
       "11-000001"
       "00000000001"
       "T00&" +
           zeros15 +
           "UN"
           "0000000000001"
           "0"
           "X" +
           Brancos(19)},
      {"VendeItem aliquota 5", Venda(FamiliaClassico640, {"1", "X", "5", "UN", "1", 2, "1", ""}),
       "11-000001"
       "00000000001"
       "T05&" +
           zeros15 +
           "UN"
           "0000000000001"
           "0"
           "X" +
           Brancos(19)},
      {"CancelaItem", Texto(ComandoCancelaItemClassico("7")), "12007"},
      {"LeituraMF datas ddmmyy", Texto(ComandoLeituraMFDatasClassico("010224", "310124")),
       "17010224310124"},
      {"LeituraMF datas ddmmyyyy", Texto(ComandoLeituraMFDatasClassico("01022024", "1032024")),
       "17010224010324"},
      {"LeituraMF reducoes", Texto(ComandoLeituraMFReducoesClassico("1", "25")), "1800010025"},
      {"IniciaFechamento acrescimo", Texto(ComandoIniciaFechamentoClassico("A", "150")),
       "06@&000000000000150"},
      {"IniciaFechamento desconto", Texto(ComandoIniciaFechamentoClassico("D", "150")),
       "06&000000000000150"},
      {"IniciaFechamento a minusculo e desconto", Texto(ComandoIniciaFechamentoClassico("a", "1")),
       "06&000000000000001"},
      {"FormaPagamento 3 com DINHEIRO 1", Texto(ComandoFormaPagamentoClassico("3", "1000", 1)),
       "0703000000000001000"
       "1"},
      {"FormaPagamento 3 com DINHEIRO 5", Texto(ComandoFormaPagamentoClassico("3", "1000", 5)),
       "0707000000000001000"
       "1"},
      {"FormaPagamento por nome usa DINHEIRO",
       Texto(ComandoFormaPagamentoClassico("Cartao", "5", 4)),
       "0704000000000000005"
       "1"},
      {"PagamentoFechamento", Texto(ComandoPagamentoFechamentoClassico("2")),
       "0702" + zeros15 + "0"},
      {"FechaCupom com mensagem", Texto(ComandoFechaCupomClassico("Obrigado")), "08S008Obrigado"},
      {"FechaCupom sem mensagem", Texto(ComandoFechaCupomClassico("")), "08S000"},
      {"Suprimento", Texto(ComandoValorNaoFiscalClassico("3", "2500")), "2303000000000002500%0000"},
      // Leading zeros are not significant: a number that fits once they go is sent.
      {"VendeItem zeros a esquerda nao contam",
       Venda(FamiliaClassico640, {"000000000000001", "X", "001", "UN", "1", 2, "000000000000150",
                                  "0000000000000000025"}),
       "11-000001"
       "00000000150"
       "T01&000000000000025"
       "UN"
       "0000000000001"
       "0"
       "X" +
           Brancos(19)},
      {"VendeItem campos no limite",
       Venda(FamiliaClassico640,
             {"1234567890123", "X", "15", "UN", "1", 2, "12345678901", "123456789012345"}),
       "11-000001"
       "12345678901"
       "T15&123456789012345"
       "UN"
       "1234567890123"
       "0"
       "X" +
           Brancos(19)},
      {"CancelaItem no limite", Texto(ComandoCancelaItemClassico("0999")), "12999"},
      {"LeituraMF reducoes no limite", Texto(ComandoLeituraMFReducoesClassico("09999", "9999")),
       "1899999999"},
      {"LeituraMF data com zeros a esquerda",
       Texto(ComandoLeituraMFDatasClassico("0001022024", "290224")), "17010224290224"},
      {"FormaPagamento 99", Texto(ComandoFormaPagamentoClassico("95", "1", 5)),
       "0799000000000000001"
       "1"},
      // An amount of 15 digits fills its field and is sent whole.
      {"IniciaFechamento valor no limite",
       Texto(ComandoIniciaFechamentoClassico("A", "123456789012345")), "06@&123456789012345"},
      {"FormaPagamento valor no limite",
       Texto(ComandoFormaPagamentoClassico("1", "123456789012345", 1)),
       "0701123456789012345"
       "1"},
      {"ValorNaoFiscal valor no limite",
       Texto(ComandoValorNaoFiscalClassico("3", "123456789012345")), "2303123456789012345%0000"},
      {"FechaCupom mensagem de 999", Texto(ComandoFechaCupomClassico(std::string(999, 'm'))),
       "08S999" + std::string(999, 'm')},
      {"LeRegistrador", ComandoLeRegistradorClassico(41), "34M41"},
      {"AcionaGaveta", std::string(kClassicoAcionaGaveta), std::string("240") + '\x14' + "P"},
      {"Autentica", std::string(kClassicoAutentica), "03" + Brancos(5)},
  };
  // The case name is added to the message because all comparisons fail on this same line.
  for (const CasoComando& caso : casos) EXPECT_EQ(caso.montado, caso.esperado) << caso.chamada;
}

// The quantity field holds six digits in family 640 and seven in 650, so 1234567 is refused by the
// first and accepted by the second, and eight digits are refused by 650 too.
TEST(ComandosClassico, QuantidadeMaiorQueAFamiliaCarregaNaoMontaVenda) {
  // The accented letter is the single byte \xE1, so the comparison would fail if the message were
  // turned into UTF-8.
  const std::string recusa = "Quantidade inv\xE1lida";
  const ComandoClassico longa640 =
      ComandoVendeItemClassico(FamiliaClassico640, Leite("UN", "1234567"));
  EXPECT_EQ(longa640.recusa, recusa);
  // A refused command carries a reason and no text, so there is nothing that could be sent by
  // mistake.
  EXPECT_EQ(longa640.texto, "");
  EXPECT_EQ(ComandoVendeItemClassico(FamiliaClassico650, Leite("UN", "1234567")).recusa, "");
  EXPECT_EQ(ComandoVendeItemClassico(FamiliaClassico650, Leite("UN", "12345678")).recusa, recusa);
  // Leading zeros count for the quantity, unlike the other numbers.
  EXPECT_EQ(ComandoVendeItemClassico(FamiliaClassico640, Leite("UN", "0000001")).recusa, recusa);
  // Separators are not digits: 12.345,6 is six digits.
  EXPECT_EQ(ComandoVendeItemClassico(FamiliaClassico640, Leite("UN", "12.345,6")).recusa, "");
}

// Keeps the whole ComandoClassico, where CasoComando keeps the text alone, because both the reason
// and the missing text are checked.
struct CasoRecusa {
  const char* chamada;
  ComandoClassico montado;
  std::string recusa;
};

// Keeping the rightmost digits would send another amount, item or reduction than asked for.
TEST(ComandosClassico, NumeroQueNaoCabeNoCampoEhRecusadoSemTexto) {
  // Put after a 1 it makes a sixteen-digit number, one digit more than the amount fields hold. Cut
  // to its last fifteen digits it would still look like a valid amount.
  const std::string quinze(15, '9');
  const std::vector<CasoRecusa> casos = {
      {"VendeItem preco 12 digitos",
       ComandoVendeItemClassico(FamiliaClassico640,
                                {"1", "X", "01", "UN", "1", 2, "123456789012", ""}),
       "Valor invalido: PrecoUnitario"},
      {"VendeItem preco com separadores",
       ComandoVendeItemClassico(FamiliaClassico640,
                                {"1", "X", "01", "UN", "1", 2, "1.234.567.890,12", ""}),
       "Valor invalido: PrecoUnitario"},
      {"VendeItem aliquota 3 digitos",
       ComandoVendeItemClassico(FamiliaClassico640, {"1", "X", "101", "UN", "1", 2, "1", ""}),
       "Valor invalido: Aliquota"},
      {"VendeItem desconto 16 digitos",
       ComandoVendeItemClassico(FamiliaClassico650,
                                {"1", "X", "01", "UN", "1", 2, "1", "1" + quinze}),
       "Valor invalido: Desconto"},
      {"VendeItem codigo 14 digitos",
       ComandoVendeItemClassico(FamiliaClassico640,
                                {"17891234567890", "X", "01", "KG", "1", 2, "1", ""}),
       "Valor invalido: Codigo"},
      {"CancelaItem 1000", ComandoCancelaItemClassico("1000"), "Valor invalido: Item"},
      {"LeituraMF data inicial 9 digitos", ComandoLeituraMFDatasClassico("101022024", "290224"),
       "Valor invalido: DataInicial"},
      {"LeituraMF data final 9 digitos", ComandoLeituraMFDatasClassico("010224", "129022024"),
       "Valor invalido: DataFinal"},
      {"LeituraMF reducao inicial 10000", ComandoLeituraMFReducoesClassico("10000", "1"),
       "Valor invalido: ReducaoInicial"},
      {"LeituraMF reducao final 12345", ComandoLeituraMFReducoesClassico("1", "12345"),
       "Valor invalido: ReducaoFinal"},
      {"IniciaFechamento 16 digitos", ComandoIniciaFechamentoClassico("A", "1" + quinze),
       "Valor invalido: ValorAcrescimoDesconto"},
      {"FormaPagamento valor 16 digitos", ComandoFormaPagamentoClassico("1", "1" + quinze, 1),
       "Valor invalido: ValorFormaPagamento"},
      {"FormaPagamento numero 100", ComandoFormaPagamentoClassico("96", "1", 5),
       "Valor invalido: FormaPagamento"},
      {"FormaPagamento DINHEIRO 100 por nome", ComandoFormaPagamentoClassico("Pix", "1", 100),
       "Valor invalido: FormaPagamento"},
      {"FormaPagamento numero negativo", ComandoFormaPagamentoClassico("-4", "1", 1),
       "Valor invalido: FormaPagamento"},
      {"PagamentoFechamento meio 3 digitos", ComandoPagamentoFechamentoClassico("123"),
       "Valor invalido: FormaPagamento"},
      {"FechaCupom mensagem de 1000", ComandoFechaCupomClassico(std::string(1000, 'm')),
       "Tamanho invalido: Mensagem"},
      {"ValorNaoFiscal meio 3 digitos", ComandoValorNaoFiscalClassico("100", "1"),
       "Valor invalido: FormaPagamento"},
      {"ValorNaoFiscal valor 16 digitos", ComandoValorNaoFiscalClassico("1", "1" + quinze),
       "Valor invalido: Valor"},
  };
  for (const CasoRecusa& caso : casos) {
    // The reason names the offending parameter, so a refusal caused by another field of the same
    // command would not pass.
    EXPECT_EQ(caso.montado.recusa, caso.recusa) << caso.chamada;
    EXPECT_EQ(caso.montado.texto, "") << caso.chamada;
  }
}

}  // namespace
}  // namespace sarvo
