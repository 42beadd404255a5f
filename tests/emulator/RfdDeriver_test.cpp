// The deriver of expected RFD lines, on small days whose lines were worked out by hand from the
// record layouts.
#include "support/RfdDeriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/TapeScenario.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing_support::ExpectedDocumentLines;

// Serial (20), MF letter, model (20), user order.
const std::string kHeader = "SV010000000000000001 SARVO KYT           01";

// Pads fixed-width text fields: the count is the field width less the text, so "Ana" takes 37
// blanks to fill 40 and "ARROZ" takes 95 to fill 100.
std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

// Plays a day of commands on an emulated printer and leaves the result in the model, from which
// the deriver then works out its lines. The expected texts depend on the starting values set here.
class RfdDeriverTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each document takes the next number after this one: in the first test the coupon is 11, the
    // X reading 12 and the Z 13.
    model.SetInteger("COO", 10);
    model.SetInteger("ImprimeItem1Linha", 1);
    day.StartDay({5, 3, 2024});
  }
  // Reports a refused command with the scenario's own reason. ASSERT_TRUE returns from this helper
  // only, so the calling test goes on to its next step.
  void Do(const std::string& command, const std::string& parameters = "") {
    ASSERT_TRUE(day.Do(command, parameters)) << day.Failure();
  }

  emulator::PrinterModel model;
  // Built on the model, so it must be declared after it: members are initialised in the order of
  // their declaration.
  emulator::TapeScenario day{model};
};

