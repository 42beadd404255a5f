// libATO17.so, linked as the manager links it: the ATO COTEPE file of a scenario month checked
// against the printer model, the record choice of each file type, the ranges, the failures and
// calls from two threads at once.
#include "outside/ato17/ATO17.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "emulator/MemoryReading.h"
#include "emulator/PrinterModel.h"
#include "outside/memory/BinaryMemory.h"
#include "support/HostFolder.h"
#include "support/MemoryScenario.h"
#include "support/RfdDeriver.h"

namespace {

using testing::ElementsAre;
using testing_support::CheckReductionLines;
using testing_support::SplitCrLf;

// Folds a by-value copy to upper case, so the caller's line is untouched. The sort check below
// compares lines through it, which makes that order blind to case.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ::toupper);
  return text;
}

// GoogleTest builds a new fixture for each test, so a memory file altered or an output left by one
// test is not seen through another test's members. The model stays at hand after the file is
// encoded, and the tests compare the library's output with it.
class ATO17Test : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::SellScenarioMonth(model);
    // Relative names given to the library are read back under "cwd/", so this is the
    // "Memorias.tdm" the tests pass. The initializer order is serial, fiscal text, detail text.
    host.Write("cwd/Memorias.tdm", outside::EncodeMemoryFile({testing_support::kScenarioSerial,
                                                              emulator::FiscalMemoryText(model),
                                                              emulator::DetailMemoryText(model)}));
  }

  // The lines of the file written: no EAD line, a checksum being no signature.
  std::vector<std::string> Generate(const char* first, const char* last, char kind,
                                    const char* fileType, const char* name = "ato.txt") {
    // EXPECT rather than ASSERT, here and below: a fatal GoogleTest assertion returns without a
    // value, so it does not compile in a function that returns the lines.
    EXPECT_EQ(DLLATO17GeraArquivo("Memorias.tdm", name, first, last, kind, "01", fileType), 0);
    std::vector<std::string> lines = SplitCrLf(host.Read(std::string("cwd/") + name));
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("EAD")) << line;
    // The checker hands back a list of strings, and comparing it with an empty list prints its
    // entries when the check fails.
    EXPECT_EQ(testing_support::CheckRfdFile(lines), std::vector<std::string>{});
    return lines;
  }

  // Cuts each line to its three-character record code and merges equal neighbours. std::unique
  // merges adjacent values alone, so E14, E14, E15, E14 gives E14, E15, E14: a type split into two
  // groups shows up twice and breaks the expected list. The tests thus check grouping and order as
  // well as presence.
  static std::vector<std::string> Codes(const std::vector<std::string>& lines) {
    std::vector<std::string> codes;
    for (const std::string& line : lines) codes.push_back(line.substr(0, 3));
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
  }

  testing_support::HostFolder host;
  emulator::PrinterModel model;
};

TEST_F(ATO17Test, MonthByMovementDatesMatchesTheModelSorted) {
  std::vector<std::string> lines = Generate("20240301", "20240331", 'M', "TDM");
  EXPECT_THAT(Codes(lines), ElementsAre("E01", "E02", "E05", "E06", "E07", "E08", "E11", "E12",
                                        "E13", "E14", "E15", "E21"));
  // Reduction 4 exists in the scenario, as the test by number shows, but this range of movement
  // dates must leave it out.
  EXPECT_THAT(CheckReductionLines(lines, model), ElementsAre(1, 2, 3));
  std::vector<std::string> sorted = lines;
  // The file must already be in the order this sort gives. A stable sort leaves lines that differ
  // just in case where they stood, so such ties cannot fail the comparison.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  EXPECT_EQ(lines, sorted);

  const std::string& e01 = lines.front();
  // Fatal, because the fixed offsets below depend on it: substr throws when it starts past the
  // end. The last field starts at 151 and takes the remaining 15 characters, 151 + 15 = 166.
  ASSERT_EQ(e01.size(), 166u);
  EXPECT_EQ(e01.substr(3, 20), "SV0123456789ABCDE   ");
  EXPECT_EQ(e01.substr(24, 7), "ECF-IF ");
  EXPECT_EQ(e01.substr(31, 20), "SARVO               ");
  EXPECT_EQ(e01.substr(51, 20), "SARVO KYT           ");
  EXPECT_EQ(e01.substr(98, 14), "12345678000195");
  EXPECT_EQ(e01.substr(112, 3), "TDM");
  // First and last reduction numbers, six digits each: 000001 and 000003. The two eight-digit
  // dates of the range follow at 127.
  EXPECT_EQ(e01.substr(115, 12), "000001000003");
  EXPECT_EQ(e01.substr(127, 16), "2024030120240331");
  EXPECT_EQ(e01.substr(151), "AC1704 01.00.00");
  EXPECT_EQ(lines[1].size(), 272u);  // E02
}

