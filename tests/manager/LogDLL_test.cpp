// The call log file: its name, the record forms, appends from two threads, and what a failing
// log does to a wrapper.
#include "manager/calls/LogDLL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/calls/ECF.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FakeLibrary;
using manager_testing::FixedClock;
using namespace std::string_literals;

// Writes records through LogDLL, LogRetornoImpressora and one wrapper, then compares the file's
// bytes with the expected text. The fixed clock decides both the file's name and the time stamps,
// so a test moves it between calls to change either. The file is read back after the writes are
// finished, which in the two-thread test means after both joins.
class LogDLLTest : public testing::Test {
 protected:
  std::string Log(const std::string& day = "20240305") {
    return host.Read("cwd/logDLL-" + day + ".txt");
  }
  testing_support::HostFolder host;
  FixedClock clock;
};

TEST_F(LogDLLTest, TheFirstRecordOfTheDayCreatesTheFileWithADashesLine) {
  nimbral::LogDLL("Sarvo_NumeroCupom(strRetorno);", "strRetorno=000123", 1);
  // The new time is earlier on the same day: the record is still appended, in call order, and
  // single digits are padded, as in 09:08:07:006.
  clock.Set(2024, 3, 5, 9, 8, 7, 6);
  nimbral::LogDLL("Sarvo_AbreCupom(\"x\");", "", 1);
  EXPECT_EQ(Log(),
            "----------------\r\n"
            "14:07:09:045 > Sarvo_NumeroCupom(strRetorno);\r\n"
            "14:07:09:045 > Retorno da DLL: 1 (SUCESSO)\r\n"
            "strRetorno=000123\r\n"
            "----------------\r\n"
            "09:08:07:006 > Sarvo_AbreCupom(\"x\");\r\n"
            "09:08:07:006 > Retorno da DLL: 1 (SUCESSO)\r\n"
            "----------------\r\n");
}

TEST_F(LogDLLTest, AFailedCallLeavesItsTwoLinesOnlyWhateverItsResult) {
  nimbral::LogDLL("Sarvo_AbreCupom(\"x\");", "", 0);
  nimbral::LogDLL("Sarvo_NumeroCupom(strRetorno);", "strRetorno=000123", -5);
  // Just 1 counts as success, so a positive 2 is logged as ERRO and its data line is dropped too.
  nimbral::LogDLL("Sarvo_NumeroCupom(strRetorno);", "strRetorno=000123", 2);
  EXPECT_EQ(Log(),
            "----------------\r\n"
            "14:07:09:045 > Sarvo_AbreCupom(\"x\");\r\n"
            "14:07:09:045 > Retorno da DLL: 0 (ERRO)\r\n"
            "14:07:09:045 > Sarvo_NumeroCupom(strRetorno);\r\n"
            "14:07:09:045 > Retorno da DLL: -5 (ERRO)\r\n"
            "14:07:09:045 > Sarvo_NumeroCupom(strRetorno);\r\n"
            "14:07:09:045 > Retorno da DLL: 2 (ERRO)\r\n");
}

TEST_F(LogDLLTest, TheLastErrorRecordHasNoResultLineAndStartsANewFileWithoutDashes) {
  // The s suffix keeps the zero byte and the two spaces after it, which must reach the file
  // unchanged, as must the single byte E9.
  nimbral::LogRetornoImpressora(8003, "Registrador\xE9\0  "s);
  nimbral::LogDLL("Sarvo_AbreCupom(\"x\");", "", 0);
  // This record created the file, so the LogDLL call after it finds one and adds no opening
  // dashes. The dashes seen here close the error record.
  EXPECT_EQ(Log(),
            "14:07:09:045 > Sarvo_RetornoImpressora(iCode, strMsg);\r\n"
            "iCode=8003\r\n"
            "strMsg=Registrador\xE9\0  \r\n"
            "----------------\r\n"
            "14:07:09:045 > Sarvo_AbreCupom(\"x\");\r\n"
            "14:07:09:045 > Retorno da DLL: 0 (ERRO)\r\n"s);
}

TEST_F(LogDLLTest, RecordsAfterMidnightGoToTheNextDaysFile) {
  clock.Set(2024, 3, 5, 23, 59, 59, 999);
  nimbral::LogDLL("Sarvo_LeituraX();", "", 1);
  // One millisecond later the date changes, and the second record opens a new file with its own
  // dashes line.
  clock.Set(2024, 3, 6, 0, 0, 0, 0);
  nimbral::LogDLL("Sarvo_LeituraX();", "", 1);
  EXPECT_THAT(Log(), testing::HasSubstr("23:59:59:999 > Sarvo_LeituraX();"));
  EXPECT_THAT(Log("20240306"), testing::StartsWith("----------------\r\n00:00:00:000 > "));
}

TEST_F(LogDLLTest, RecordsOfTwoThreadsNeverInterleave) {
  constexpr int kRecords = 300;
  auto writer = [](char thread) {
    for (int i = 0; i < kRecords; ++i) {
      std::string id = std::string(1, thread) + std::to_string(i);
      nimbral::LogDLL("Sarvo_Le(" + id + ");", "valor=" + id, 1);
    }
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();

  std::vector<std::string> lines;
  std::string log = Log();
  for (std::size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(log.substr(start, end - start));
  }
  // One opening line plus four per record (call, result, data, dashes): 1 + 2 * 300 * 4 = 2401. It
  // is an ASSERT because the loop below reads up to lines[i + 3].
  ASSERT_EQ(lines.size(), 1u + 2 * kRecords * 4);
  EXPECT_EQ(lines[0], "----------------");
  int seen[2] = {0, 0};
  for (std::size_t i = 1; i < lines.size(); i += 4) {
    // Skips the 15 characters of "14:07:09:045 > ".
    std::string call = lines[i].substr(15);
    ASSERT_THAT(call, testing::StartsWith("Sarvo_Le(")) << "line " << i;
    // Removes "Sarvo_Le(" (9) and ");" (2): "Sarvo_Le(a12);" has 14 characters, which leaves the 3
    // of "a12".
    std::string id = call.substr(9, call.size() - 11);
    int thread = id[0] - 'a';
    // Records of the two threads may alternate, but each thread's numbers must run 0, 1, 2 without
    // a gap; seen holds the next one expected for each.
    EXPECT_EQ(id, std::string(1, id[0]) + std::to_string(seen[thread]++));  // in its own order
    EXPECT_EQ(lines[i + 1], "14:07:09:045 > Retorno da DLL: 1 (SUCESSO)");
    EXPECT_EQ(lines[i + 2], "valor=" + id);
    EXPECT_EQ(lines[i + 3], "----------------");
  }
  EXPECT_EQ(seen[0], kRecords);
  EXPECT_EQ(seen[1], kRecords);
}

TEST_F(LogDLLTest, ALogThatCannotBeWrittenIsReportedAndTheResultStillReturned) {
  // A directory bearing the log's name makes opening it for writing fail.
  std::filesystem::create_directory(host.Cwd() + "/logDLL-20240305.txt");
  FakeLibrary library;
  FAKE(library, Sarvo_NumeroCupom, [](char* numero) -> int32_t {
    std::strcpy(numero, "000042");
    return 1;
  });
  // Capturing has to start before the wrapper runs, since the report goes to stderr during the
  // call.
  testing::internal::CaptureStderr();
  nimbral::Texto1252 numero;
  EXPECT_EQ(nimbral::ECF_NumeroCupom(numero), 1);
  EXPECT_EQ(numero, "000042");
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("call log " + host.Cwd() + "/logDLL-20240305.txt"));
}

}  // namespace
