// The Corbex frame layer and parameter parsing of the emulator.
#include "emulator/CorbexFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/CorbexParameters.h"

namespace emulator {
namespace {

// One case: the chunks in the order they arrive and the frames that must come out, in order. The
// name ends up in the name of the test, so it cannot hold blanks or punctuation.
struct ReaderCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::string> frames;
};

class FrameReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(FrameReaderTest, GathersCompleteFramesExactlyAsSent) {
  // A single reader takes all the chunks of a case, because it has to keep an unfinished frame
  // from one Add to the next.
  CorbexFrameReader reader;
  std::vector<std::string> frames;
  for (const std::string& chunk : GetParam().chunks) {
    // One Add can give no frame, one or several, so the results are gathered across chunks before
    // they are compared.
    for (std::string& frame : reader.Add(chunk)) frames.push_back(std::move(frame));
  }
  EXPECT_EQ(frames, GetParam().frames);
}

// The closing 25 is one less than the 26 characters from the opening brace through the last
// semicolon.
const std::string kLeData = R"({7;LeData;NomeData="Data";25})";
// The brace after the a stands inside an open quote, so a reader that stopped at the first closing
// brace would cut this frame short.
const std::string kBraceInText = R"({8;ImprimeTexto;TextoLivre="a}b";32})";
// ";3}" inside the text looks like an end, but its length is wrong and a quote is open there.
const std::string kFalseEndInText = R"({9;ImprimeTexto;TextoLivre="x;3}y";34})";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameReaderTest,
    testing::Values(ReaderCase{"Whole", {kLeData}, {kLeData}},
                    ReaderCase{"ByteByByte",
                               [] {
                                 // One string per character: every Add but the last must return
                                 // nothing, and the last must return the whole frame.
                                 std::vector<std::string> bytes;
                                 for (char c : kLeData) bytes.emplace_back(1, c);
                                 return bytes;
                               }(),
                               {kLeData}},
                    ReaderCase{"TwoInOneChunk", {kLeData + kBraceInText}, {kLeData, kBraceInText}},
                    ReaderCase{"NoiseBeforeBraceDropped", {"\r\nxx" + kLeData}, {kLeData}},
                    ReaderCase{"BraceInsideQuotedText", {kBraceInText}, {kBraceInText}},
                    ReaderCase{"FalseEndInsideQuotedText", {kFalseEndInText}, {kFalseEndInText}},
                    ReaderCase{"WrongLengthStillAFrame",
                               {R"({7;LeData;NomeData="Data";99})"},
                               {R"({7;LeData;NomeData="Data";99})"}},
                    ReaderCase{"WithoutLength",
                               {R"({0;LeIndicador;NomeIndicador="a;}b";})"},
                               {R"({0;LeIndicador;NomeIndicador="a;}b";})"}},
                    ReaderCase{"UnfinishedFrameDoesNotHideTheNext",
                               {"{5;ImprimeTexto;TextoLivre=\"abc", kLeData},
                               {kLeData}},
                    ReaderCase{"IncompleteGivesNothing", {R"({7;LeData;NomeData="Data";2)"}, {}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(CorbexFrameTest, ParsesFieldsKeepingSeparatorsInsideParameters) {
  // The quoted text holds both a semicolon and a closing brace. Splitting at each semicolon would
  // end the parameters at "a and take the wrong text for the length.
  auto frame = ParseCorbexFrame(R"({12;ImprimeTexto;TextoLivre="a;b}c" Linhas=2;44})");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->packet, "12");
  EXPECT_EQ(frame->command, "ImprimeTexto");
  EXPECT_EQ(frame->parameters, R"(TextoLivre="a;b}c" Linhas=2)");
  EXPECT_EQ(frame->length, "44");
}

TEST(CorbexFrameTest, ParsesFramesWithoutParameters) {
  // Two semicolons in a row make an empty parameter section, while the frame below has no section
  // at all. Both must parse.
  auto empty = ParseCorbexFrame("{3;LeImpressao;;15}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->command, "LeImpressao");
  EXPECT_EQ(empty->parameters, "");
  auto bare = ParseCorbexFrame("{3;LeImpressao;14}");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->command, "LeImpressao");
}