TEST_F(ATO17Test, FileTypeChoosesTheRecordsAndZNumbersChooseTheReductions) {
  std::vector<std::string> mfd = Generate("20240301", "20240331", 'D', "MFD");
  // Compared with TDM on the same dates, MFD drops E05 to E08 and E11, while MF below drops E14,
  // E15 and E21. The TDM list is the union of the two.
  EXPECT_THAT(Codes(mfd), ElementsAre("E01", "E02", "E12", "E13", "E14", "E15", "E21"));
  EXPECT_EQ(mfd.front().substr(112, 3), "MFD");

  // The type is given in lower case on purpose of the check: it must be accepted like "MF".
  std::vector<std::string> mf = Generate("20240301", "20240331", 'M', "mf");
  EXPECT_THAT(Codes(mf),
              ElementsAre("E01", "E02", "E05", "E06", "E07", "E08", "E11", "E12", "E13"));

  // With kind C the bounds are reduction numbers, passed as plain text without leading zeros, and
  // both ends are included.
  std::vector<std::string> byNumber = Generate("2", "4", 'C', "TDM");
  EXPECT_THAT(CheckReductionLines(byNumber, model), ElementsAre(2, 3, 4));
  // The numbers are padded to 000002 and 000004. The dates 20240305 and 20240401 cannot come from
  // the arguments here, so they have to be taken from the memory.
  EXPECT_EQ(byNumber.front().substr(115, 28), "0000020000042024030520240401");
}

// A range without a Z is the text path's "Data solicitada inexistente": nothing written.
TEST_F(ATO17Test, NoZInTheRangeWritesNothing) {
  // Both ranges are well formed, which separates this result from ATO17_ERRO_INTERVALO: one lies
  // in the month before the scenario, the other beyond its reduction numbers.
  const std::pair<const char*, const char*> ranges[] = {{"20240201", "20240229"}, {"40", "50"}};
  for (const auto& [first, last] : ranges) {
    SCOPED_TRACE(first);
    // The first character picks the kind: "20240201" starts with 2 and goes as dates, "40" goes as
    // numbers. A number range starting with 2 added to the table would be sent as dates.
    EXPECT_EQ(DLLATO17GeraArquivo("Memorias.tdm", "a.txt", first, last, first[0] == '2' ? 'M' : 'C',
                                  "01", "TDM"),
              ATO17_SEM_REDUCAO);
    EXPECT_FALSE(host.Exists("cwd/a.txt"));
    char message[256];
    EXPECT_GT(DLLATO17Mensagem(message, sizeof message), 0);
    EXPECT_THAT(message, testing::HasSubstr("inexistente"));
  }
}

