// The binary reading's fiscal-memory records against the complete fiscal-memory reading the same
// printer prints: each value a host cuts from the report at its columns is the record's value.
#include "emulator/MemoryReading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "emulator/FiscalMemorySections.h"
#include "emulator/PrinterModel.h"
#include "outside/memory/BinaryMemory.h"

namespace {

using emulator::Date;
using emulator::PrinterModel;
using emulator::TimeOfDay;
using outside::MemoryRecord;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Columns first to last (1-based) of a report line.
std::string Cut(const std::string& line, std::size_t first, std::size_t last) {
  // Report lines may be shorter than the columns asked for: past the end gives an empty string,
  // where substr could throw, and a partly covered range gives what there is. Columns 2 to 4 of
  // "ABCDEF" are "BCD". The first column must be at least 1, since first - 1 is unsigned.
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string Trimmed(std::string text) {
  // Text of blanks alone works too: nothing is found, npos + 1 wraps to 0 and the whole string is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string Number(const std::string& digits) {
  // Drops the zeros or blanks the report pads with, so "0012" becomes "12". Text without a number
  // makes stoll throw.
  return std::to_string(std::stoll(digits));
}

std::string DateKey(const std::string& ddmmyyyy) {
  // Takes the parts by position, so "20/03/2023" becomes "20230320"; the separators are not
  // checked.
  return ddmmyyyy.substr(6, 4) + ddmmyyyy.substr(3, 2) + ddmmyyyy.substr(0, 2);
}

std::string TimeDigits(const std::string& hhmmss) {
  // By position again: "08:01:02" becomes "080102".
  return hhmmss.substr(0, 2) + hhmmss.substr(3, 2) + hhmmss.substr(6, 2);
}

// The report's lines by section (keyed by the start of its title), the escape that condenses a
// line removed.
std::map<std::string, std::vector<std::string>> Sections(const std::string& report) {
  std::map<std::string, std::vector<std::string>> sections;
  std::string current;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    std::string line = report.substr(start, end - start);
    // A last line without a newline gives npos; the start then moves to the end of the report,
    // which stops the loop.
    start = end == std::string::npos ? report.size() : end + 1;
    // Removed before the titles are compared, because a condensed title would otherwise not start
    // with its own text.
    if (line.rfind("\x1B!\x01", 0) == 0) line.erase(0, 3);
    for (const char* title :
         {"REINICIO", "IMPRESS", "USU", "CODIFICA", "SOFTWARE", "MOEDA:", "MFD:"}) {
      // The title line itself goes into the section as its element 0, so the indexes used in the
      // tests count from the title. Lines before the first title are kept under an empty key.
      if (line.rfind(title, 0) == 0) current = title;
    }
    sections[current].push_back(line);
  }
  return sections;
}

std::vector<MemoryRecord> RecordsOf(const std::string& memory, const std::string& code) {
  std::vector<MemoryRecord> found;
  for (MemoryRecord& record : outside::SplitRecords(memory)) {
    // A record's first field is its code. The records found keep the order they have in the
    // memory.
    if (record.front() == code) found.push_back(std::move(record));
  }
  return found;
}

// Two interventions (the second lost memory; CRO 2 has none on record), one detail-tape print,
// a user recorded after the software, a coding and a currency of their own.
class MemoryReadingTest : public testing::Test {
 protected:
  void SetUp() override {
    model.SetText("CNPJ", "12345678000195");
    model.SetText("IE", "ISENTO");
    model.SetText("DataHoraGravacaoSW", "15/03/2023 18:05:59");
    model.SetText("DataHoraUsuario", "02/01/2024 09:10:11");
    model.SetText("CodificacaoGT", "QWERTYUIOP");
    model.SetText("SimboloMoeda", "US$");
    model.SetInteger("ContadorProprietarios", 1);
    // The counter reaches 3 while only entries 1 and 3 are filled below, so both outputs have to
    // pass over the gap at 2.
    model.SetInteger("CRO", 3);
    model.SetDate("DataReinicio[1]", Date{20, 3, 2023});
    model.SetTime("HoraReinicio[1]", TimeOfDay{8, 1, 2});
    model.SetDate("DataReinicio[3]", Date{5, 2, 2024});
    model.SetTime("HoraReinicio[3]", TimeOfDay{17, 30, 0});
    model.SetInteger("PerdaReinicio[3]", 1);
    model.SetDate("DataImpressaoFita[1]", Date{6, 3, 2024});
    model.SetInteger("COOInicialImpressaoFita[1]", 12);
    model.SetInteger("COOFinalImpressaoFita[1]", 345);
  }

