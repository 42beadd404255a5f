// Readings of the classic status data and registers, as tables of status text -> value.
#include "commands/ClassicoStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sarvo {
namespace {

// Checks the functions that turn classic status text and register text into the values callers
// receive, with no printer or library object involved. Status text is hexadecimal, two characters
// per byte, and the flag, mode, drawer and paper readings each look at one fixed byte. Rates
// combine two texts, the dates and the sale work on decimal digits. The tables mix ordinary
// replies with short, malformed and empty ones, since these functions have no error return and
// must still give a defined value.
TEST(StatusClassico, FlagsFiscaisRemapeiamOsBitsDoPrimeiroByte) {
  // Bits move: 01 stays 1, 04 becomes 8, 40 becomes 4, 80 becomes 32, and 02 is dropped. FF
  // therefore gives 1 + 8 + 4 + 32 = 45, and so does c5, which has just those four bits. A lone
  // digit is not a byte and counts as 0.
  const std::vector<std::pair<std::string, int32_t>> casos = {
      {"00", 0},  {"01", 1},  {"04", 8},       {"40", 4}, {"80", 32}, {"02", 0},
      {"FF", 45}, {"c5", 45}, {"01FFFFFF", 1}, {"zz", 0}, {"", 0},    {"8", 0},
  };
  for (const auto& [status, flags] : casos)
    EXPECT_EQ(FlagsFiscaisDeStatusClassico(status), flags) << status;
}

TEST(StatusClassico, ModoOperacaoPeloBit3DoPrimeiroByte) {
  // The answer is inverted: the bit 08 set gives "0". Unreadable text counts as a clear bit, hence
  // "1".
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"00", "1"}, {"08", "0"}, {"F7", "1"}, {"0F", "0"}, {"xx", "1"},
  };
  for (const auto& [status, modo] : casos)
    EXPECT_EQ(ModoOperacaoDeStatusClassico(status), modo) << status;
}

TEST(StatusClassico, GavetaEPapelPeloTerceiroByte) {
  struct Caso {
    std::string status;
    int32_t gaveta;
    std::string poucoPapel;
  };
  // Bit 02 is the drawer and bit 40 the paper. FD lacks just the first and BF just the second,
  // which shows that neither reading depends on the other bits. A missing or malformed third byte
  // gives 0 for both.
  const std::vector<Caso> casos = {
      {"FFFF00", 0, "0"}, {"000002", 1, "0"}, {"000040", 0, "1"},
      {"000042", 1, "1"}, {"0000FD", 0, "1"}, {"0000BF", 1, "0"},
      {"0000G2", 0, "0"}, {"0000", 0, "0"},   {"0202020202", 1, "0"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(GavetaDeStatusClassico(caso.status), caso.gaveta) << caso.status;
    EXPECT_EQ(PoucoPapelDeStatusClassico(caso.status), caso.poucoPapel) << caso.status;
  }
}

TEST(StatusClassico, AliquotasJuntamTaxaEIndicadorDeTributacao) {
  struct Caso {
    std::string status30, registrador86, lista;
  };
  std::string dezessete, dezesseisComS;
  for (int k = 0; k < 17; ++k) dezessete += "0100";
  for (int k = 0; k < 16; ++k) dezesseisComS += "S0100";
  // Flags are matched to rates by position: 0400 has its sixth bit set, so the sixth rate, 1200,
  // gets the S. A rate cut short is dropped (180007 yields one), unreadable flags count as clear,
  // and a 17th rate has no flag and gets no mark.
  const std::vector<Caso> casos = {
      {"1800000007000000", "A000", "S1800-0000S0700-0000"},
      {"1800", "", "T1800"},
      {"18000700", "zz80", "T1800T0700"},
      {"18000700", "0040", "T1800T0700"},
      {"0000000000000000000012000000", "0400", "-0000-0000-0000-0000-0000S1200-0000"},
      {"180007", "8000", "S1800"},
      {dezessete, "FFFF", dezesseisComS + "0100"},
      {"", "FFFF", ""},
  };
  for (const Caso& caso : casos)
    EXPECT_EQ(AliquotasDeStatusClassico(caso.status30, caso.registrador86), caso.lista)
        << caso.status30 << " / " << caso.registrador86;
}

TEST(StatusClassico, DataEHoraPelosDigitosDoStatus33) {
  struct Caso {
    std::string status, data, hora;
  };
  // Separators are skipped; the first six digits are the date and what follows is the time,
  // however short.
  const std::vector<Caso> casos = {
      {"010224153000", "010224", "153000"},
      {"01/02/24 15:30:00", "010224", "153000"},
      {"0102", "0102", ""},
      {"01022415", "010224", "15"},
  };
  for (const Caso& caso : casos) {
    // Filled beforehand so that an empty time proves the function wrote it.
    std::string data = "x", hora = "y";
    DataHoraDeStatusClassico(caso.status, &data, &hora);
    EXPECT_EQ(data, caso.data) << caso.status;
    EXPECT_EQ(hora, caso.hora) << caso.status;
  }
}

TEST(StatusClassico, VendaLiquidaEmSessentaEQuatroBits) {
  struct Caso {
    std::string bruta, cancelamentos, descontos, liquida;
  };
  // 10000 - 150 - 50 = 9800. Text without digits counts as zero, so "abc" gives 0 - 1 - 1 = -2,
  // and a result below zero keeps its sign. Leading zeros may exceed the width of a 64-bit number
  // without harm.
  const std::vector<Caso> casos = {
      {"00000000010000", "00000000000150", "00000000000050", "9800"},
      {"12345678901234", "1", "1", "12345678901232"},
      {"999999999999999999", "0", "0", "999999999999999999"},
      {"0000000000000000000123", "0", "0", "123"},
      {"100", "200", "0", "-100"},
      {"abc", "1", "1", "-2"},
      {" 500 ", "", "", "500"},
      {"", "", "", "0"},
  };
  for (const Caso& caso : casos)
    EXPECT_EQ(VendaLiquidaDeRegistradoresClassico(caso.bruta, caso.cancelamentos, caso.descontos),
              caso.liquida)
        << caso.bruta;
}

TEST(StatusClassico, FlagsTributacaoUmaLetraPorBit) {
  EXPECT_EQ(FlagsTributacao(128, 1), "S" + std::string(14, 'T') + "S") << "byte1 first";
  // From the highest bit down, 0F is 00001111 (TTTTSSSS) and A0 is 10100000 (STSTTTTT).
  EXPECT_EQ(FlagsTributacao(0x0F, 0xA0), "TTTTSSSSSTSTTTTT");
}

}  // namespace
}  // namespace sarvo
