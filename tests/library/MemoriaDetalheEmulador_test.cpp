// The detail memory of the binary reading against the detail-tape download of the text path, both
// through the real libsarvo.so (with libLeitura.so beside it) from the same emulated printer: the
// documents' print images, in order, are the tape the download captures, byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "outside/memory/BinaryMemory.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"
#include "support/MemoryScenario.h"

namespace {

using testing_support::LibraryOnEmulator;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

// The scenario month, then a day whose tape holds what a plain text field would lose: accents, a
// backslash, condensed item lines, lines that fill their width (no line feed after them), a
// non-fiscal receipt, an X reading and a printed Z.
void MonthAndATrickyDay(emulator::PrinterModel& m) {
  testing_support::SellScenarioMonth(m);
  m.SetInteger("ImprimeItem1Linha", 1);
  emulator::TapeScenario day(m);
  day.StartDay({2, 4, 2024});
  ASSERT_TRUE(day.Coupon({{"1",
                           "A\xC7\xDA"
                           "CAR \\ \xB5",
                           "KG", "1", "4,50", "0"},
                          {"4567", "COLA 2L", "L", "1,5", "4,99", "-2"}}));
  day.NextMinute();
  ASSERT_TRUE(day.NonFiscalReceipt(0, "20,00"));
  day.NextMinute();
  ASSERT_TRUE(day.Do("EmiteLeituraX"));
  day.NextMinute();
  day.Reduction();
  ASSERT_TRUE(day.Failure().empty()) << day.Failure();
}

// The date and time on the document line of an image ("dd/mm/yyyy hh:mm:ss ... COO:nnnnnn", 48
// columns, with no line feed after the full line of dashes before it), as yyyymmdd and hhmmss.
std::vector<std::string> DocumentLineOf(const std::string& image, const std::string& coo) {
  const std::string mark = "COO:" + std::string(6 - coo.size(), '0') + coo;
  const std::size_t at = image.find(mark);
  if (at == std::string::npos || at < 38) return {};
  const std::string line = image.substr(at - 38, 19);
  return {line.substr(6, 4) + line.substr(3, 2) + line.substr(0, 2),
          line.substr(11, 2) + line.substr(14, 2) + line.substr(17, 2)};
}

TEST(MemoriaDetalheEmulador, DocumentImagesInOrderAreTheDownloadedTape) {
  LibraryOnEmulator lib;
  lib.Model(MonthAndATrickyDay);
  lib.host.Write("cwd/Sarvo.ini", "[Sistema]\r\nPorta=COM1\r\n");
  lib.Load();

  ASSERT_EQ(EXPORT(Sarvo_LeMemoriasBinario)("Memorias.tdm", testing_support::kScenarioSerial, 1),
            1);
  outside::MemoryImage image;
  ASSERT_EQ(outside::DecodeMemoryFile(lib.host.Read("cwd/Memorias.tdm"), &image),
            outside::MemoryFileState::Whole);
  EXPECT_EQ(image.version, 2u);
  ASSERT_EQ(EXPORT(Sarvo_DownloadMFD)("C:\\Fita.txt", "0", "", "", ""), 1)
      << lib.UltimoErro().mensagem;
  const std::string downloaded = lib.host.Read("host/Fita.txt");

  std::string images;
  int documents = 0;
  for (const outside::MemoryRecord& record : outside::SplitRecords(image.detail, image.version)) {
    ASSERT_EQ(record.size(), 6u);
    ASSERT_EQ(record[0], "DOC");
    SCOPED_TRACE("COO " + record[1]);
    // The date and time a reader selects a document by are those on its document line.
    EXPECT_EQ(DocumentLineOf(record[5], record[1]),
              (std::vector<std::string>{record[3], record[4]}));
    images += record[5];
    ++documents;
  }
  EXPECT_EQ(documents, 4 + 4);  // the month's four coupons; the day's coupon, receipt, X and Z
  EXPECT_EQ(images, downloaded);
  EXPECT_NE(images.find(" \\\\ "), std::string::npos);     // the description's backslash, marked
  EXPECT_NE(images.find("\x1B!\x01"), std::string::npos);  // a condensed line
}

}  // namespace
