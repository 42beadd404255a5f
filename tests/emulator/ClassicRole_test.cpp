// The classic role over the printer model, driven without a device: framing, reply shapes, the
// coupon and document rules, refusals and the fault scripts.
#include "emulator/ClassicRole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/RecordingSink.h"

namespace emulator {
namespace {

using testing_support::RecordingSink;

// STX, ESC and "$" open a command and ETX closes it.
std::string Frame(std::string_view text) {
  return "\x02\x1B$" + std::string(text) + "\x03";
}

// The parts of a reply the host reads: the mark, and what follows the six-character head.
struct Reply {
  // Matches none of the marks '+', '-' or 'S', so a reply that Parse rejects fails the mark
  // checks.
  char mark = '?';
  std::string body;
};

Reply Parse(const std::string& reply) {
  // Seven bytes are the least that works: STX, the mark, four more head characters and ETX, with
  // an empty body. For "\x02-120022\x03" the body is "22", the error number.
  if (reply.size() < 7 || reply.front() != '\x02' || reply.back() != '\x03') return {};
  return {reply[1], reply.substr(6, reply.size() - 7)};
}

// A sale on family 640: quantity 6 digits (3 decimals), price in cents, unit UN.
std::string Sale(std::string quantity, std::string price, std::string tax = "T01",
                 std::string discount = "000000000000000") {
  // The field widths matter, because the fields follow one another without separators. A quantity
  // of "002000" is 2 units and a price of "00000000150" is 1,50.
  return "11-" + quantity + price + tax + "&" + discount + "UN" + "0000000007891" + "0" +
         "LEITE               ";
}

class ClassicRoleTest : public testing::Test {
 protected:
  std::string Send(std::string_view text) {
    // A new sink for each command keeps earlier replies out of the result; its copy in lastSink
    // lets a test look at the separate writes and pauses.
    RecordingSink sink;
    role.Receive(Frame(text), sink);
    lastSink = sink;
    return sink.Joined();
  }
  Reply Exchange(std::string_view text) { return Parse(Send(text)); }
  // Carries out each command and expects it done.
  void Run(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      Reply reply = Exchange(text);
      // A failed ASSERT leaves Run but not the test that called it, so later checks in that test
      // still execute and may fail as a consequence.
      ASSERT_EQ(reply.mark, '+') << text << " refused with " << reply.body;
    }
  }
  std::int64_t Cents(std::string_view name) { return model.Money(name).value_or(-1) / 100; }

  PrinterModel model;
  std::mutex mutex;
  FrameRecorder recorder;
  FaultScript faults;
  // Members are initialised in the order they are declared, so the model, mutex, recorder and
  // faults must stay above the role that is built from them.
  ClassicRole role{RoleContext{model, mutex, recorder, faults}};
  RecordingSink lastSink;
};

TEST_F(ClassicRoleTest, GathersFramesFromAnyPiecesAndRecordsThemAsReceived) {
  RecordingSink sink;
  // Bytes before STX are skipped, and the frame's first three bytes alone bring no reply.
  role.Receive("\x06lixo" + Frame("150").substr(0, 3), sink);
  EXPECT_TRUE(sink.writes.empty());
  // One call brings the rest of the first frame, a whole second one and the first two bytes of a
  // third.
  role.Receive(Frame("150").substr(3) + Frame("34M41") + Frame("30").substr(0, 2), sink);
  // Discards the piece of "30" still waiting, so it neither gets recorded nor spoils the frame for
  // "32".
  role.Reset();
  role.Receive(Frame("32"), sink);
  EXPECT_EQ(recorder.Frames(),
            (std::vector<std::string>{Frame("150"), Frame("34M41"), Frame("32")}));
  // The register number is not part of the recorded command: "34M41" is listed as "34M". The fault
  // scripts are keyed by the same short form.
  EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"150", "34M", "32"}));
  EXPECT_EQ(sink.writes.size(), 3u);
}

// One exchange: setUp prepares the model, text is sent, and reply is the complete answer with its
// STX and ETX, compared byte for byte.
struct ShapeCase {
  const char* name;
  std::string text;
  std::function<void(PrinterModel&)> setUp;
  std::string reply;
};

class ClassicShapeTest : public ClassicRoleTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ClassicShapeTest, RepliesInTheShapeTheHostParses) {
  GetParam().setUp(model);
  EXPECT_EQ(Send(GetParam().text), GetParam().reply);
}