// The sums behind the expected lines: 21,90 plus 3 x 2,333 printed as 7,00 gives 28,90; the 0,50
// discount leaves 28,40; 30,00 is paid, so the change is 1,60.
TEST_F(RfdDeriverTest, CouponXReadingAndZ) {
  day.NextMinute();
  Do("AbreCupomFiscal");
  Do("VendeItem",
     R"(CodProduto="789" NomeProduto="ARROZ" Unidade="KG" Quantidade=1 PrecoUnitario=21,90 CodAliquota=0)");
  // Three decimals in the price on purpose: it is written as 00002333 and the item line ends in 3,
  // while 21,90 is written as 00002190 and its line ends in 2.
  Do("VendeItem",
     R"(CodProduto="123" NomeProduto="DETERGENTE" Unidade="UN" Quantidade=3 PrecoUnitario=2,333 CodAliquota=2)");
  // A negative surcharge is a discount: it lands in the item's discount field as 00000050 and in
  // the day's DT total, not among the surcharges.
  Do("AcresceItemFiscal", "Cancelar=false NumItem=2 ValorAcrescimo=-0,50");
  // The number loses its punctuation and is filled with zeros to 14 digits, 00012345678909.
  Do("IdentificaConsumidor", R"(IdConsumidor="123.456.789-09" NomeConsumidor="Ana")");
  Do("PagaCupom", R"(NomeMeioPagamento="Dinheiro" Valor=30,00)");
  Do("EncerraDocumento");
  // After this second step the X reading is stamped 08:02:00. The Z comes out at 08:03:00 with no
  // step written here, so the reduction moves the clock on by itself.
  day.NextMinute();
  Do("EmiteLeituraX");
  day.Reduction();

  // The second argument is the number of the reduction whose day is wanted.
  std::vector<std::string> lines = ExpectedDocumentLines(model, 1);
  // The count is exact while the match below names only some of the lines, in any order. An extra
  // line therefore fails here even when the listed ones are all right.
  EXPECT_EQ(lines.size(), 28u);
  // The coupon line carries 28,40, after the item's discount, while the day's E12 line carries the
  // gross 28,90. Both are right, so a change to one total must not be copied to the other.
  EXPECT_THAT(lines, IsSupersetOf(std::vector<std::string>{
                         "E14" + kHeader +
                             "000001000011"
                             "20240305"
                             "00000000002840"
                             "0000000000000"
                             "V"
                             "0000000000000"
                             "V"
                             "00000000002840"
                             "N"
                             "0000000000000"
                             "A"
                             "Ana" +
                             Blanks(37) + "00012345678909",
                         "E15" + kHeader +
                             "000011000001"
                             "001"
                             "789" +
                             Blanks(11) + "ARROZ" + Blanks(95) +
                             "0001000"
                             "KG "
                             "00002190"
                             "00000000"
                             "00000000"
                             "00000000002190"
                             "00T1800"
                             "N"
                             "0000000"
                             "0000000000000"
                             "0000000000000"
                             "T"
                             "3"
                             "2",
                         // 3 x 2,333 printed 7,00: 699 against 700 gives the rounding flag A.
                         "E15" + kHeader +
                             "000011000001"
                             "002"
                             "123" +
                             Blanks(11) + "DETERGENTE" + Blanks(90) +
                             "0003000"
                             "UN "
                             "00002333"
                             "00000050"
                             "00000000"
                             "00000000000650"
                             "02T0700"
                             "N"
                             "0000000"
                             "0000000000000"
                             "0000000000000"
                             "A"
                             "3"
                             "3",
                         "E21" + kHeader +
                             "000011000001"
                             "000000"
                             "Dinheiro" +
                             Blanks(7) +
                             "0000000003000"
                             "N"
                             "0000000000000",
                         "E16" + kHeader +
                             "000012"
                             "000000"
                             "000000"
                             "0000"
                             "000000"
                             "LX"
                             "20240305"
                             "080200",
                         "E12" + kHeader +
                             "000001"
                             "000013"
                             "000001"
                             "20240305"
                             "20240305"
                             "080300"
                             "00000000002890"
                             "N",
                         "E13" + kHeader +
                             "000001"
                             "00T1800"
                             "0000000002190",
                         // The rate holds the item's net value: 7,00 less its 0,50 discount.
                         "E13" + kHeader +
                             "000001"
                             "02T0700"
                             "0000000000650",
                         "E13" + kHeader +
                             "000001"
                             "DT     "
                             "0000000000050",
                         "E16" + kHeader +
                             "000013"
                             "000000"
                             "000000"
                             "0000"
                             "000001"
                             "RZ"
                             "20240305"
                             "080300",
                         "E17" + kHeader +
                             "000001"
                             "Suprimento     "
                             "0000000000000",
                         "E18" + kHeader +
                             "000001"
                             "Dinheiro       "
                             "0000000003000",
                         "E18" + kHeader +
                             "000001"
                             "TROCO          "
                             "0000000000160",
                     }));

  testing_support::SoftwareHouse house;
  house.cnpj = "11.222.333/0001-81";
  house.razaoSocial = "SARVO SISTEMAS";
  house.nomeAplicativo = "PDV";
  house.versao = "1.0";
  house.numeroAplicativo = "1";
  // The start of the common header only, serial and blank letter: in these lines other fields come
  // between it and the model, or the user order is left out.
  const std::string ecf = "SV010000000000000001 ";
  // The blanks bring SARVO and SARVO KYT to 20 characters each.
  const std::string banner = "ECF-IF SARVO" + Blanks(15) + "SARVO KYT" + Blanks(11);
  // Here the whole vector is compared, so the number and order of the lines count too. The E11
  // line repeats the state after the Z: last document 13 and a grand total of 28,90.
  EXPECT_EQ(testing_support::ExpectedIdentificationLines(model, 1, true, house),
            (std::vector<std::string>{
                "E00" + ecf + "01" + banner +
                    "000000"
                    "01"
                    "11222333000181"
                    "00000000000000"
                    "00000000000000"
                    "SARVO SISTEMAS" +
                    Blanks(26) + "PDV" + Blanks(37) + "1.0" + Blanks(7) + Blanks(84),
                "E01" + ecf + banner +
                    "01.00.08  "
                    "20260102"
                    "093015"
                    "001"
                    "11222333000181"
                    "TDM"
                    "000001"
                    "000001"
                    "20240305"
                    "20240305"
                    "01.02.28"
                    "AC1704 01.00.00",
                "E11" + ecf + "SARVO KYT" + Blanks(11) +
                    "000001"
                    "000001"
                    "000013"
                    "000002"
                    "000001"
                    "000000000000"
                    "000000"
                    "000000"
                    "000000"
                    "000000000000002890"
                    "20240305"
                    "080300",
            }));
}

