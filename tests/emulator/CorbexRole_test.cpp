// The Corbex role over the printer model, driven without a device: reply shapes, errors, fault
// scripts, reports and the print image served piece by piece.
#include "emulator/CorbexRole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emulator/DocumentCommands.h"
#include "support/RecordingSink.h"

namespace emulator {
namespace {

using testing_support::RecordingSink;

// The reply taken apart: code is the field where a request has its command, data is the whole
// parameter section, not split further.
struct Reply {
  std::string code, data;
};

// The message the host builds from an error reply: the 3rd ';' field of the reply, split at '"',
// fields 2 and 4 joined by " - ".
std::string HostMessage(const std::string& reply) {
  // Returns the nth field, counted from 1, by stepping over n - 1 separators. With too few
  // separators the result is empty.
  auto field = [](const std::string& text, int n, char separator) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
      start = text.find(separator, start);
      if (start == std::string::npos) return std::string();
      ++start;
    }
    // For the last field the second find gives npos. The count is then far larger than the text,
    // and substr cuts it down to what is left.
    return text.substr(start, text.find(separator, start) - start);
  };
  // In data shaped like a="X" b="Y", splitting at the quote gives a=, X, b= and Y, so fields 2 and
  // 4 are the two texts and the message is X - Y.
  std::string data = field(reply, 3, ';');
  return field(data, 2, '"') + " - " + field(data, 4, '"');
}

// Each test gets a fresh model, recorder and fault script around one role. Tests change the model
// or the script directly and then look at what the role wrote and what it left in the model.
class CorbexRoleTest : public testing::Test {
 protected:
  // Sends one frame (packet 7) and returns the bytes written back.
  std::string Send(const std::string& command, const std::string& parameters = "") {
    // A new sink for each call keeps the writes of one exchange apart from those before it.
    RecordingSink sink;
    // Requests have the same shape as replies, so the reply builder also makes the request, with
    // the command in the place of the code.
    role.Receive(BuildCorbexReply("7", command, parameters), sink);
    // Kept for tests that look at the separate writes, which the joined text no longer shows.
    lastSink = sink;
    return sink.Joined();
  }
  Reply Exchange(const std::string& command, const std::string& parameters = "") {
    auto reply = ParseCorbexFrame(Send(command, parameters));
    // A reply that does not parse, such as silence, gives an empty code. A test expecting "0" or
    // an error code then fails instead of reading a missing frame.
    if (!reply) return {};
    return {reply->command, reply->parameters};
  }

  // The role works on this very object, so a test can prepare registers before a command and read
  // the effects afterwards.
  PrinterModel model;
  std::mutex mutex;
  FrameRecorder recorder;
  FaultScript faults;
  // Has to stay below the four members it is built from: members are initialised in the order of
  // their declaration, and the role must not be given objects that do not exist yet.
  CorbexRole role{RoleContext{model, mutex, recorder, faults}};
  RecordingSink lastSink;
};

// One register reading: setUp puts the value in the model, command and parameters ask for it, and
// data is the exact parameter section expected back.
struct ShapeCase {
  const char* name;
  const char* command;
  const char* parameters;
  std::function<void(PrinterModel&)> setUp;
  const char* data;
};

class ReplyShapeTest : public CorbexRoleTest, public testing::WithParamInterface<ShapeCase> {};

// The money cases show the scale of the registers. 1234 cents are stored and sent as 123400, four
// decimals in all, while a raw 5 comes back as 5.
TEST_P(ReplyShapeTest, AnswersInTheShapeOfTheRegisterKind) {
  GetParam().setUp(model);
  Reply reply = Exchange(GetParam().command, GetParam().parameters);
  EXPECT_EQ(reply.code, "0");
  EXPECT_EQ(reply.data, GetParam().data);
}

