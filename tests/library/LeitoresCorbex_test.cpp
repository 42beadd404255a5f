// The arithmetic and text rules behind the readers and the status exports, without a printer:
// detail-memory share and size, the serial-number scramble, the status-byte rebuild and the port
// name.
#include "commands/LeitoresCorbex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "commands/StatusCorbex.h"

namespace {

TEST(PercentualLivre, FreeShareFromTheUsedHundredths) {
  struct Case {
    std::string usado, livre;
  };
  const Case cases[] = {
      {"0", "99,99%"},      {"", "99,99%"},        {"9500", "04,99%"}, {"1", "99,98%"},
      {"9999", "00,00%"},   {"10000", "00,00%"},  // a full memory is not read as almost empty
      {"123456", "00,00%"}, {"0009500", "04,99%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usado);
    EXPECT_EQ(sarvo::PercentualLivre(c.usado), c.livre);
  }
}

TEST(TamanhoMFD, SizeClassesByTotalMebibytes) {
  constexpr double kMiB = 1048576;
  struct Case {
    double livre;
    int p;
    std::string tamanho;
  };
  // At p = 10000 (all free) the free bytes are the total.
  const Case cases[] = {
      {0, 10000, "0"},
      {1 * kMiB, 5000, "8388608"},  // 2 MiB in all
      {7.9 * kMiB, 10000, "8388608"},
      {8 * kMiB, 10000, "16777216"},
      {16 * kMiB, 10000, "33554432"},
      {64.5 * kMiB, 10000, "67108864"},
      {65 * kMiB, 10000, "134217728"},
      {128.5 * kMiB, 10000, "134217728"},
      {129 * kMiB, 10000, "268435456"},
      {1 * kMiB, 0, "0"},  // full: no division
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.livre / kMiB);
    EXPECT_EQ(sarvo::TamanhoMFD(c.livre, c.p), c.tamanho);
  }
}

// Bytes a scrambled serial number must never hold: they end a C text, break the line of
// RETORNO.TXT or have no cp1252 character.
bool Proibido(unsigned char c) {
  return c == 0x00 || c == '\r' || c == '\n' || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 ||
         c == 0x9D;
}

TEST(EmbaralhaNumeroSerie, PrintableSerialsGiveNoForbiddenByteAndComeBack) {
  for (int c = 0x20; c < 0x7F; ++c) {
    const std::string serie(32, static_cast<char>(c));
    const std::string embaralhado = sarvo::EmbaralhaNumeroSerie(serie);
    ASSERT_EQ(embaralhado.size(), serie.size());
    for (std::size_t i = 0; i < embaralhado.size(); ++i) {
      EXPECT_FALSE(Proibido(static_cast<unsigned char>(embaralhado[i])))
          << "character " << c << " at position " << i + 1;
    }
    EXPECT_EQ(sarvo::EmbaralhaNumeroSerie(embaralhado), serie);
  }
  // The key moves with the position: equal characters do not scramble alike.
  std::string dois = sarvo::EmbaralhaNumeroSerie("AA");
  EXPECT_NE(dois[0], dois[1]);
}

TEST(StatusTriple, St1KeepsOtherBitsAndRefreshesPaperAndCoupon) {
  struct Case {
    int32_t guardado;
    bool cupom, semPapel, poucoPapel;
    int32_t st1;
  };
  const Case cases[] = {
      {0x00, false, false, false, 0x00},  {0x04, false, false, false, 0x04},
      {0x04, true, false, false, 0x06},   {0xC2, false, false, false, 0x00},
      {0x00, false, true, true, 0x80},    {0x01, true, false, true, 0x43},
      {0x1FF, false, false, false, 0x3D},  // kept to 8 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guardado);
    EXPECT_EQ(sarvo::RefazST1(c.guardado, c.cupom, c.semPapel, c.poucoPapel), c.st1);
  }
  EXPECT_EQ(sarvo::RefazST2(0x05), 0x01);
  EXPECT_EQ(sarvo::RefazST2(0x01), 0x01);
}

TEST(NomePortaCOM, CharactersFourAndFiveAsTheNumber) {
  struct Case {
    std::string texto, porta;
  };
  const Case cases[] = {
      {"COM3", "COM3"}, {"COM12", "COM12"},  {"COM", "COM1"},  {"", "COM1"},
      {"COMX", "COM1"}, {"COM123", "COM12"}, {"com4", "COM4"}, {"COM3 ", "COM1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(sarvo::NomePortaCOM(c.texto), c.porta);
  }
}

}  // namespace