TEST_F(ATO17Test, FailuresGiveTheirCodesAndWriteNothing) {
  std::string whole = host.Read("cwd/Memorias.tdm");
  // Two ways to be incomplete. Dropping 10 bytes makes the contents shorter than the sizes in the
  // header; flipping one bit near the end keeps the length, so the checksum has to reveal it. Both
  // must give the same code.
  host.Write("cwd/Curta.tdm", whole.substr(0, whole.size() - 10));
  std::string damaged = whole;
  damaged[damaged.size() - 5] ^= 1;
  host.Write("cwd/Danificada.tdm", damaged);
  host.Write("cwd/Estranha.tdm", "E01 not a memory file");
  struct Case {
    const char *memory, *destination, *first, *last;
    char kind;
    const char* fileType;
    int code;
  };
  // Each row spoils one part of a call that would otherwise work. The bad ranges cover reversed
  // dates, month 13, dates with slashes and reversed numbers; "falta/a.txt" points into a folder
  // that the test does not create.
  const Case cases[] = {
      {"", "a.txt", "20240301", "20240331", 'M', "TDM", ATO17_ERRO_ARGUMENTO},
      {"Memorias.tdm", nullptr, "20240301", "20240331", 'M', "TDM", ATO17_ERRO_ARGUMENTO},
      {"Falta.tdm", "a.txt", "20240301", "20240331", 'M', "TDM", ATO17_ERRO_MEMORIA},
      {"Estranha.tdm", "a.txt", "20240301", "20240331", 'M', "TDM", ATO17_ERRO_ESTRANHO},
      {"Curta.tdm", "a.txt", "20240301", "20240331", 'M', "TDM", ATO17_ERRO_INCOMPLETO},
      {"Danificada.tdm", "a.txt", "20240301", "20240331", 'M', "TDM", ATO17_ERRO_INCOMPLETO},
      {"Memorias.tdm", "a.txt", "20240331", "20240301", 'M', "TDM", ATO17_ERRO_INTERVALO},
      {"Memorias.tdm", "a.txt", "20241301", "20241331", 'D', "TDM", ATO17_ERRO_INTERVALO},
      {"Memorias.tdm", "a.txt", "1/3/24", "31/3/24", 'D', "TDM", ATO17_ERRO_INTERVALO},
      {"Memorias.tdm", "a.txt", "5", "2", 'C', "TDM", ATO17_ERRO_INTERVALO},
      {"Memorias.tdm", "a.txt", "20240301", "20240331", 'X', "TDM", ATO17_ERRO_TIPO},
      {"Memorias.tdm", "a.txt", "20240301", "20240331", 'M', "TXT", ATO17_ERRO_TIPO},
      {"Memorias.tdm", "falta/a.txt", "20240301", "20240331", 'M', "TDM", ATO17_ERRO_DESTINO},
  };
  for (const Case& c : cases) {
    // The destination is left out of the trace because it is null in one row, and appending a null
    // pointer to a std::string is undefined.
    SCOPED_TRACE(std::string(c.memory) + " " + c.first + " " + c.kind + " " + c.fileType);
    EXPECT_EQ(
        DLLATO17GeraArquivo(c.memory, c.destination, c.first, c.last, c.kind, "01", c.fileType),
        c.code);
    EXPECT_FALSE(host.Exists("cwd/a.txt"));
  }
}