  PrinterModel model;
};

// Expected records are built from the printed report and compared with the memory text of the same
// model. The literal values checked beside them keep the two from agreeing on the same wrong
// value.
TEST_F(MemoryReadingTest, RecordsTellWhatTheFiscalMemoryReadingPrints) {
  const std::string memory = emulator::FiscalMemoryText(model);
  // Not const, because operator[] adds an empty section when a title is missing; the size checks
  // then fail instead of the lookup.
  auto report = Sections(emulator::CompleteReadingSections(model));

  std::vector<MemoryRecord> interventions;
  for (const std::string& line : report["REINICIO"]) {
    // Each line has room for two interventions, starting at columns 1 and 27. For the first, the
    // CRO is in columns 1 to 3, the loss mark in 4, the date in 6 to 15 and the time in 17 to 24.
    for (std::size_t p : {1, 27}) {
      const std::string cro = Cut(line, p, p + 2);
      // Passes over the title, the headings and an empty right half, none of which has a digit
      // here. The cast is needed because isdigit is undefined for negative char values.
      if (cro.empty() || !std::isdigit(static_cast<unsigned char>(cro[0]))) continue;
      interventions.push_back({"INT", Number(cro), DateKey(Cut(line, p + 5, p + 14)),
                               TimeDigits(Cut(line, p + 16, p + 23)),
                               Cut(line, p + 3, p + 3) == "#" ? "S" : "N"});
    }
  }
  EXPECT_THAT(interventions, ElementsAre(ElementsAre("INT", "1", "20230320", "080102", "N"),
                                         ElementsAre("INT", "3", "20240205", "173000", "S")));
  EXPECT_THAT(RecordsOf(memory, "INT"), ElementsAreArray(interventions));

  std::vector<MemoryRecord> prints;
  const std::vector<std::string>& tape = report["IMPRESS"];
  // Each print takes two lines, the second with the CNPJ in columns 6 to 25; the bound makes sure
  // both exist.
  for (std::size_t i = 2; i + 1 < tape.size(); i += 2) {  // after the title and the heading
    prints.push_back({"FTD", std::to_string(prints.size() + 1), DateKey(Cut(tape[i], 1, 10)),
                      Number(Cut(tape[i], 24, 29)), Number(Cut(tape[i], 36, 41)),
                      Cut(tape[i + 1], 6, 25)});
  }
  EXPECT_THAT(prints,
              ElementsAre(ElementsAre("FTD", "1", "20240306", "12", "345", "12345678000195")));
  EXPECT_THAT(RecordsOf(memory, "FTD"), ElementsAreArray(prints));

  const std::vector<std::string>& users = report["USU"];
  // Stops here unless the title and its three lines are all present, since they are indexed below.
  ASSERT_EQ(users.size(), 4u);
  const std::vector<MemoryRecord> user = RecordsOf(memory, "USU");
  ASSERT_EQ(user.size(), 1u);
  EXPECT_THAT(user[0],
              ElementsAre("USU", Cut(users[2], 8, 27), Trimmed(Cut(users[3], 8, 27)),
                          Number(Cut(users[1], 9, 10)), Number(Cut(users[1], 17, 19)), "0",
                          DateKey(Cut(users[1], 22, 31)), TimeDigits(Cut(users[1], 34, 41))));
  // The user's own date, not the software's of 2023, which would also be a plausible value.
  EXPECT_EQ(user[0][6], "20240102");

  const std::vector<std::string>& coding = report["CODIFICA"];
  ASSERT_EQ(coding.size(), 3u);
  std::string characters;
  // Columns 3, 8, 13 and so on to 48 give ten characters, one for each digit.
  for (std::size_t column = 3; column <= 48; column += 5)
    characters += Cut(coding[2], column, column);
  EXPECT_THAT(RecordsOf(memory, "GTC"),
              ElementsAre(ElementsAre("GTC", DateKey(Cut(coding[1], 13, 22)),
                                      TimeDigits(Cut(coding[1], 24, 31)), characters)));
  EXPECT_EQ(characters, "QWERTYUIOP");

  const std::vector<std::string>& software = report["SOFTWARE"];
  ASSERT_EQ(software.size(), 2u);
  EXPECT_THAT(RecordsOf(memory, "SWB"),
              ElementsAre(ElementsAre("SWB", Trimmed(Cut(software[1], 1, 9)),
                                      DateKey(Cut(software[1], 10, 19)),
                                      TimeDigits(Cut(software[1], 23, 30)))));
  EXPECT_EQ(RecordsOf(memory, "SWB")[0][2], "20230315");

  // The currency stands on the title line itself, right after the six characters of "MOEDA:". A
  // report without that section makes at() throw.
  const std::string currency = report["MOEDA:"].at(0);
  EXPECT_THAT(
      RecordsOf(memory, "MOE"),
      ElementsAre(ElementsAre("MOE", Trimmed(Cut(currency, 7, 10)), DateKey(Cut(currency, 12, 21)),
                              TimeDigits(Cut(currency, 23, 30)))));
  EXPECT_EQ(Trimmed(Cut(currency, 7, 10)), "US$");

  const std::string mfd = report["MFD:"].at(0);
  EXPECT_THAT(RecordsOf(memory, "MFD"), ElementsAre(ElementsAre("MFD", Trimmed(Cut(mfd, 6, 60)))));
  // Two blank values would have matched above, so the serial number must also have content.
  EXPECT_FALSE(Trimmed(Cut(mfd, 6, 60)).empty());
}

// Without DataHoraUsuario the user's line shows when the software was recorded; without
// interventions or tape prints there are no such records.
TEST_F(MemoryReadingTest, UserDateFallsBackToTheSoftwaresAndEmptySectionsGiveNoRecords) {
  // A fresh model instead of the fixture's, which SetUp has already filled.
  PrinterModel plain;
  plain.SetText("DataHoraGravacaoSW", "15/03/2023 18:05:59");
  const std::string memory = emulator::FiscalMemoryText(plain);
  const std::vector<MemoryRecord> user = RecordsOf(memory, "USU");
  ASSERT_EQ(user.size(), 1u);
  // Checked before fields 6 and 7 are read, as indexing past the end is undefined.
  ASSERT_EQ(user[0].size(), 8u);
  EXPECT_EQ(user[0][6], "20230315");
  EXPECT_EQ(user[0][7], "180559");
  EXPECT_THAT(RecordsOf(memory, "INT"), testing::IsEmpty());
  EXPECT_THAT(RecordsOf(memory, "FTD"), testing::IsEmpty());
  // With no coding set, each digit stands for itself and the date is again the software's.
  EXPECT_THAT(RecordsOf(memory, "GTC"),
              ElementsAre(ElementsAre("GTC", "20230315", "180559", "0123456789")));
}

}  // namespace