TEST(CorbexFrameTest, ParsesFramesWithoutLength) {
  // The semicolon after the parameters is still there, but nothing follows it, so the length comes
  // back empty instead of the frame being refused.
  auto frame = ParseCorbexFrame(R"({0;LeIndicador;NomeIndicador="IntervencaoTecnica";})");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->packet, "0");
  EXPECT_EQ(frame->command, "LeIndicador");
  EXPECT_EQ(frame->parameters, R"(NomeIndicador="IntervencaoTecnica")");
  EXPECT_EQ(frame->length, "");
}

TEST(CorbexFrameTest, RejectsTextsThatAreNoFrame) {
  // In order: no text, no fields, no opening brace, no closing brace, a command with no separator
  // after it, and an empty packet.
  for (const char* text : {"", "{}", "7;LeData;25}", "{7;LeData;25", "{7;LeData}", "{;5}"}) {
    EXPECT_FALSE(ParseCorbexFrame(text)) << text;
  }
}

TEST(CorbexFrameTest, ReplyCountsTheTextBeforeItsLength) {
  // The same shape as a sent frame: the documented example frame comes out character for character.
  EXPECT_EQ(BuildCorbexReply("7", "LeData", R"(NomeData="Data")"), kLeData);
  std::string reply = BuildCorbexReply("200", "0", "TextoImpressao=\"}\"");
  EXPECT_EQ(reply, "{200;0;TextoImpressao=\"}\";25}");
  // The data of this reply starts at index 7, right after {200;0; and its semicolons.
  EXPECT_EQ(reply.substr(CorbexReplyDataStart(reply), 3), "Tex");
}

TEST(CorbexParametersTest, ReadsEachValueForm) {
  auto parameters = CorbexParameters::Parse(
      R"(Texto="Diz \x22oi\x22\nfim" Data=#31/02/2024# Curta=#05/03/24# Hora=#09:08:07# )"
      R"(Valor=12,5 Negativo=-3 Flag=false CodAliquota=T1 Avanco = 30 )"
      R"(Quadro="X\x7B1\x3bCancelaCupom\x3B\x3B16\x7D")");
  ASSERT_TRUE(parameters);
  // Only the \x escapes with two hexadecimal digits are decoded. The raw literal holds a backslash
  // and an n, and those two characters stay as they are.
  EXPECT_EQ(parameters->Text("Texto"), "Diz \"oi\"\\nfim");
  // Hexadecimal digits are taken in either case: \x3b and \x3B both give a semicolon.
  EXPECT_EQ(parameters->Text("Quadro"), "X{1;CancelaCupom;;16}");
  EXPECT_EQ(parameters->DateValue("Data"), std::nullopt) << "a day the calendar does not have";
  // A year of two digits is read as 20xx, here 24 as 2024.
  EXPECT_EQ(parameters->DateValue("Curta"), (Date{5, 3, 2024}));
  EXPECT_EQ(parameters->TimeValue("Hora"), (TimeOfDay{9, 8, 7}));
  // The second argument is the number of decimals kept: 12,5 with two becomes 1250.
  EXPECT_EQ(parameters->Decimal("Valor", 2), 1250);
  EXPECT_EQ(parameters->Integer("Negativo"), -3);
  EXPECT_EQ(parameters->Boolean("Flag"), false);
  EXPECT_EQ(parameters->Integer("Avanco"), 30);
  EXPECT_FALSE(parameters->Integer("CodAliquota"));
  EXPECT_FALSE(parameters->Integer("Valor"));  // decimals where a whole number is due
  EXPECT_FALSE(parameters->Text("Avanco"));    // not quoted
  EXPECT_FALSE(parameters->DateValue("Texto"));
  EXPECT_FALSE(parameters->Has("Ausente"));
}

TEST(CorbexParametersTest, RefusesTextsThatAreNotPairs) {
  // In order: a quote left open, a name without a value, a value without a name, and a date
  // without its closing mark.
  for (const char* text : {R"(Texto="sem fim)", "Sozinho", "=5", "Data=#01/01/2024"}) {
    std::string error;
    EXPECT_FALSE(CorbexParameters::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Blank text is a valid set of no pairs, as a command without parameters needs. The error
  // argument can be left out.
  EXPECT_TRUE(CorbexParameters::Parse("   "));
}

}  // namespace
}  // namespace emulator