// The scenario's memory file with one record changed: the second Z of the fiscal memory, or the
// first coupon of the detail memory.
std::string WithRecord(const emulator::PrinterModel& model, const std::string& code,
                       const std::function<void(outside::MemoryRecord&)>& change) {
  // Tells whether this record is the one to change, counting matches in seen. For Z the
  // post-increment compares 0, 1, 2 with 1, so the second is taken. For DOC the counter comes last
  // in the && chain, so documents other than coupons do not use it up, and the size test guards
  // field 5. Other codes take their first record.
  auto chosen = [&](const outside::MemoryRecord& record, int& seen) {
    if (record.at(0) != code) return false;
    if (code == "Z") return seen++ == 1;
    if (code != "DOC") return seen++ == 0;
    return record.size() > 5 && record[5].find("CUPOM FISCAL") != std::string::npos && seen++ == 0;
  };
  // Runs once per memory, with the count starting again at zero. The loop works on a copy of each
  // record, so the change ends up in the rebuilt text and not in the model.
  auto rebuild = [&](const std::string& text) {
    std::string out;
    int seen = 0;
    for (outside::MemoryRecord record : outside::SplitRecords(text)) {
      if (chosen(record, seen)) change(record);
      outside::AppendRecord(out, {});
      out.pop_back();  // AppendRecord of no fields leaves a lone LF
      for (std::size_t i = 0; i < record.size(); ++i) {
        std::string one;
        // Escapes one field at a time, then cuts the LF that ends the one-field record and joins
        // with a TAB. A TAB or line break inside a field is escaped first, so it cannot split the
        // record.
        outside::AppendRecord(one, {record[i]});
        out += (i ? "\t" : "") + one.substr(0, one.size() - 1);
      }
      out += '\n';
    }
    return out;
  };
  // Encoding afresh computes the sizes and checksum over the changed text. The file is therefore
  // whole, and the failure must come from the record's content, not from ATO17_ERRO_INCOMPLETO.
  return outside::EncodeMemoryFile({testing_support::kScenarioSerial,
                                    rebuild(emulator::FiscalMemoryText(model)),
                                    rebuild(emulator::DetailMemoryText(model))});
}

