/*
 * Pins down the helpers for fixed-width text: padding and cutting, positions counted from 1,
 * amounts and dates, whole numbers, words and lines. Helpers whose result is just a string go
 * through tables of Caso, run row by row in ConfereTabela. Those with an output parameter or
 * another result type are checked directly in their own tests.
 */
#include "records/Texto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sarvo {
namespace {

// One row of a table. The call is held as a function, so building the table computes nothing and a
// failure can name its row.
struct Caso {
  const char* descricao;
  std::function<std::string()> calcula;
  std::string esperado;
};

void ConfereTabela(const std::vector<Caso>& casos) {
  for (const Caso& caso : casos) EXPECT_EQ(caso.calcula(), caso.esperado) << caso.descricao;
}

// AnexaZeros appends to what the text holds already.
std::string Anexado(int64_t valor, int n) {
  // The bracket stands for text already in the buffer. If AnexaZeros lost it, the message returned
  // below would differ from the digits the row expects.
  std::string texto = "[";
  AnexaZeros(texto, valor, n);
  // Both ways of padding must agree: for -42 in width 5, to_string gives "-42", CompletaZeros
  // keeps the digits 42 and both end as 00042.
  EXPECT_EQ(texto.substr(1), CompletaZeros(std::to_string(valor), n)) << valor;
  return texto.front() == '[' ? texto.substr(1) : "text before it lost: " + texto;
}

TEST(Texto, CompletaECorta) {
  ConfereTabela({
      {"only the digits, rightmost n", [] { return CompletaZeros("12.345,67", 6); }, "234567"},
      {"empty text gives zeros", [] { return CompletaZeros("", 4); }, "0000"},
      {"zeros on the left", [] { return CompletaZeros("R$ 12", 4); }, "0012"},
      {"zero width", [] { return CompletaZeros("12", 0); }, ""},
      {"number zero-padded", [] { return Anexado(7, 4); }, "0007"},
      {"number's rightmost n digits", [] { return Anexado(123456, 3); }, "456"},
      {"number exactly n digits", [] { return Anexado(123, 3); }, "123"},
      {"sign left out", [] { return Anexado(-42, 5); }, "00042"},
      {"the least number's digits", [] { return Anexado(INT64_MIN, 20); }, "09223372036854775808"},
      {"number in zero width", [] { return Anexado(5, 0); }, ""},
      {"a number to width", [] { return CompletaZeros(7, 2); }, "07"},
      {"a number's last digits", [] { return CompletaZeros(2024, 2); }, "24"},
      {"first n characters", [] { return CompletaEspacos("ABCDEF", 3); }, "ABC"},
      {"blanks on the right", [] { return CompletaEspacos("AB", 4); }, "AB  "},
      {"text field: control bytes blank, padded",
       [] {
         // The literal is split because a hex escape takes in every hex digit that follows, and B
         // is one.
         return CampoTexto(
             "A\x01"
             "B",
             4);
       },
       "A B "},
      {"text field cut to width", [] { return CampoTexto("ABC\nDEF", 4); }, "ABC "},
      {"all zeros gone", [] { return TiraZerosEsquerda("000"); }, ""},
      {"inner zeros stay", [] { return TiraZerosEsquerda("00102"); }, "102"},
      {"blanks at the end gone", [] { return std::string(SemBrancosFinais(" A B  ")); }, " A B"},
      {"only blanks", [] { return std::string(SemBrancosFinais("   ")); }, ""},
      {"last n", [] { return UltimosCaracteres("ABCDE", 2); }, "DE"},
      {"shorter text whole", [] { return UltimosCaracteres("ABC", 5); }, "ABC"},
      {"character at position", [] { return CaracterNaPosicao("ABC", 3); }, "C"},
      {"past the end", [] { return CaracterNaPosicao("ABC", 4); }, ""},
      {"digits kept in order",
       [] {
         // Split so that the 4 does not join the escape. The byte E7 lies outside ASCII and must
         // not count as a digit.
         return SomenteDigitos(
             "a1-2 b3\xE7"
             "4");
       },
       "1234"},
      {"the first digits up to the limit", [] { return Digitos("a1-2 b3", 2); }, "12"},
      {"fewer digits than the limit", [] { return Digitos("1x2", 5); }, "12"},
      {"justified to width", [] { return JustificaTexto("ICMS", "1,50", 12); }, "ICMS    1,50"},
      {"exact width", [] { return JustificaTexto("AB", "CD", 4); }, "ABCD"},
  });
}

// Trecho counts from 1, both ends included, as the record layouts give positions; without an
// end it runs to the text's end. A start of 0 once wrapped to the largest size and made substr
// throw.
TEST(Texto, TrechosPelasPosicoes) {
  ConfereTabela({
      {"positions 2 to 3", [] { return std::string(Trecho("abcd", 2, 3)); }, "bc"},
      {"one position", [] { return std::string(Trecho("abcd", 4, 4)); }, "d"},
      {"cut at the end", [] { return std::string(Trecho("abc", 3, 9)); }, "c"},
      {"past the end", [] { return std::string(Trecho("abc", 4, 9)); }, ""},
      {"start 0", [] { return std::string(Trecho("abc", 0, 2)); }, ""},
      {"end just before start", [] { return std::string(Trecho("abc", 3, 2)); }, ""},
      {"end two before start", [] { return std::string(Trecho("abc", 3, 1)); }, ""},
      {"from position 2", [] { return std::string(Trecho("abcd", 2)); }, "bcd"},
      {"from the first", [] { return std::string(Trecho("abcd", 1)); }, "abcd"},
      {"from the last", [] { return std::string(Trecho("abcd", 4)); }, "d"},
      {"from past the end", [] { return std::string(Trecho("abcd", 5)); }, ""},
      {"from position 0", [] { return std::string(Trecho("abcd", 0)); }, ""},
  });
}

TEST(Texto, EhNumericoAceitaSoDigitos) {
  // An empty text passes because it holds nothing but digits, so a caller that needs a number must
  // check for emptiness itself.
  EXPECT_TRUE(EhNumerico(""));
  EXPECT_TRUE(EhNumerico("0123456789"));
  EXPECT_FALSE(EhNumerico("12a"));
  EXPECT_FALSE(EhNumerico("-1"));
  EXPECT_FALSE(EhNumerico("1 "));
}

TEST(Texto, ValoresEDatas) {
  // Amounts are digits with the decimals implied: 12345 is 123,45 with two places and 012345 is
  // 12,345 with three. Dates are read by their digit count: five or six hold a two-digit year,
  // seven or eight the full year.
  ConfereTabela({
      {"empty amount", [] { return FormataValor(""); }, "0,00"},
      {"leading zeros dropped", [] { return FormataValor("0007"); }, "0,07"},
      {"one digit", [] { return FormataValor("5"); }, "0,05"},
      {"comma before the last two", [] { return FormataValor("12345"); }, "123,45"},
      {"punctuation ignored", [] { return FormataValor("1.234,56"); }, "1234,56"},
      {"three decimals, one digit", [] { return FormataValorTresDecimais("5"); }, "0,005"},
      {"three decimals", [] { return FormataValorTresDecimais("012345"); }, "12,345"},
      {"six digits, century 20", [] { return FormataData("010224"); }, "01/02/2024"},
      {"short date padded", [] { return FormataData("10224"); }, "01/02/2024"},
      {"seven digits padded to eight", [] { return FormataData("1022024"); }, "01/02/2024"},
      {"eight digits", [] { return FormataData("31/12/1999"); }, "31/12/1999"},
  });
}

TEST(Texto, CompletaDecimais) {
  struct {
    int n;
    const char* texto;
    const char* esperado;
  } casos[] = {
      {2, "12", "12,00"}, {2, "12,5", "12,50"},       {2, "1.5", "1.50"}, {2, "1,234", "1,234"},
      {3, "7,", "7,000"}, {2, "1.000,5", "1.000,50"}, {0, "12", "12,"},
  };
  // Comma and point both serve as the decimal mark, and missing places are filled with zeros.
  // Longer decimals are not cut: 1,234 stays whole for two places. A text without a mark gains a
  // comma even when zero places are asked for.
  for (const auto& caso : casos) {
    std::string texto = caso.texto;
    CompletaDecimais(caso.n, texto);
    EXPECT_EQ(texto, caso.esperado) << caso.texto << " to " << caso.n;
  }
}

TEST(Texto, PalavraDaDireitaContaPalavrasEPosicao) {
  // Positions count from 1 at the first word, not at the start of the line: GERAL begins at
  // character 12, and less the three leading blanks that is 9.
  const std::string linha = "   TOTAL   GERAL  12,50  ";
  struct {
    int n;
    const char* palavra;
    int posicao;
  } casos[] = {{1, "12,50", 16}, {2, "GERAL", 9}, {3, "TOTAL", 1}, {4, "", 0}, {0, "", 0}};
  for (const auto& caso : casos) {
    // Starting from -1 shows that the position is written as 0 when there is no such word, as for
    // n = 4 or n = 0.
    int posicao = -1;
    EXPECT_EQ(PalavraDaDireita(linha, caso.n, &posicao), caso.palavra) << "n = " << caso.n;
    EXPECT_EQ(posicao, caso.posicao) << "n = " << caso.n;
  }
  int posicao = -1;
  EXPECT_EQ(PalavraDaDireita("   ", 1, &posicao), "");
  EXPECT_EQ(posicao, 0);
  EXPECT_EQ(PalavraDaDireita("UNICA", 1, &posicao), "UNICA");
  EXPECT_EQ(posicao, 1);
}

TEST(Texto, TextoParaInteiroAceitaSinalEDigitos) {
  struct {
    const char* texto;
    bool inteiro;
    int32_t valor;
  } casos[] = {
      {"12", true, 12},
      {"-3", true, -3},
      {"+7", true, 7},
      {"007", true, 7},
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"abc", false, 0},
      {"1.5", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
  };
  for (const auto& caso : casos) {
    int32_t valor = 0;
    EXPECT_EQ(TextoParaInteiro(caso.texto, &valor), caso.inteiro) << caso.texto;
    // The value is compared only after a success, so what a failed conversion leaves in it is not
    // fixed here.
    if (caso.inteiro) {
      EXPECT_EQ(valor, caso.valor) << caso.texto;
    }
    // 42 is no value in the table, so getting it back proves the default was taken.
    EXPECT_EQ(InteiroOuPadrao(caso.texto, 42), caso.inteiro ? caso.valor : 42) << caso.texto;
  }
}

TEST(Texto, LinhasDoTextoSemFinsDeLinha) {
  using Linhas = std::vector<std::string_view>;
  struct CasoLinhas {
    std::string_view texto;
    Linhas todas;
    Linhas preenchidas;
  };
  // A line ends at LF, and a CR just before it goes too; a CR elsewhere stays in the line. An LF
  // at the end opens no further line, so a lone LF gives one empty line, which LinhasPreenchidas
  // leaves out.
  const CasoLinhas casos[] = {
      {"", {}, {}},
      {"a", {"a"}, {"a"}},
      {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
      {"a\n\r\nb", {"a", "", "b"}, {"a", "b"}},
      {"\n", {""}, {}},
      {"a\rb\n", {"a\rb"}, {"a\rb"}},
  };
  for (const CasoLinhas& caso : casos) {
    EXPECT_EQ(LinhasDoTexto(caso.texto), caso.todas) << testing::PrintToString(caso.texto);
    EXPECT_EQ(LinhasPreenchidas(caso.texto), caso.preenchidas)
        << testing::PrintToString(caso.texto);
  }
}

}  // namespace
}  // namespace sarvo