// Sixteen groups of four digits: 1800, 1200, 0700 and 0500, then twelve of zeros.
const std::string kRates = "1800120007000500" + std::string(48, '0');

// A reply starts with '+' when the command was done, '-' when it was refused and 'S' when it
// carries data. The two command digits and "00" follow, then the error number or the data. A
// command text that is empty is answered as command 00 with error 10.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClassicShapeTest,
    testing::Values(
        ShapeCase{"DoneCarriesNumberAndZeroError", "150", [](PrinterModel&) {}, "\x02+150000\x03"},
        ShapeCase{"RefusalCarriesTheErrorNumber", "12001", [](PrinterModel&) {}, "\x02-120022\x03"},
        ShapeCase{"UnknownCommand", "99", [](PrinterModel&) {}, "\x02-990002\x03"},
        ShapeCase{"FrameWithoutEscDollar", "", [](PrinterModel&) {}, "\x02-000010\x03"},
        ShapeCase{"TaxRates", "30", [](PrinterModel&) {}, "\x02S3000" + kRates + "\x03"},
        ShapeCase{"FlagsIdle", "32", [](PrinterModel&) {},
                  "\x02S3200"
                  "00000000000000"
                  "\x03"},
        ShapeCase{"FlagsFromIndicators", "32",
                  [](PrinterModel& m) {
                    // Six indicators are set and six bits appear in the reply: three in 4C, one in
                    // 80 and two in 42. The idle case above shows zeros in the same places.
                    m.SetIndicator("DiaFechado", 1);
                    m.SetIndicator("IntervencaoTecnica", 1);
                    m.SetIndicator("HorarioVerao", 1);
                    m.SetIndicator("SemPapel", 1);
                    m.SetIndicator("SensorGaveta", 1);
                    m.SetIndicator("SensorPoucoPapel", 1);
                  },
                  "\x02S3200"
                  "4C8042"
                  "00000000"
                  "\x03"},
        ShapeCase{"FlagsManagerialOpen", "32",
                  [](PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); },
                  "\x02S3200"
                  "000200"
                  "00000000"
                  "\x03"},
        ShapeCase{"ClockDdmmyyHhmmss", "33",
                  [](PrinterModel& m) {
                    // Single-digit parts check the padding: day 5 and month 3 must come out as
                    // "0503", and the year is cut to "24".
                    m.SetClock(DateTime{{5, 3, 2024}, {14, 7, 9}});
                  },
                  "\x02S3300"
                  "050324140709"
                  "\x03"},
        ShapeCase{"CounterCOO", "34M41", [](PrinterModel& m) { m.SetInteger("COO", 1234); },
                  "\x02S3400"
                  "001234"
                  "\x03"},
        ShapeCase{"CounterCRZ", "34M42", [](PrinterModel& m) { m.SetInteger("CRZ", 7); },
                  "\x02S3400"
                  "0007"
                  "\x03"},
        ShapeCase{"MoneyInCents", "34M40",
                  [](PrinterModel& m) { m.SetMoney("TotalDiaVendaBruta", MoneyFromCents(12345)); },
                  "\x02S3400"
                  "00000000012345"
                  "\x03"},
        ShapeCase{"GrandTotalEighteenDigits", "34M39",
                  [](PrinterModel& m) { m.SetMoney("GT", MoneyFromCents(5)); },
                  "\x02S3400"
                  "000000000000000005"
                  "\x03"},
        ShapeCase{"Text", "34M49", [](PrinterModel&) {},
                  "\x02S3400"
                  "SV010000000000000001"
                  "\x03"},
        ShapeCase{"PaymentMeansNameAndDayAmount", "34M51", [](PrinterModel&) {},
                  "\x02S3400"
                  "Cheque          "
                  "00000000000000"
                  "\x03"},
        ShapeCase{"UnprogrammedPaymentMeans", "34M65", [](PrinterModel&) {},
                  "\x02S3400" + std::string(16, ' ') +
                      "00000000000000"
                      "\x03"},
        ShapeCase{"ServiceTaxSlots", "34M86", [](PrinterModel&) {},
                  "\x02S3400"
                  "1000"
                  "\x03"},
        ShapeCase{"LastZDate", "34M83",
                  [](PrinterModel& m) {
                    // CRZ picks the entry that is read, here DataReducao[3]. While no reduction
                    // has been counted, as in the next case, the date is six zeros.
                    m.SetInteger("CRZ", 3);
                    m.SetDate("DataReducao[3]", Date{9, 1, 2025});
                  },
                  "\x02S3400"
                  "090125"
                  "\x03"},
        ShapeCase{"NoZYet", "34M83", [](PrinterModel&) {},
                  "\x02S3400"
                  "000000"
                  "\x03"},
        ShapeCase{"UnknownRegister", "34M99", [](PrinterModel&) {}, "\x02-340057\x03"},
        ShapeCase{"RegisterNotNumeric", "34MAB", [](PrinterModel&) {}, "\x02-340003\x03"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST_F(ClassicRoleTest, CouponSellsCancelsTotalizesPaysAndCloses) {
  Run({"10"});
  EXPECT_EQ(model.Document(), DocumentType::FiscalCoupon);
  EXPECT_EQ(Exchange("32").body.substr(0, 2), "81");             // open, and cancellable
  Run({Sale("002000", "00000000150"),                            // 2 x 1,50
       Sale("001500", "00000001000", "T02", "000000000000100"),  // 1,5 x 10,00 - 1,00
       "12002"});
  // Item 2 was worth 15,00 less 1,00 and is cancelled by "12002", so the 3,00 of item 1 are left.
  EXPECT_EQ(Exchange("34M96").body, "00000000000300");
  // Takes 0,50 off the coupon, leaving the 2,50 that the payments have to cover.
  Run({"06&000000000000050"});
  EXPECT_EQ(Exchange("34M96").body, "00000000000250");
  EXPECT_EQ(Exchange("08S000").body, "58");  // nothing paid yet
  // The first payment gives 1,00 to means 01. The second has an amount of zero and takes what is
  // still owed, 2,50 - 1,00 = 1,50, as the registers read further down confirm. In the closing
  // command "008" is the length of the message that follows.
  Run(
      {"0701000000000000100"
       "1",
       "0702000000000000000"
       "0",
       "08S008Obrigado"});

  EXPECT_EQ(model.Document(), DocumentType::None);
  EXPECT_EQ(model.Integer("TipoUltimoDocEmitido"), 3);
  // Gross sales count both items before any discount, and the cancelled one stays in: 3,00 +
  // 15,00.
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 300 + 1500);
  // The discount on item 2 and the one on the whole coupon add up, even though item 2 was
  // cancelled.
  EXPECT_EQ(Cents("TotalDiaDescontos"), 100 + 50);
  // A cancelled item counts at its net value, 15,00 - 1,00.
  EXPECT_EQ(Cents("TotalDiaCancelamentosICMS"), 1400);
  EXPECT_EQ(Cents("GT"), 1800);
  EXPECT_EQ(Cents("TotalDocValorPago"), 250);
  // A means of payment answers with its name padded to 16 characters and then 14 digits of cents.
  EXPECT_EQ(Exchange("34M50").body, "Dinheiro        00000000000100");
  EXPECT_EQ(Exchange("34M51").body, "Cheque          00000000000150");
  ASSERT_EQ(model.DetailTape().size(), 1u);
  EXPECT_NE(model.DetailTape()[0].image.find("Obrigado"), std::string::npos);
}