// Stored text goes out between quotes with its own quotes, semicolons and braces unescaped, so
// TextAsStored also checks that such a reply can still be parsed. IndicatorOff changes nothing in
// the model and relies on the indicator starting at 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplyShapeTest,
    testing::Values(
        ShapeCase{"Integer", "LeInteiro", R"(NomeInteiro="CRZ")",
                  [](PrinterModel& m) { m.SetInteger("CRZ", 42); }, "ValorInteiro=42"},
        ShapeCase{"MoneyTwoDigitsMoreThanCents", "LeMoeda", R"(NomeDadoMonetario="GT")",
                  [](PrinterModel& m) { m.SetMoney("GT", MoneyFromCents(1234)); },
                  "ValorMoeda=123400"},
        ShapeCase{"IndexedRegister", "LeMoeda", R"(NomeDadoMonetario="TotalDiaMeioPagamento[2]")",
                  [](PrinterModel& m) { m.SetMoney("TotalDiaMeioPagamento[2]", 5); },
                  "ValorMoeda=5"},
        ShapeCase{"TextAsStored", "LeTexto", R"(NomeTexto="Cliche")",
                  [](PrinterModel& m) { m.SetText("Cliche", "A \"B\"; {C}\xC7"); },
                  "ValorTexto=\"A \"B\"; {C}\xC7\""},
        ShapeCase{"Date", "LeData", R"(NomeData="DataReducao[3]")",
                  [](PrinterModel& m) {
                    // Day, month and year stand in that order, and the reply fills day and month
                    // up to two digits.
                    m.SetDate("DataReducao[3]", Date{5, 3, 2024});
                  },
                  "ValorData=#05/03/2024#"},
        ShapeCase{"Time", "LeHora", R"(NomeHora="HoraReducao[3]")",
                  [](PrinterModel& m) {
                    m.SetTime("HoraReducao[3]", TimeOfDay{9, 8, 7});
                  },
                  "ValorHora=#09:08:07#"},
        ShapeCase{"ClockDate", "LeData", R"(NomeData="Data")",
                  [](PrinterModel& m) {
                    // Data is answered from the model's clock, with no register of that name being
                    // set. Hora below works the same way.
                    m.SetClock(DateTime{{29, 2, 2024}, {23, 59, 58}});
                  },
                  "ValorData=#29/02/2024#"},
        ShapeCase{"ClockTime", "LeHora", R"(NomeHora="Hora")",
                  [](PrinterModel& m) {
                    m.SetClock(DateTime{{29, 2, 2024}, {23, 59, 58}});
                  },
                  "ValorHora=#23:59:58#"},
        ShapeCase{"IndicatorOn", "LeIndicador", R"(NomeIndicador="SensorGaveta")",
                  [](PrinterModel& m) { m.SetIndicator("SensorGaveta", 1); },
                  "ValorNumericoIndicador=1 ValorIndicador=1"},
        ShapeCase{"IndicatorOff", "LeIndicador", R"(NomeIndicador="HorarioVerao")",
                  [](PrinterModel&) {}, "ValorNumericoIndicador=0 ValorIndicador=0"},
        ShapeCase{"DocumentInIssue", "LeInteiro", R"(NomeInteiro="TipoDocEmEmissao")",
                  [](PrinterModel& m) { m.OpenDocument(DocumentType::ManagerialReport); },
                  "ValorInteiro=15"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST_F(CorbexRoleTest, RepliesCarryThePacketOfTheFrame) {
  RecordingSink sink;
  // Packet 231 differs from the 7 that Send uses, so a packet fixed in the role would show. The
  // reply has 22 characters through its last semicolon, hence the length 21.
  role.Receive(R"({231;LeInteiro;NomeInteiro="COO";31})", sink);
  EXPECT_EQ(sink.Joined(), "{231;0;ValorInteiro=0;21}");
}

TEST_F(CorbexRoleTest, ErrorsCarryTwoQuotedTextsTheHostJoins) {
  // The raw reply is kept instead of an Exchange, because HostMessage splits the frame itself, as
  // the host does.
  std::string unknownRegister = Send("LeMoeda", R"(NomeDadoMonetario="Nada")");
  EXPECT_EQ(ParseCorbexFrame(unknownRegister)->command, "8003");
  EXPECT_EQ(HostMessage(unknownRegister),
            "ErroCMDRegistradorInexistente - Registrador Nada inexistente");

  // An unknown command has its own code, 8000, apart from the 8003 of an unknown register, and its
  // message names the command as it was sent.
  std::string unknownCommand = Send("Inventado", "");
  EXPECT_EQ(ParseCorbexFrame(unknownCommand)->command, "8000");
  EXPECT_EQ(HostMessage(unknownCommand),
            "ErroCMDComandoInexistente - Comando Inventado inexistente");

  // A name carrying the separators the host splits at must not break its message.
  std::string quoted = Send("LeTexto", R"(NomeTexto="a\x22;b")");
  // The escape \x22 decodes to a quote, so the register asked for is a";b. Both separators are
  // left out of the message, which leaves ab.
  EXPECT_EQ(HostMessage(quoted), "ErroCMDRegistradorInexistente - Registrador ab inexistente");
}

TEST_F(CorbexRoleTest, MissingOrMalformedParametersAreRefused) {
  // The first rows are a missing name, a name without quotes, an open quote, a number that is none
  // and a reading without a range. All of them must end in the same code, whatever the command.
  for (auto [command, parameters] : std::vector<std::pair<std::string, std::string>>{
           {"LeInteiro", ""},
           {"LeInteiro", "NomeInteiro=COO"},
           {"LeData", R"(NomeData="Data)"},
           {"AvancaPapel", "Avanco=abc"},
           {"EmiteLeituraMF", "LeituraSimplificada=false"},
           // Dates and times that do not exist, and ranges that run backwards.
           {"ProgramaRelogio", "Data=#31/02/2027# Hora=#10:00:00#"},
           {"ProgramaRelogio", "Data=#01/01/2027# Hora=#25:99:99#"},
           {"ProgramaRelogio", "Data=#00/00/0000# Hora=#10:00:00#"},
           {"ProgramaRelogio", "Data=#01/01/2027# Hora=#-1:-1:-1#"},
           {"EmiteReducaoZ", "Hora=#24:00:00#"},
           {"EmiteLeituraMF", "DataInicial=#05/03/2024# DataFinal=#04/03/2024#"},
           {"EmiteLeituraMF", "ReducaoInicial=3 ReducaoFinal=2"},
           {"EmiteLeituraFitaDetalhe", "COOInicial=9 COOFinal=8"},
       }) {
    EXPECT_EQ(Exchange(command, parameters).code, "8001") << command << " " << parameters;
  }
  // The EmiteReducaoZ with hour 24 must be refused before it closes the day, so the counter has
  // not moved.
  EXPECT_EQ(model.Count("CRZ"), 0);
}

// What counts is the date and not the time passed since the Z. After a Z at 22:00 on the 5th,
// coupons are refused up to 23:59:59 and accepted one second past midnight.
TEST_F(CorbexRoleTest, TheDayAZClosedOpensAgainOnTheNextDay) {
  model.SetClock({{5, 3, 2024}, {22, 0, 0}});
  EXPECT_EQ(Exchange("EmiteReducaoZ").code, "0");
  EXPECT_EQ(Exchange("AbreCupomFiscal").code, "8040");
  model.SetClock({{5, 3, 2024}, {23, 59, 59}});
  EXPECT_EQ(Exchange("AbreCupomFiscal").code, "8040");
  model.SetClock({{6, 3, 2024}, {0, 0, 1}});
  EXPECT_EQ(Exchange("AbreCupomFiscal").code, "0");
}

TEST_F(CorbexRoleTest, RecordsEveryFrameAsReceived) {
  RecordingSink sink;
  std::string first = R"({2;LeData;NomeData="Data";25})";
  std::string second = R"({3;AvancaPapel;Avanco=30;22})";
  // The first chunk ends after {3;Avanca, nine characters into the second frame. The role has to
  // hold that start until the next Receive brings the rest.
  role.Receive("\r\n" + first + second.substr(0, 9), sink);
  role.Receive(second.substr(9), sink);
  // The line break before the first frame belongs to no frame and is not recorded.
  EXPECT_EQ(recorder.Frames(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"LeData", "AvancaPapel"}));
  // Shows that the frame received in two chunks was also carried out, not just recorded.
  EXPECT_EQ(model.paperAdvanced, 30);
}

TEST_F(CorbexRoleTest, ClosingADocumentMovesItToTheDetailTape) {
  // With no document open there is nothing to close, so the command answers 8010.
  EXPECT_EQ(Exchange("EncerraDocumento", R"(Operador="Ana")").code, "8010");
  model.OpenDocument(DocumentType::ManagerialReport);
  // Read after opening, because the tape entry must carry the number the document had while it was
  // open.
  std::int64_t coo = model.Count("COO");
  EXPECT_EQ(Exchange("EncerraDocumento", R"(Operador="Ana")").code, "0");
  EXPECT_EQ(model.Document(), DocumentType::None);
  // 15 is the same value TipoDocEmEmissao gives while a managerial report is open.
  EXPECT_EQ(model.Integer("TipoUltimoDocEmitido"), 15);
  EXPECT_EQ(model.lastOperator, "Ana");
  // ASSERT stops the test here if the tape is empty, since the next lines read its first entry.
  ASSERT_EQ(model.DetailTape().size(), 1u);
  EXPECT_EQ(model.DetailTape()[0].coo, coo);
  EXPECT_NE(model.DetailTape()[0].image.find("OPERADOR: Ana"), std::string::npos);
}

// The model adds up the paper advanced and counts the cuts, which lets a test check commands that
// leave nothing else to read.
TEST_F(CorbexRoleTest, PaperCommandsAreCounted) {
  EXPECT_EQ(Exchange("AvancaPapel", "Avanco=60").code, "0");
  EXPECT_EQ(Exchange("CortaPapel", "TipoCorte=0").code, "0");
  EXPECT_EQ(model.paperAdvanced, 60);
  EXPECT_EQ(model.cuts, 1);
}

TEST_F(CorbexRoleTest, PrintedReportTakesACooAndGoesOnTheTape) {
  // Starting values other than zero show that both counters go up by exactly one, 41 to 42 and 7
  // to 8, and are not set to a fixed number.
  model.SetInteger("COO", 41);
  model.SetInteger("GNF", 7);
  EXPECT_EQ(Exchange("EmiteLeituraX", R"(Operador="Ana")").code, "0");
  EXPECT_EQ(model.Count("COO"), 42);
  EXPECT_EQ(model.Count("GNF"), 8);
  ASSERT_EQ(model.DetailTape().size(), 1u);
  EXPECT_NE(model.DetailTape()[0].image.find("LEITURA X"), std::string::npos);
  // The printout carries the number after the increase, filled with zeros to six digits.
  EXPECT_NE(model.DetailTape()[0].image.find("COO:000042"), std::string::npos);
  EXPECT_EQ(Exchange("LeImpressao").data, "TextoImpressao=\"\"");  // nothing for the serial line
}

TEST_F(CorbexRoleTest, ReportsAreRefusedWhileADocumentIsOpen) {
  // Opened on the model itself, so no coupon command takes part in this test.
  model.OpenDocument(DocumentType::FiscalCoupon);
  EXPECT_EQ(Exchange("EmiteLeituraX", "").code, "8011");
  // A refused report leaves no request behind, which is how tests tell a refusal from a report
  // that was carried out.
  EXPECT_TRUE(model.reports.empty());
}

TEST_F(CorbexRoleTest, FiscalMemoryReadingRecordsThePeriodAsGiven) {
  // Kept in a variable because the request must hold the same text, character for character, next
  // to the values read from it.
  std::string parameters =
      "LeituraSimplificada=false DataInicial=#01/02/2024# DataFinal=#29/02/2024#";
  EXPECT_EQ(Exchange("EmiteLeituraMF", parameters).code, "0");
  ASSERT_EQ(model.reports.size(), 1u);
  const PrinterModel::ReportRequest& request = model.reports[0];
  EXPECT_EQ(request.command, "EmiteLeituraMF");
  EXPECT_EQ(request.parameters, parameters);
  EXPECT_TRUE(request.range.byDate);
  EXPECT_EQ(request.range.lastDate, (Date{29, 2, 2024}));
  EXPECT_FALSE(request.simplified);
  EXPECT_FALSE(request.toSerialLine);

  // The second request uses the other kind of range, by reduction numbers, and the other
  // destination. Together the two requests cover both values of simplified and toSerialLine.
  EXPECT_EQ(Exchange("EmiteLeituraMF",
                     R"(Destino="S" LeituraSimplificada=true ReducaoInicial=3 ReducaoFinal=5)")
                .code,
            "0");
  EXPECT_TRUE(model.reports[1].simplified);
  EXPECT_TRUE(model.reports[1].toSerialLine);
  EXPECT_EQ(model.reports[1].range.first, 3);
  EXPECT_EQ(model.reports[1].range.last, 5);
}

// Pulls the prepared image as a host does: LeImpressao until two short replies in a row, taking
// each reply's data from its 17th character without the last.
struct Download {
  // The pieces joined. Replies too short to count as a piece are in neither image nor pieces, but
  // they do count in replies.
  std::string image;
  std::vector<std::string> pieces;
  int replies = 0;
};

// Takes the exchange as a function, so the loop itself knows nothing of the role or the fixture.
Download Pull(const std::function<Reply()>& leImpressao) {
  Download download;
  int shortReplies = 0;
  // The limit of 1000 replies ends the test if the printer never sends two short replies in a row.
  while (shortReplies < 2 && download.replies < 1000) {
    Reply reply = leImpressao();
    ++download.replies;
    // An error ends the download at once. The failed reply is counted but adds no piece.
    if (reply.code != "0") break;
    // The prefix TextoImpressao=" takes 16 characters and the closing quote one more. For
    // TextoImpressao="abc", 20 characters long, this takes 3 from index 16, which is abc. Data of
    // 17 characters or fewer holds no text.
    std::string piece = reply.data.size() > 17 ? reply.data.substr(16, reply.data.size() - 17) : "";
    // A single byte counts as short too and is thrown away, so the printer must not send one as a
    // piece.
    if (piece.size() < 2) {
      ++shortReplies;
      continue;
    }
    // Short replies end the download only when they follow each other, so a full piece starts the
    // count again.
    shortReplies = 0;
    download.pieces.push_back(piece);
    download.image += piece;
  }
  return download;
}

// Adds the host's download loop to the role fixture, so that images are checked as the host would
// put them together.
class PrintImageTest : public CorbexRoleTest {
 protected:
  // Each piece goes through the whole path of frame, command and reply, so quotes and braces in
  // the image are also tried against the frame parser.
  Download PullAll() {
    return Pull([this] { return Exchange("LeImpressao"); });
  }
};

// ESC ! n, ESC E n, ESC blank x y, the literal mark '\', code-page bytes (128 Ç, 144 É, 181 Á,
// 198 ã), a '}' and a '"' in the text.
const std::string kImage =
    "\x1B!\x01RELAT\x80RIO\n\x1B"
    "E1T\x90TULO\x1B"
    "E0\n\x1B  \x05\x06"
    "A\\}B \"x\" \xB5\xC6{;}\n" +
    std::string(48, '-');

TEST_F(PrintImageTest, ServesTheImageInPiecesThenTwoShortReplies) {
  // Small pieces force many replies: kImage has 94 bytes, so it takes at least ten.
  model.printImagePieceSize = 10;
  model.PreparePrintImage(kImage);
  Download download = PullAll();
  EXPECT_EQ(download.image, kImage);
  EXPECT_GT(download.pieces.size(), 5u);
  for (const std::string& piece : download.pieces) EXPECT_LE(piece.size(), 10u);
  // The two extra replies are the short ones Pull waits for. More would mean a short reply
  // somewhere in the middle.
  EXPECT_EQ(download.replies, static_cast<int>(download.pieces.size()) + 2);
}

TEST_F(PrintImageTest, NeverEndsOnALoneByte) {
  // One byte over the piece size: a one-byte last piece would read as the end and be lost.
  model.printImagePieceSize = 10;
  // Cutting 11 bytes as 10 and 1 would lose the last x, because Pull drops a one-byte piece. The
  // bytes have to be shared out in another way.
  model.PreparePrintImage(std::string(11, 'x'));
  Download download = PullAll();
  EXPECT_EQ(download.image, std::string(11, 'x'));
}

TEST_F(PrintImageTest, SerialReportPreparesItsPrintout) {
  // A report to the serial line shows the current number, 9, and takes no new one, unlike the
  // printed report, which moves the counter on.
  model.SetInteger("COO", 9);
  EXPECT_EQ(Exchange("EmiteLeituraX", R"(Destino="S")").code, "0");
  EXPECT_EQ(model.Count("COO"), 9);  // nothing printed
  std::string image = PullAll().image;
  EXPECT_NE(image.find("LEITURA X"), std::string::npos);
  EXPECT_NE(image.find("COO:000009"), std::string::npos);
}

// A Z printed after midnight is listed on the date it carries; dates holding no Z are refused.
TEST_F(PrintImageTest, FiscalMemoryByDatesToTheSerialLineListsEachZOrRefuses) {
  // Two reductions, dated the 4th and the 6th, leave the 5th as a date without any, which the
  // refused reading asks for.
  RecordReduction(model, {{4, 3, 2024}, {23, 0, 0}});
  RecordReduction(model, {{6, 3, 2024}, {0, 30, 0}});
  // The blank at the end separates these parameters from the dates appended to them.
  const std::string serial = R"(Destino="S" LeituraSimplificada=false )";
  const std::string refused =
      Send("EmiteLeituraMF", serial + "DataInicial=#05/03/2024# DataFinal=#05/03/2024#");
  EXPECT_EQ(ParseCorbexFrame(refused)->command, "8089");
  EXPECT_EQ(HostMessage(refused), "ErroCMDDataInvalida - Data solicitada inexistente.");
  // The refusal comes before the request is recorded, so it leaves no trace in the model.
  EXPECT_TRUE(model.reports.empty());

  EXPECT_EQ(
      Exchange("EmiteLeituraMF", serial + "DataInicial=#04/03/2024# DataFinal=#06/03/2024#").code,
      "0");
  const std::string image = PullAll().image;
  // The literal is split after \xE5 because a hexadecimal escape takes every hexadecimal digit
  // that follows, and the E of the next part is one.
  const std::size_t title = image.find(
      "REDU\x80\xE5"
      "ES DI\xB5RIAS");
  // The position is used as the start of the next searches, which keeps them from matching
  // anything above the title. It has to be valid, hence ASSERT.
  ASSERT_NE(title, std::string::npos);
  EXPECT_NE(image.find("0001 04/03/2024 ", title), std::string::npos);
  EXPECT_NE(image.find("0002 06/03/2024 ", title), std::string::npos);
  // On paper the same dates print the report, saying that it holds no Z.
  EXPECT_EQ(Exchange("EmiteLeituraMF", "DataInicial=#05/03/2024# DataFinal=#05/03/2024#").code,
            "0");
  ASSERT_FALSE(model.DetailTape().empty());
  EXPECT_NE(model.DetailTape().back().image.find("NENHUMA REDU"), std::string::npos);
}

TEST_F(PrintImageTest, ATestCanSetTheNextReportsImage) {
  // The image is set under the name of the command and takes the place of the printout the report
  // would otherwise make, so a test can choose the exact bytes.
  model.SetReportImage("EmiteLeituraFitaDetalhe", kImage);
  EXPECT_EQ(Exchange("EmiteLeituraFitaDetalhe", R"(COOInicial=1 COOFinal=999999 Destino="S")").code,
            "0");
  EXPECT_EQ(PullAll().image, kImage);
}

TEST_F(PrintImageTest, DetailTapeHoldsTheDocumentsInItsRange) {
  // Three documents put one on each side of the wanted one, so both ends of the range are tested.
  for (int i = 0; i < 3; ++i) {
    model.OpenDocument(DocumentType::NonFiscalReceipt);
    model.PrintInDocument("DOCUMENTO " + std::to_string(i) + "\n");
    model.CloseDocument("");
  }
  // The number is read from the tape and not assumed, because opening a document is what gives it
  // out.
  std::int64_t second = model.DetailTape()[1].coo;
  std::string range =
      "COOInicial=" + std::to_string(second) + " COOFinal=" + std::to_string(second);
  // First and last are the same number, so the range must include both of its ends to find the
  // document at all.
  EXPECT_EQ(Exchange("EmiteLeituraFitaDetalhe", range + R"( Destino="S")").code, "0");
  std::string image = PullAll().image;
  EXPECT_EQ(image.find("DOCUMENTO 0"), std::string::npos);
  EXPECT_NE(image.find("DOCUMENTO 1"), std::string::npos);
  EXPECT_EQ(image.find("DOCUMENTO 2"), std::string::npos);
}

TEST_F(PrintImageTest, FailureInMidDownloadLosesNoPiece) {
  model.printImagePieceSize = 10;
  model.PreparePrintImage(kImage);
  // The fault hits the third LeImpressao alone, so two pieces arrive before it and the later
  // download runs undisturbed.
  faults.Add("LeImpressao", 3, Fault::Error("8090", "ErroCMDFalha", "Falha na leitura"));
  Download first = PullAll();
  // Two pieces and three replies: the failed one was counted but brought no piece.
  EXPECT_EQ(first.pieces.size(), 2u);
  EXPECT_EQ(first.replies, 3);
  // The host may start over where the printer stopped: the rest follows.
  Download rest = PullAll();
  // The failed reply must not use up the piece it would have carried. Otherwise ten bytes or fewer
  // would be missing where the two downloads meet.
  EXPECT_EQ(first.image + rest.image, kImage);
}

// One kind of fault with its effect on the line, seen by check, and on the model, given by
// carriedOut.
struct FaultCase {
  const char* name;
  Fault fault;
  // Checks the writes and pauses against the normal reply.
  std::function<void(const RecordingSink&, const std::string& normal)> check;
  // True for faults that only change how the normal reply is sent. The others replace or suppress
  // the reply, and the command must then leave no report in the model.
  bool carriedOut;
};

class FaultPlayTest : public CorbexRoleTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultPlayTest, PlaysTheScriptedFault) {
  // The braces in the text give the reply more places where a host could take it for finished.
  model.SetText("Cliche", "LOJA {A} FIM");
  // The normal reply, from a second model in the same state.
  PrinterModel twin = model;
  // The twin has its own mutex, recorder and an empty script, so nothing it does shows up in the
  // role being tested.
  std::mutex twinMutex;
  FrameRecorder twinRecorder;
  FaultScript noFaults;
  CorbexRole twinRole(RoleContext{twin, twinMutex, twinRecorder, noFaults});
  RecordingSink normalSink;
  // The length 0 is wrong on purpose of no check here: the reader takes a frame with a wrong
  // length as it stands.
  std::string frame = R"({7;EmiteLeituraX;Destino="S";0})";
  twinRole.Receive(frame, normalSink);

