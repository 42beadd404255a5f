// The fiscal-memory report's text read into the records that describe the printer and its user,
// from a fixture LEITMF.TXT as the printer prints it.
#include "records/LeituraMF.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "records/RegistrosRFD.h"
#include "support/ConversaoPreparada.h"

namespace {

using namespace sarvo;
using testing::ElementsAre;

std::string Fixture(const char* name) {
  std::ifstream in(std::string(SARVO_SOURCE_DIR "/tests/records/dados/") + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string& kId = testing_support::kIdConversao;
using testing_support::PreparaConversao;

TEST(InterpretaLeituraMF, TheFixtureGivesEachSectionsRecords) {
  ConversaoRFD c;
  PreparaConversao(c);
  const std::string leitura = Fixture("LEITMF.TXT");
  ASSERT_FALSE(leitura.empty());
  const std::string cnpj = "12345678000190";
  EXPECT_THAT(InterpretaLeituraMF(c, leitura),
              ElementsAre(
                  // Two entries on one line, one on the next; the line without digits writes none.
                  "E09" + kId +
                      "000001"
                      "20260102"
                      "093015"
                      "N",
                  "E09" + kId +
                      "000002"
                      "20260103"
                      "100000"
                      "S",
                  "E09" + kId +
                      "000003"
                      "20260104"
                      "111111"
                      "N",
                  "E10" + kId +
                      "000001"
                      "20240305"
                      "000001"
                      "000041" +
                      cnpj,
                  "E05" + kId + cnpj +
                      "20260103"
                      "100600"
                      "0123456789",
                  "E07" + kId +
                      "01.00.07  "
                      "20260102",
                  "E07" + kId +
                      "01.00.08  "
                      "20270315",
                  "E06" + kId + cnpj +
                      "20260103"
                      "100700"
                      "R$  ",
                  "E08" + kId + cnpj + "MF0123456789        ",
                  // The CNPJ and IE lines before the first section are not the user's.
                  "E02" + kId + cnpj +
                      "111222333444  "
                      "LOJA" +
                      std::string(36, ' ') + "RUA A" + std::string(115, ' ') +
                      "20260103"
                      "100500"
                      "000002"
                      "000000000000123456"
                      "02"));
  // E01 keeps the last basic-software line.
  EXPECT_EQ(c.imagens.e01.dataSB, "20270315");
  EXPECT_EQ(c.imagens.e01.horaSB, "180559");
  EXPECT_THAT(c.empresa.registro10, testing::StartsWith("10" + cnpj + "111222333444  "));
  EXPECT_EQ(c.empresa.registro10.size(), 126u);
  EXPECT_EQ(c.empresa.registro11.size(), 126u);
}

}  // namespace