TEST_F(ClassicRoleTest, LastCouponCanBeCancelledOnceAndOnlyWhileNoDocumentFollowed) {
  // One unit at 5,00, paid in full by the zero amount, then closed. Command "14" acts on a closed
  // coupon.
  Run({"10", Sale("001000", "00000000500"),
       "0701000000000000000"
       "0",
       "08S000"});
  Run({"14"});
  EXPECT_EQ(Cents("TotalDiaCancelamentosICMS"), 500);
  EXPECT_EQ(model.Integer("CFC"), 1);
  // The coupon is already cancelled, so a second "14" gets error 32.
  EXPECT_EQ(Exchange("14").body, "32");

  // The same coupon again, but with an X reading after it; that alone is enough for "14" to be
  // refused.
  Run({"10", Sale("001000", "00000000500"),
       "0701000000000000000"
       "0",
       "08S000", "150"});
  EXPECT_EQ(Exchange("14").body, "32");
}

TEST_F(ClassicRoleTest, SaleLayoutsOfBothFamilies) {
  Run({"10"});
  // Family 650: 7-digit quantity; "H" prices carry three decimals.
  Run(
      {"11H0002000"
       "00000012345"
       "T01&000000000000000"
       "UN"
       "0000000000001"
       "0" +
       std::string(20, 'X')});
  // With "H" the price 12345 means 12,345, so 2 units come to 24,69.
  EXPECT_EQ(Exchange("34M96").body, "00000000002469");
  // With "-" the quantity is back to six digits and the price to cents: 1 x 1,50 raises the total
  // from 24,69 to 26,19. The digit after the product code is 2 here, and the description is much
  // longer than 20 characters.
  Run(
      {"11-001000"
       "00000000150"
       "T01&000000000000000"
       "KG"
       "0000000000002"
       "2" +
       std::string(38, 'Y') + "Peso (KG) X Preco(R$/KG)         Valor"});
  EXPECT_EQ(Exchange("34M96").body, "00000000002619");
}

