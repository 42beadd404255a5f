// libATO17.so, linked as the manager links it: the ATO COTEPE file of a scenario month checked
// against the printer model, the record choice of each file type, the ranges, the failures and
// calls from two threads at once.
#include "outside/ato17/ATO17.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ::toupper);
  return text;
}

class ATO17Test : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::SellScenarioMonth(model);
    host.Write("cwd/Memorias.tdm", outside::EncodeMemoryFile({testing_support::kScenarioSerial,
                                                              emulator::FiscalMemoryText(model),
                                                              emulator::DetailMemoryText(model)}));
  }

  // The lines of the file written, the EAD line checked and left out.
  std::vector<std::string> Generate(const char* first, const char* last, char kind,
                                    const char* fileType, const char* name = "ato.txt") {
    EXPECT_EQ(DLLATO17GeraArquivo("Memorias.tdm", name, first, last, kind, "01", fileType), 0);
    std::string text = host.Read(std::string("cwd/") + name);
    std::vector<std::string> lines = SplitCrLf(text);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return lines;
    std::string body = text.substr(0, text.size() - lines.back().size() - 2);
    char ead[16];
    std::snprintf(ead, sizeof ead, "EAD%08X", outside::Crc32(body));
    EXPECT_EQ(lines.back(), ead);
    lines.pop_back();
    EXPECT_EQ(testing_support::CheckRfdFile(lines), std::vector<std::string>{});
    return lines;
  }

  static std::vector<std::string> Codes(const std::vector<std::string>& lines) {
    std::vector<std::string> codes;
    for (const std::string& line : lines) codes.push_back(line.substr(0, 3));
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
  }

  testing_support::HostFolder host;
  emulator::PrinterModel model;
};

TEST_F(ATO17Test, MonthByMovementDatesMatchesTheModelSortedAndSigned) {
  std::vector<std::string> lines = Generate("20240301", "20240331", 'M', "TDM");
  EXPECT_THAT(Codes(lines), ElementsAre("E01", "E02", "E05", "E06", "E07", "E08", "E11", "E12",
                                        "E13", "E14", "E15", "E21"));
  EXPECT_THAT(CheckReductionLines(lines, model), ElementsAre(1, 2, 3));
  std::vector<std::string> sorted = lines;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  EXPECT_EQ(lines, sorted);

  const std::string& e01 = lines.front();
  ASSERT_EQ(e01.size(), 166u);
  EXPECT_EQ(e01.substr(3, 20), "SV0123456789ABCDE   ");
  EXPECT_EQ(e01.substr(24, 7), "ECF-IF ");
  EXPECT_EQ(e01.substr(31, 20), "SARVO               ");
  EXPECT_EQ(e01.substr(51, 20), "SARVO KYT           ");
  EXPECT_EQ(e01.substr(98, 14), "12345678000195");
  EXPECT_EQ(e01.substr(112, 3), "TDM");
  EXPECT_EQ(e01.substr(115, 12), "000001000003");
  EXPECT_EQ(e01.substr(127, 16), "2024030120240331");
  EXPECT_EQ(e01.substr(151), "AC1704 01.00.00");
  EXPECT_EQ(lines[1].size(), 272u);  // E02
}

TEST_F(ATO17Test, FileTypeChoosesTheRecordsAndZNumbersChooseTheReductions) {
  std::vector<std::string> mfd = Generate("20240301", "20240331", 'D', "MFD");
  EXPECT_THAT(Codes(mfd), ElementsAre("E01", "E02", "E12", "E13", "E14", "E15", "E21"));
  EXPECT_EQ(mfd.front().substr(112, 3), "MFD");

  std::vector<std::string> mf = Generate("20240301", "20240331", 'M', "mf");
  EXPECT_THAT(Codes(mf),
              ElementsAre("E01", "E02", "E05", "E06", "E07", "E08", "E11", "E12", "E13"));

  std::vector<std::string> byNumber = Generate("2", "4", 'C', "TDM");
  EXPECT_THAT(CheckReductionLines(byNumber, model), ElementsAre(2, 3, 4));
  EXPECT_EQ(byNumber.front().substr(115, 28), "0000020000042024030520240401");

  std::vector<std::string> empty = Generate("20240201", "20240229", 'M', "TDM");
  EXPECT_THAT(Codes(empty), ElementsAre("E01", "E02", "E05", "E06", "E07", "E08", "E11"));
}

TEST_F(ATO17Test, FailuresGiveTheirCodesAndWriteNothing) {
  std::string whole = host.Read("cwd/Memorias.tdm");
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
    SCOPED_TRACE(std::string(c.memory) + " " + c.first + " " + c.kind + " " + c.fileType);
    EXPECT_EQ(
        DLLATO17GeraArquivo(c.memory, c.destination, c.first, c.last, c.kind, "01", c.fileType),
        c.code);
    EXPECT_FALSE(host.Exists("cwd/a.txt"));
  }
}

TEST_F(ATO17Test, TwoThreadsAtOnceWriteTheSameFile) {
  std::vector<std::string> names = {"um.txt", "dois.txt"};
  std::vector<int> results(2, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 20 && results[i] <= 0; ++round) {
        results[i] = DLLATO17GeraArquivo("Memorias.tdm", names[i].c_str(), "20240301", "20240331",
                                         'M', "01", "TDM");
        if (results[i] != 0) break;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_THAT(results, ElementsAre(0, 0));
  EXPECT_EQ(host.Read("cwd/um.txt"), host.Read("cwd/dois.txt"));
  EXPECT_FALSE(host.Read("cwd/um.txt").empty());
}

}  // namespace