  // Occurrence 1 is the very next EmiteLeituraX, the one sent below.
  faults.Add("EmiteLeituraX", 1, GetParam().fault);
  RecordingSink sink;
  role.Receive(frame, sink);
  GetParam().check(sink, normalSink.Joined());
  // The number of reports tells whether the command was carried out, whatever was sent back.
  EXPECT_EQ(model.reports.size(), GetParam().carriedOut ? 1u : 0u);
  // The frame is recorded even when the fault answers in place of the command.
  EXPECT_EQ(recorder.Frames(), std::vector<std::string>{frame});
}

// The lambdas return nothing, as ASSERT needs in order to leave the function it stands in. A
// failed ASSERT ends the check, while the test body goes on to its last two lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultPlayTest,
    testing::Values(FaultCase{"ErrorWithItsTexts",
                              Fault::Error("8018", "ErroCMDGerencial", "Relatorio nao definido"),
                              [](const RecordingSink& sink, const std::string&) {
                                ASSERT_EQ(sink.writes.size(), 1u);
                                EXPECT_EQ(ParseCorbexFrame(sink.writes[0])->command, "8018");
                                EXPECT_EQ(HostMessage(sink.writes[0]),
                                          "ErroCMDGerencial - Relatorio nao definido");
                              },
                              false},
                    FaultCase{"ErrorWithCatalogueTexts", Fault::Error("8089"),
                              [](const RecordingSink& sink, const std::string&) {
                                // Only the code was given, so the texts come from the role itself.
                                // They are the same ones a memory reading for a date without a Z
                                // answers.
                                EXPECT_EQ(HostMessage(sink.Joined()),
                                          "ErroCMDDataInvalida - Data solicitada inexistente.");
                              },
                              false},
                    FaultCase{"NonNumericCode", Fault::NonNumeric("E1"),
                              [](const RecordingSink& sink, const std::string&) {
                                // The code is passed on as text, so one that is not a number still
                                // makes a frame that parses.
                                EXPECT_EQ(ParseCorbexFrame(sink.Joined())->command, "E1");
                              },
                              false},
                    FaultCase{"CustomReply",
                              Fault::CustomReply("0", "ValorNumericoIndicador=0 ValorIndicador=1"),
                              [](const RecordingSink& sink, const std::string&) {
                                // The given data is sent unchanged, even with two values that
                                // disagree, and only the frame and its length are added: 47
                                // characters through the last semicolon give 46.
                                EXPECT_EQ(sink.Joined(),
                                          "{7;0;ValorNumericoIndicador=0 ValorIndicador=1;46}");
                              },
                              false},
                    FaultCase{"Silence", Fault::Silent(),
                              [](const RecordingSink& sink, const std::string&) {
                                // Silence means no write at all, not an empty one.
                                EXPECT_TRUE(sink.writes.empty());
                              },
                              false},
                    FaultCase{"Garbage", Fault::GarbageBytes("\x15\xFF}x"),
                              [](const RecordingSink& sink, const std::string&) {
                                // The bytes go out as they are, with no frame put around them.
                                EXPECT_EQ(sink.Joined(), "\x15\xFF}x");
                              },
                              false},
                    FaultCase{"Delay", Fault::Delayed(std::chrono::milliseconds(1500)),
                              [](const RecordingSink& sink, const std::string& normal) {
                                // The sink only notes the pause, so the test can check a delay of
                                // 1500 ms by its value.
                                EXPECT_EQ(sink.pauses,
                                          std::vector{std::chrono::milliseconds(1500)});
                                EXPECT_EQ(sink.Joined(), normal);
                              },
                              true},
                    FaultCase{"PiecesOfGivenSizes", Fault::InPieces({1, 5}),
                              [](const RecordingSink& sink, const std::string& normal) {
                                // Two sizes give three writes: one byte, five bytes, and then
                                // whatever is left of the reply.
                                ASSERT_EQ(sink.writes.size(), 3u);
                                EXPECT_EQ(sink.writes[0], "{");
                                EXPECT_EQ(sink.writes[1].size(), 5u);
                                // Pauses stand between the writes, so three writes have two of
                                // them, with none after the last.
                                EXPECT_EQ(sink.pauses.size(), 2u);
                                EXPECT_EQ(sink.Joined(), normal);
                              },
                              true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A host that stops reading when a chunk ends in a closing brace would take the first write for a
// whole reply. The text holds {A} so that the data has such a brace.
TEST_F(CorbexRoleTest, PieceCanEndWithABraceInsideTheData) {
  model.SetText("Cliche", "LOJA {A} FIM");
  faults.Add("LeTexto", 1, Fault::SplitAtBraceInData());
  std::string reply = Send("LeTexto", R"(NomeTexto="Cliche")");
  ASSERT_EQ(lastSink.writes.size(), 2u);
  EXPECT_EQ(lastSink.writes[0], "{7;0;ValorTexto=\"LOJA {A}");
  // The split changes only the writes: joined, they are the normal reply.
  EXPECT_EQ(reply, BuildCorbexReply("7", "0", "ValorTexto=\"LOJA {A} FIM\""));
}

TEST_F(CorbexRoleTest, FaultsCountOccurrencesFromWhenTheyWereAdded) {
  Exchange("LeInteiro", R"(NomeInteiro="COO")");  // before the script: not counted
  // Occurrence 2 is counted from this line on, so the second reading in the loop fails and not the
  // first.
  faults.Add("LeInteiro", 2, Fault::Error("9001"));
  // Occurrence 0 stands for each reading of this command until the script is cleared, as both 9002
  // codes show.
  faults.Add("LeMoeda", 0, Fault::Error("9002"));
  std::vector<std::string> codes;
  for (int i = 0; i < 3; ++i) codes.push_back(Exchange("LeInteiro", R"(NomeInteiro="COO")").code);
  for (int i = 0; i < 2; ++i)
    codes.push_back(Exchange("LeMoeda", R"(NomeDadoMonetario="GT")").code);
  EXPECT_EQ(codes, (std::vector<std::string>{"0", "9001", "0", "9002", "9002"}));
  // Clearing the script brings back the normal reply, even for a fault that was to hit every time.
  faults.Clear();
  EXPECT_EQ(Exchange("LeMoeda", R"(NomeDadoMonetario="GT")").code, "0");
}

}  // namespace
}  // namespace emulator
