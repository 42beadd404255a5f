// The header page's text rules: visible length, key filter, expanding, centring, and the header
// cut into lines on capture and built back on record.
#include "manager/pages/programacao/Cabecalho.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nimbral::LinhaEditavel;

TEST(Cabecalho, VisibleLengthLeavesOutEachMarkupOnce) {
  EXPECT_EQ(nimbral::TamanhoLinhaCabecalho("<n>abc</n>"), 3);
  // 16 characters less one "<n>" (3) and one "</n>" (4) leave 9: the second pair counts as visible
  // text.
  EXPECT_EQ(nimbral::TamanhoLinhaCabecalho("<n>a</n><n>b</n>"), 9);
  // Characters are counted, not bytes; in UTF-8 this word takes 6 bytes.
  EXPECT_EQ(nimbral::TamanhoLinhaCabecalho("Ação"), 4);
  EXPECT_EQ(nimbral::TamanhoLinhaCabecalho("\x1B!\x20X\x1B!\x01"), 1);
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, "E1"
  // would become part of \x1B.
  EXPECT_EQ(nimbral::TamanhoLinhaCabecalho("\x1B"
                                           "E1X"),
            4);  // bold codes count
}

TEST(Cabecalho, KeyFilterStopsAtTheWidthOfTheLine) {
  EXPECT_FALSE(nimbral::AceitaCaractere({std::string(48, 'a'), false}));
  EXPECT_TRUE(nimbral::AceitaCaractere({std::string(47, 'a'), false}));
  // The text has 54 characters, but the 7 of markup are left out, so 47 count and one more fits.
  EXPECT_TRUE(nimbral::AceitaCaractere({"<n>" + std::string(47, 'a') + "</n>", false}));
  EXPECT_FALSE(nimbral::AceitaCaractere({std::string(18, 'a'), true}));
  EXPECT_TRUE(nimbral::AceitaCaractere({std::string(20, 'a'), true}));
}

TEST(Cabecalho, ExpandingCutsToEighteenAndCentringPadsHalfTheRest) {
  LinhaEditavel longa{"<n>" + std::string(30, 'x'), false};
  LinhaEditavel expandida = nimbral::AlternaExpandido(longa);
  EXPECT_TRUE(expandida.expandida);
  // The cut counts the markup: 3 characters of "<n>" and 15 of text make the 18.
  EXPECT_EQ(expandida.texto, "<n>" + std::string(15, 'x'));
  EXPECT_FALSE(nimbral::AlternaExpandido(expandida).expandida);
  // Switching back only clears the flag; the text that was cut off does not return.
  EXPECT_EQ(nimbral::AlternaExpandido(expandida).texto, expandida.texto);

  // Spaces on both sides are removed before centring, and padding is added on the left only.
  EXPECT_EQ(nimbral::Centraliza({"  0123456789 ", false}), std::string(20, ' ') + "0123456789");
  EXPECT_EQ(nimbral::Centraliza({"0123456789", true}), std::string(5, ' ') + "0123456789");
  // A text longer than the line is returned whole, neither padded nor cut.
  EXPECT_EQ(nimbral::Centraliza({std::string(52, 'a'), false}), std::string(52, 'a'));
}

TEST(Cabecalho, CaptureCutsLinesAtCrLfAndRecordGivesTheSameBytesBack) {
  // These codes around a line mark it as expanded: capture turns them into the expandida flag and
  // record writes them again.
  const std::string exp = "\x1B!\x20LOJA\x1B!\x01";
  const std::string header = exp +
                             "\r\nRUA \x1B"
                             "E1A\x1B"
                             "E0!\r\nCENTRO\r\nS\xC3O PAULO\r\nSOBRA";
  auto linhas = nimbral::FormataCabecalho(header);
  // The lines are optional, and reading an empty one is undefined, so the test stops if the fourth
  // is missing. The fifth, "SOBRA", has no place and is dropped.
  ASSERT_TRUE(linhas[3]);
  EXPECT_EQ(linhas[0]->texto, "LOJA");
  EXPECT_TRUE(linhas[0]->expandida);
  EXPECT_EQ(linhas[1]->texto, "RUA <n>A</n>!");
  EXPECT_FALSE(linhas[1]->expandida);
  EXPECT_EQ(linhas[2]->texto, "CENTRO");
  EXPECT_EQ(linhas[3]->texto, "SÃO PAULO");
  std::array<LinhaEditavel, 4> gravadas{*linhas[0], *linhas[1], *linhas[2], *linhas[3]};
  // Record joins the lines with a single LF, not the CR LF of the capture, and turns the text back
  // into single-byte characters, so "Ã" is \xC3 again.
  EXPECT_EQ(nimbral::MontaCabecalho(gravadas), exp +
                                                   "\nRUA \x1B"
                                                   "E1A\x1B"
                                                   "E0!\nCENTRO\nS\xC3O PAULO");

  // A lone CR or LF is one break; a header of two lines leaves the last two edits alone.
  auto duas = nimbral::FormataCabecalho("A\rB");
  EXPECT_EQ(duas[1]->texto, "B");
  EXPECT_FALSE(duas[2]);
}

TEST(Cabecalho, RecordSkipsEmptyLinesAfterTheFirst) {
  // An empty first line still gives its line break, which keeps "C" off the top line; the empty
  // second and fourth lines give nothing.
  EXPECT_EQ(
      nimbral::MontaCabecalho({LinhaEditavel{"", false}, {"", false}, {"C", true}, {"", false}}),
      "\n\x1B!\x20"
      "C\x1B!\x01");
  EXPECT_EQ(
      nimbral::MontaCabecalho({LinhaEditavel{"A", false}, {"", false}, {"C", false}, {"D", false}}),
      "A\nC\nD");
}

}  // namespace