// A document the tape rules cannot read, or a Z record that is no Z, fails the whole file and the
// message names the Z and the COO: no document is dropped in silence.
TEST_F(ATO17Test, UnreadableDocumentsAndGarbageZsFailNamingThem) {
  using Change = std::function<void(outside::MemoryRecord&)>;
  // Lifts a change of text into a change of record, applied to field 5, the print image of a DOC.
  // The inner lambda captures by value because it outlives this call.
  auto image = [](std::function<std::string(std::string)> change) -> Change {
    return [change](outside::MemoryRecord& r) { r.at(5) = change(r.at(5)); };
  };
  auto replaceAll = [](std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
  };
  struct Case {
    const char* what;
    const char* code;
    Change change;
    const char* named;  // a text the message must hold
  };
  // The indexes follow the record layout: a DOC has its COO in field 1; a Z has COO in 2, CRO in
  // 3, time in 6 and gross sales in 7. In "256199" hour 25, minute 61 and second 99 are all out of
  // range. "1e5" would pass a floating-point parser as 100000, so digits alone may count. Expected
  // accents are single bytes, such as E7 E3 in "Redução".
  const Case cases[] = {
      {"empty image", "DOC", image([](std::string) { return std::string(); }), "vazia"},
      {"CR-only breaks", "DOC", image([&](std::string t) { return replaceAll(t, '\n', '\r'); }),
       "COO"},
      {"TAB breaks", "DOC", image([&](std::string t) { return replaceAll(t, '\n', '\t'); }), "COO"},
      {"a 2 MB line", "DOC",
       image([](std::string t) { return std::string(2 << 20, 'X') + "\n" + t; }), "bytes"},
      {"a run of backslashes", "DOC",
       image([](std::string t) { return t.insert(t.find("COO:"), std::string(64, '\\')); }), "COO"},
      {"a fake Z title", "DOC",
       image([](std::string t) { return t.insert(t.find("FAB:"), "REDU\x80\xC7O  Z\n"); }),
       "Redu\xE7\xE3o Z"},
      {"a COO that is no number", "DOC", [](outside::MemoryRecord& r) { r.at(1) = "12A"; },
       "\"12A\""},
      {"a Z whose COO is no number", "Z", [](outside::MemoryRecord& r) { r.at(2) = "X"; },
       "COO \"X\""},
      {"a Z whose COO is behind the Z before", "Z", [](outside::MemoryRecord& r) { r.at(2) = "1"; },
       "anterior"},
      // Fields copied into fixed-width digits: never cut, filled with nines or read past a sign.
      {"a Z's COO longer than its field", "Z",
       [](outside::MemoryRecord& r) { r.at(2) = "1234567"; }, "COO \"1234567\" maior que 6"},
      {"a Z's gross sales of 30 digits", "Z",
       [](outside::MemoryRecord& r) { r.at(7) = std::string(30, '9'); }, "venda bruta"},
      {"a Z's negative gross sales", "Z", [](outside::MemoryRecord& r) { r.at(7) = "-500"; },
       "venda bruta \"-500\" n\xE3o num\xE9rico"},
      {"a Z's CRO in exponent form", "Z", [](outside::MemoryRecord& r) { r.at(3) = "1e5"; },
       "CRO \"1e5\""},
      {"a Z's time that is no time of day", "Z",
       [](outside::MemoryRecord& r) { r.at(6) = "256199"; }, "hora de emiss\xE3o \"256199\""},
      {"a totalizer of 30 digits", "TP",
       [](outside::MemoryRecord& r) { r.at(3) = std::string(30, '1'); }, "Totalizador parcial"},
      {"a counter in exponent form", "CNT", [](outside::MemoryRecord& r) { r.at(3) = "1e5"; },
       "Contadores ileg\xEDveis na mem\xF3ria fiscal: COO \"1e5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case writes to the same name, so a file left by one would be blamed on the next.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(host.Cwd() + "/a.txt");
    std::string changedCoo;
    host.Write("cwd/Alterada.tdm", WithRecord(model, c.code, [&](outside::MemoryRecord& r) {
                 // Read before the change, since the change may overwrite it. The value is used
                 // below for DOC rows, where the COO is field 1.
                 changedCoo = r.at(std::string(c.code) == "DOC" ? 1 : 2);
                 c.change(r);
               }));
    EXPECT_EQ(
        DLLATO17GeraArquivo("Alterada.tdm", "a.txt", "20240301", "20240331", 'M', "01", "TDM"),
        ATO17_ERRO_DOCUMENTO);
    EXPECT_FALSE(host.Exists("cwd/a.txt"));
    std::vector<char> message(512);
    DLLATO17Mensagem(message.data(), static_cast<int>(message.size()));
    EXPECT_THAT(message.data(), testing::HasSubstr(c.named));
    // The row that replaces the COO with "12A" is excluded because the original number is no
    // longer in the file, so the message cannot name it. Wrapping in std::string compares text,
    // not pointers.
    if (std::string(c.code) == "DOC" && std::string(c.what) != "a COO that is no number") {
      EXPECT_THAT(message.data(), testing::HasSubstr("COO " + changedCoo));
      EXPECT_THAT(message.data(), testing::HasSubstr("(Z "));
    }
  }
}

TEST_F(ATO17Test, TwoThreadsAtOnceWriteTheSameFile) {
  std::vector<std::string> names = {"um.txt", "dois.txt"};
  // Starting at -1 makes a thread that did no work fail the final check. Each thread writes its
  // own element, so the vector needs no lock.
  std::vector<int> results(2, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] {
      // Twenty rounds give the calls a chance to overlap. The first nonzero result ends the loop
      // and stays in results, so a later success cannot hide it.
      for (int round = 0; round < 20 && results[i] <= 0; ++round) {
        results[i] = DLLATO17GeraArquivo("Memorias.tdm", names[i].c_str(), "20240301", "20240331",
                                         'M', "01", "TDM");
        if (results[i] != 0) break;
      }
    });
  }
  // Joining comes first: results, names and the files are shared with the threads until they end.
  for (std::thread& t : threads) t.join();
  EXPECT_THAT(results, ElementsAre(0, 0));
  EXPECT_EQ(host.Read("cwd/um.txt"), host.Read("cwd/dois.txt"));
  // Two empty texts would also compare equal, so the match above needs this to mean something.
  EXPECT_FALSE(host.Read("cwd/um.txt").empty());
}

}  // namespace