// The commands in before must all succeed; text is then sent and has to be refused with error, the
// two digits at the end of the reply.
struct RefusalCase {
  const char* name;
  std::vector<std::string> before;
  std::string text;
  std::string error;
};

class ClassicRefusalTest : public ClassicRoleTest,
                           public testing::WithParamInterface<RefusalCase> {};

TEST_P(ClassicRefusalTest, RefusesWhatThePrinterWouldNotDo) {
  Run(GetParam().before);
  Reply reply = Exchange(GetParam().text);
  EXPECT_EQ(reply.mark, '-');
  EXPECT_EQ(reply.body, GetParam().error);
}

// Cases about the contents of a sale open a coupon first, since without one the answer would be 22
// whatever the fields hold. Lengths that do not fit give 10, as with "08S005abc", which announces
// five characters and brings three. The date case starts on 32/01/24.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClassicRefusalTest,
    testing::Values(
        RefusalCase{"SaleWithoutCoupon", {}, Sale("001000", "00000000100"), "22"},
        RefusalCase{"QuantityNotNumeric", {"10"}, Sale("0010A0", "00000000100"), "03"},
        RefusalCase{"TaxKindUnknown", {"10"}, Sale("001000", "00000000100", "X01"), "15"},
        RefusalCase{"TaxSlotNotProgrammed", {"10"}, Sale("001000", "00000000100", "T09"), "18"},
        RefusalCase{"SaleCut", {"10"}, Sale("001000", "00000000100").substr(0, 40), "10"},
        RefusalCase{
            "SaleAfterTotal", {"10", "06&000000000000000"}, Sale("001000", "00000000100"), "50"},
        RefusalCase{"ItemThatDoesNotExist", {"10"}, "12001", "31"},
        RefusalCase{
            "ItemCancelledTwice", {"10", Sale("001000", "00000000100"), "12001"}, "12001", "31"},
        RefusalCase{"AdjustmentWithoutMark", {"10"}, "06%000000000000001", "05"},
        RefusalCase{"UnprogrammedPaymentMeans",
                    {"10"},
                    "0709000000000000100"
                    "1",
                    "57"},
        RefusalCase{"CouponInsideCoupon", {"10"}, "10", "23"},
        RefusalCase{"XReadingDuringCoupon", {"10"}, "150", "23"},
        RefusalCase{"ZDuringManagerialReport", {"151"}, "160", "25"},
        RefusalCase{"SecondZOfTheDay", {"160"}, "160", "29"},
        RefusalCase{"CouponAfterZ", {"160"}, "10", "29"},
        RefusalCase{"LineWithoutReport", {}, "260texto", "24"},
        RefusalCase{"CloseWithoutNonFiscal", {}, "21", "24"},
        RefusalCase{"CashLineWithoutNonFiscal", {}, "2301000000000000100%0000", "24"},
        RefusalCase{"FiscalMemoryBadDate", {}, "17320124010224", "16"},
        RefusalCase{"CloseMessageLengthWrong", {"10"}, "08S005abc", "10"},
        RefusalCase{"DrawerWithOtherBytes", {}, "240XP", "10"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(ClassicRoleTest, DocumentsReportsAndDrawerChangeTheModel) {
  // The line is filled to 40 characters, 7 of text and 33 blanks; the image checked below has the
  // line feed straight after the text, so the blanks are not kept.
  Run({"151", "260" + std::string("LINHA 1") + std::string(33, ' '), "21"});
  ASSERT_EQ(model.DetailTape().size(), 1u);
  EXPECT_EQ(model.DetailTape()[0].type, DocumentType::ManagerialReport);
  EXPECT_NE(model.DetailTape()[0].image.find("LINHA 1\n"), std::string::npos);

  Run({"22", "2301000000000002500%0000", "21", "20", "21"});
  EXPECT_EQ(model.Integer("TipoUltimoDocEmitido"), 5);

  // Two fiscal memory readings, one by date (01/02/24 to the leap day 29/02/24) and one by number
  // (1 to 3), then an X reading. The managerial report printed earlier is not among the three
  // reports counted.
  Run({"17010224290224",
       "180001"
       "0003",
       "150"});
  ASSERT_EQ(model.reports.size(), 3u);
  EXPECT_TRUE(model.reports[0].range.byDate);
  EXPECT_EQ(model.reports[0].range.lastDate, (Date{29, 2, 2024}));
  EXPECT_EQ(model.reports[1].range.last, 3);
  EXPECT_EQ(model.reports[2].command, "150");

  // The byte 0x14 before "P" is required: the refusal cases send "240XP" and get error 10.
  Run({"240\x14P"});
  EXPECT_EQ(model.Indicator("SensorGaveta"), 1);

  // The clock and the day's total are set before the Z reduction because it files both: the date
  // and the 9,90 go to entry 1, and the day's total restarts at zero.
  model.SetClock(DateTime{{7, 8, 2024}, {10, 0, 0}});
  model.SetMoney("TotalDiaVendaBruta", MoneyFromCents(990));
  Run({"160"});
  EXPECT_EQ(model.Integer("CRZ"), 1);
  EXPECT_EQ(model.DateRegister("DataReducao[1]"), (Date{7, 8, 2024}));
  EXPECT_EQ(model.Money("VendaBrutaReducao[1]"), MoneyFromCents(990));
  EXPECT_EQ(Cents("TotalDiaVendaBruta"), 0);
  EXPECT_EQ(Exchange("34M83").body, "070824");
}

TEST_F(ClassicRoleTest, FaultsReplaceOrReshapeTheReply) {
  // The count of 1 uses the fault up on the first matching command, so the same command sent again
  // gets its normal reply.
  faults.Add("01", 1, Fault::Error("44"));
  EXPECT_EQ(Send("01000"), "\x02-010044\x03");
  EXPECT_EQ(Send("01000"), "\x02+010000\x03");

  // The given text takes the place of the error digits, leaving a reply whose error number cannot
  // be read as a number.
  faults.Add("11", 0, Fault::NonNumeric("X1"));
  EXPECT_EQ(Send(Sale("001000", "00000000100")), "\x02-1100X1\x03");

  // Just the data is given here; the head "S3300" and the framing are added around it.
  faults.Add("33", 1, Fault::CustomReply("S", "311299235959"));
  EXPECT_EQ(Send("33"),
            "\x02S3300"
            "311299235959"
            "\x03");

  faults.Add("150", 1, Fault::Silent());
  EXPECT_EQ(Send("150"), "");
  EXPECT_TRUE(model.reports.empty());  // a silent printer did not print

  // Both sends are split; lastSink holds the second. The 13 bytes leave as 3, 4 and the remaining
  // 6, with a pause between one piece and the next.
  faults.Add("34M", 2, Fault::InPieces({3, 4}));
  Send("34M41");
  Send("34M41");
  EXPECT_EQ(lastSink.writes, (std::vector<std::string>{"\x02S3", "4000", "00000\x03"}));
  EXPECT_EQ(lastSink.pauses.size(), 2u);

  // These bytes go out exactly as given, with no head or framing added: a refusal frame without
  // its ETX, then a rates reply cut after one rate.
  faults.Add("30", 1,
             Fault::GarbageBytes("\x02-300022\x02S3000"
                                 "1800\x03"));
  EXPECT_EQ(Send("30"),
            "\x02-300022\x02S3000"
            "1800\x03");

  // The reply itself is unchanged; the delay shows up as a single pause in the sink.
  faults.Add("32", 1, Fault::Delayed(std::chrono::milliseconds(250)));
  EXPECT_EQ(Parse(Send("32")).mark, 'S');
  EXPECT_EQ(lastSink.pauses,
            (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250)}));
}

}  // namespace
}  // namespace emulator
