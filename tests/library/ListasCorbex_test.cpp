// The two last-reduction layouts cut from the printer's last-reduction text, without a printer:
// which piece of the text lands in which field.
#include "commands/ListasCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CommaFields.h"

namespace {

using testing::SizeIs;
using testing_support::SplitAtCommas;

std::string Repete(char c, std::size_t n) {
  return std::string(n, c);
}

// The 16 pieces of a last-reduction text, each recognisable by its content.
struct Reducao {
  std::vector<std::string> pecas;
  std::string taxados;
  std::string naoFiscais;

  Reducao() {
    // Each total is 12 zeros and a two-digit number, 14 characters in all: k = 1 gives
    // "00000000000001" and k = 16 ends in "16". The sixteen fill 224 characters, and a cut that is
    // off by one shows up in the digits.
    for (int k = 1; k <= 16; ++k)
      taxados += std::string(12, '0') + (k < 10 ? "0" : "") + std::to_string(k);
    for (char c = 'a'; c <= 'i'; ++c) naoFiscais += Repete(c, 14);
    // The order and widths here are those of the text itself: 2, 18, 14, 14, 64, 266, 14, 14, 126,
    // 36, 6, 6, 2, 6, 14 and 14 characters. A changed width shifts every piece after it.
    pecas = {"07",
             "000000000000123456",
             Repete('3', 14),
             Repete('4', 14),
             "18001200" + Repete('0', 56),
             taxados + Repete('S', 14) + Repete('I', 14) + Repete('N', 14),
             Repete('R', 14),
             Repete('U', 14),
             naoFiscais,
             Repete('x', 36),
             "000321",
             "000045",
             "00",
             "150324",
             Repete('v', 14),
             Repete('z', 14)};
  }
  // Joins the pieces with nothing between them, so the code under test can find the borders only
  // by width.
  std::string Texto() const {
    std::string texto;
    for (const std::string& peca : pecas) texto += peca;
    return texto;
  }
};

TEST(PecasUltimaReducao, CutsTheTextIntoItsSixteenPieces) {
  const Reducao reducao;
  // Checks the test data before the cutter: the sixteen widths must add up to 616, or the
  // comparisons below would mean nothing.
  ASSERT_EQ(reducao.Texto().size(), 616u);
  const std::string pecas = sarvo::PecasUltimaReducao(reducao.Texto());
  // 616 characters of text plus the 15 commas between sixteen pieces.
  EXPECT_EQ(pecas.size(), 631u);
  EXPECT_EQ(SplitAtCommas(pecas), reducao.pecas);
}

TEST(PecasUltimaReducao, AShortTextGivesShortAndEmptyPiecesAtItsEnd) {
  const Reducao reducao;
  // 2 + 18 + 5 = 25, so the third piece keeps five of its 14 characters and the thirteen after it
  // are empty, though their commas stay.
  const std::string curto = reducao.Texto().substr(0, 25);  // mode, GT and 5 characters
  std::vector<std::string> esperado(16);
  esperado[0] = "07";
  esperado[1] = "000000000000123456";
  esperado[2] = "33333";
  EXPECT_EQ(SplitAtCommas(sarvo::PecasUltimaReducao(curto)), esperado);
  EXPECT_EQ(sarvo::PecasUltimaReducao(""), std::string(15, ','));
}

TEST(CamposUltimaReducaoMFD, PlacesEachPieceAndReadingInItsField) {
  const Reducao reducao;
  sarvo::TotaisReducao totais;
  // The counters and amounts come in as bare digits and must be padded to their field, "2" to
  // "0002" and "105" to 14 digits. The six amounts all differ, so two swapped fields would be
  // noticed.
  totais.cro = "2";
  totais.crz = "17";
  totais.cancelamentosICMS = "101";
  totais.cancelamentosISSQN = "102";
  totais.acrescimos = "103";
  totais.acrescimosISSQN = "104";
  totais.descontos = "105";
  totais.descontosISSQN = "106";
  const std::string texto = sarvo::CamposUltimaReducaoMFD(reducao.Texto(), totais);
  // The 37 field widths add up to 1242, and the 36 commas bring that to 1278.
  EXPECT_EQ(texto.size(), 1278u);
  const std::vector<std::string> f = SplitAtCommas(texto);
  ASSERT_THAT(f, SizeIs(37));

  auto zeros = [](int n) { return std::string(n, '0'); };
  const std::vector<std::string> esperado = {
      "07",      // 1 mode
      "0002",    // 2 CRO
      "0017",    // 3 CRZ
      "000321",  // 4 COO
      "000045",  // 5 general non-fiscal counter
      zeros(6),
      zeros(6),
      zeros(6),  // 6-8
      zeros(4),
      zeros(4),  // 9-10
      zeros(120),
      zeros(120),  // 11-12
      zeros(4),
      zeros(4),
      zeros(4),              // 13-15
      "000000000000123456",  // 16 grand total
      reducao.taxados,       // 17 taxed totals
      Repete('I', 14),       // 18 ICMS exemption
      Repete('N', 14),       // 19 ICMS non-incidence
      Repete('S', 14),       // 20 ICMS substitution
      zeros(14),
      zeros(14),
      zeros(14),                        // 21-23 ISSQN
      "00000000000105",                 // 24 discounts
      "00000000000106",                 // 25 ISSQN discounts
      "00000000000103",                 // 26 surcharges
      "00000000000104",                 // 27 ISSQN surcharges
      "00000000000101",                 // 28 ICMS cancellations
      "00000000000102",                 // 29 ISSQN cancellations
      reducao.naoFiscais + zeros(266),  // 30 nine totals and room for nineteen
      Repete('R', 14),                  // 31 cash-out
      Repete('U', 14),                  // 32 cash-in
      zeros(14),
      zeros(14),
      zeros(14),               // 33-35
      "18001200" + zeros(56),  // 36 rates
      "150324",                // 37 date of movement
  };
  EXPECT_EQ(f, esperado);
}

TEST(CamposUltimaReducaoMFD, AShortOrEmptyTextStillGivesThirtySevenFieldsInPlace) {
  struct Caso {
    const char* nome;
    const char* texto;
    const char* modo;  // field 1
  };
  sarvo::TotaisReducao totais;
  totais.cro = "2";
  totais.crz = "12";
  // The counters come from the totals and not from the text, so they stay filled in both cases.
  for (const Caso& caso : {Caso{"mode only", "07", "07"}, Caso{"empty text", "", ""}}) {
    SCOPED_TRACE(caso.nome);
    const std::string texto = sarvo::CamposUltimaReducaoMFD(caso.texto, totais);
    const std::vector<std::string> f = SplitAtCommas(texto);
    ASSERT_THAT(f, SizeIs(37));
    EXPECT_EQ(f[0], caso.modo);
    EXPECT_EQ(f[1], "0002");
    EXPECT_EQ(f[2], "0012");
    // What a missing piece becomes depends on the field: the COO is filled up to six zeros, while
    // the grand total and the date stay empty. Field 30 loses its nine totals and keeps just the
    // 266 zeros of its room.
    EXPECT_EQ(f[3], "000000");
    EXPECT_EQ(f[15], "");
    EXPECT_EQ(f[29], std::string(266, '0'));
    EXPECT_EQ(f[36], "");
  }
}

}  // namespace
