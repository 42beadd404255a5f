// Command texts of the classic set: each builder call against the exact text the printer expects.
#include "commands/ClassicoComandos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Biblioteca.h"

namespace sarvo {
namespace {

std::string Brancos(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string Venda(uint8_t familia, ItemClassico item) {
  std::string comando = "nao montado";
  EXPECT_TRUE(ComandoVendeItemClassico(familia, item, &comando));
  return comando;
}

ItemClassico Leite(std::string unidade, std::string quantidade = "1000") {
  return {"7891", "LEITE", "01", std::move(unidade), std::move(quantidade), 2, "150", ""};
}

struct CasoComando {
  const char* chamada;
  std::string montado;
  std::string esperado;
};

TEST(ComandosClassico, MontamOTextoExatoDeCadaComando) {
  const std::string zeros15(15, '0');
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
      {"CancelaItem", ComandoCancelaItemClassico("7"), "12007"},
      {"LeituraMF datas ddmmyy", ComandoLeituraMFDatasClassico("010224", "310124"),
       "17010224310124"},
      {"LeituraMF datas ddmmyyyy", ComandoLeituraMFDatasClassico("01022024", "1032024"),
       "17010224010324"},
      {"LeituraMF reducoes", ComandoLeituraMFReducoesClassico("1", "25"), "1800010025"},
      {"IniciaFechamento acrescimo", ComandoIniciaFechamentoClassico("A", "150"),
       "06@&000000000000150"},
      {"IniciaFechamento desconto", ComandoIniciaFechamentoClassico("D", "150"),
       "06&000000000000150"},
      {"IniciaFechamento a minusculo e desconto", ComandoIniciaFechamentoClassico("a", "1"),
       "06&000000000000001"},
      {"FormaPagamento 3 com DINHEIRO 1", ComandoFormaPagamentoClassico("3", "1000", 1),
       "0703000000000001000"
       "1"},
      {"FormaPagamento 3 com DINHEIRO 5", ComandoFormaPagamentoClassico("3", "1000", 5),
       "0707000000000001000"
       "1"},
      {"FormaPagamento por nome usa DINHEIRO", ComandoFormaPagamentoClassico("Cartao", "5", 4),
       "0704000000000000005"
       "1"},
      {"PagamentoFechamento", ComandoPagamentoFechamentoClassico("2"), "0702" + zeros15 + "0"},
      {"FechaCupom com mensagem", ComandoFechaCupomClassico("Obrigado"), "08S008Obrigado"},
      {"FechaCupom sem mensagem", ComandoFechaCupomClassico(""), "08S000"},
      {"Suprimento", ComandoValorNaoFiscalClassico("3", "2500"), "2303000000000002500%0000"},
      {"LeRegistrador", ComandoLeRegistradorClassico(41), "34M41"},
      {"AcionaGaveta", std::string(kClassicoAcionaGaveta), std::string("240") + '\x14' + "P"},
      {"Autentica", std::string(kClassicoAutentica), "03" + Brancos(5)},
  };
  for (const CasoComando& caso : casos) EXPECT_EQ(caso.montado, caso.esperado) << caso.chamada;
}

TEST(ComandosClassico, QuantidadeMaiorQueAFamiliaCarregaNaoMontaVenda) {
  std::string comando = "intocado";
  EXPECT_FALSE(ComandoVendeItemClassico(FamiliaClassico640, Leite("UN", "1234567"), &comando));
  EXPECT_EQ(comando, "intocado");
  EXPECT_TRUE(ComandoVendeItemClassico(FamiliaClassico650, Leite("UN", "1234567"), &comando));
  EXPECT_FALSE(ComandoVendeItemClassico(FamiliaClassico650, Leite("UN", "12345678"), &comando));
  // Separators are not digits: 1,500 is four digits.
  EXPECT_TRUE(ComandoVendeItemClassico(FamiliaClassico640, Leite("UN", "12.345,6"), &comando));
}

}  // namespace
}  // namespace sarvo