TEST_F(RfdDeriverTest, CancellationsBlankDescriptionsAndTheSecondZ) {
  // This reduction takes document 11, so the cancelled coupon is 12, its cancellation 13, the
  // second coupon 14 and the closing Z 15.
  day.Reduction();  // Z 1 closes the day before
  day.StartDay({6, 3, 2024});
  model.SetText("FormaLinhaAliquota", "%");
  model.SetInteger("PermiteISS", 15);
  // The fields are code, description, unit, quantity, price and tax rate slot. The first
  // description is left empty to bring out the replacement text, and the total is 3,00.
  ASSERT_TRUE(day.Coupon({{"5", "", "UN", "1", "1,00", "0"}, {"6", "B", "UN", "1", "2,00", "3"}}));
  // Cancels the coupon just finished, and takes a document number of its own.
  Do("CancelaCupom");
  day.NextMinute();
  Do("AbreCupomFiscal");
  Do("VendeItem",
     R"(CodProduto="7" NomeProduto="C" Quantidade=1 PrecoUnitario=3,00 CodAliquota=0)");
  Do("VendeItem",
     R"(CodProduto="8" NomeProduto="D" Quantidade=1 PrecoUnitario=4,00 CodAliquota=0)");
  // The item is cancelled while the coupon is still open, which leaves 4,00 to pay, and only those
  // 4,00 count in the rate total.
  Do("CancelaItemFiscal", "NumItem=1");
  Do("PagaCupom", R"(NomeMeioPagamento="Dinheiro" Valor=4,00)");
  Do("EncerraDocumento");
  day.Reduction();

  std::vector<std::string> lines = ExpectedDocumentLines(model, 2);
  // Picks the lines that begin with a prefix, in their original order; rfind with position 0 tests
  // the start of the line and nowhere else.
  auto starting = [&](const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  };
  const std::string first = "E15" + kHeader + "000012000001";   // the coupon cancelled later
  const std::string second = "E15" + kHeader + "000014000002";  // after its cancellation
  // Coupon lines put the coupon counter before the document number, 000001 then 000012, while item
  // lines have them the other way round. The cancelled coupon keeps its 3,00 and is marked S.
  EXPECT_THAT(starting("E14" + kHeader + "000001000012"),
              ElementsAre(testing::HasSubstr("00000000000300S0000000000000A")));
  // A fatal check, because the lines below index both items.
  ASSERT_EQ(starting(first).size(), 2u);
  // The description starts 17 characters after the prefix: 3 for the item number and 14 for the
  // product code.
  EXPECT_EQ(starting(first)[0].substr(first.size() + 17, 14), "ERRO DESCRICAO");
  // The skipped fields are item number 3, code 14, description 100, quantity 7, unit 3, three
  // amounts of 8 and the net value 14, 165 in all. The 8 characters read are the 7 of the tax rate
  // and the cancelled mark.
  EXPECT_EQ(starting(first)[1].substr(first.size() + 3 + 14 + 100 + 7 + 3 + 8 * 3 + 14, 8),
            "03S0500N")
      << "a cancelled coupon's items are not cancelled themselves";
  // The cancelled item still has its line; only its mark tells it from the other.
  ASSERT_EQ(starting(second).size(), 2u);
  // The length of the first prefix serves here as well, as both prefixes are equally long.
  EXPECT_EQ(starting(second)[0].substr(first.size() + 3 + 14 + 100 + 7 + 3 + 8 * 3 + 14, 8),
            "00T1800S");
  EXPECT_THAT(starting("E16"), testing::SizeIs(1)) << "only the Z: the cancellation has none";
  EXPECT_THAT(starting("E12"), ElementsAre(testing::EndsWith("S")));
  // Rate lines with "%": numbered from 00 since slot 0 holds a rate.
  EXPECT_THAT(lines, Contains("E13" + kHeader +
                              "000002"
                              "00T1800"
                              "0000000000400"));
  // Counts all E13 lines of the reduction, which hold totals such as DT besides the tax rates, so
  // a change in either group moves this number.
  EXPECT_THAT(starting("E13" + kHeader + "000002"), testing::SizeIs(15));
}

}  // namespace
