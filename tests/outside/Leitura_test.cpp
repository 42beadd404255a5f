// libLeitura.so, linked as the manager links it, reading the emulated printer on a
// pseudo-terminal: the status sequence seen from another thread, cancel, the failures and their
// codes, the image-file source and a process that exits in the middle of a reading.
#include "outside/leitura/Leitura.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emulator/Emulator.h"
#include "emulator/MemoryReading.h"
#include "outside/memory/BinaryMemory.h"
#include "platform/ReplaceFile.h"
#include "support/HostFolder.h"
#include "support/MemoryScenario.h"
#include "support/WaitFor.h"

namespace {

using emulator::Fault;
using namespace std::chrono_literals;

// Runs whole readings through the library's C entry points against an emulated printer linked as
// COM1, then checks the returned code, the status record and the files in the current folder. The
// fixture gives a test its own folder and a printer already filled with sales and reports; the
// test may add faults by command name before it starts a reading. A last argument of 0 starts the
// reading and returns, so the test polls the status for its end, while 1 returns with the outcome.
// The status record is the shared state: it is polled while a reading runs and keeps the end state
// until another start.
struct Snapshot {
  int status = -1, result = -1, total = -1, position = -1;
  std::string message;
};

// The record is filled with 0x55 first, so a field the library leaves unwritten shows as
// 0x55555555 and not as a plausible zero. The size goes in after the fill because it limits what
// is written. The message is padded with blanks and has no terminator, so it is built from the
// whole array and trimmed; an all-blank one gives npos + 1, which is 0, and erases to an empty
// string.
Snapshot Status() {
  StatusLeitura record;
  std::memset(&record, 0x55, sizeof record);
  record.tamanho = STATUS_LEITURA_TAMANHO;
  EXPECT_EQ(DLLReadStatus(&record), 0);
  std::string message(record.mensagem, sizeof record.mensagem);
  message.erase(message.find_last_not_of(' ') + 1);
  return {record.status, record.resultado, record.total, record.posicao, message};
}

// Waits until the status is one of the end states.
Snapshot WaitForEnd() {
  // Relies on the end states being numbered from LEITURA_TERMINADA upwards. The status can be
  // fetched again afterwards because an end state stays in the record.
  testing_support::WaitFor([] { return Status().status >= LEITURA_TERMINADA; });
  return Status();
}

// The folder is declared before the printer, so it is made first and removed last, after the
// emulator that is linked into it has gone.
class LeituraTest : public testing::Test {
 protected:
  void SetUp() override {
    host.LinkPort("COM1", printer.DevicePath());
    // The model is changed under the emulator's lock, which is released when SetUp returns, before
    // the test body starts a reading.
    auto lock = printer.Lock();
    testing_support::SellScenarioMonth(printer.Model());
    // Six reports of 300 equal letters, 'a' to 'f', give the detail memory 1800 characters more.
    // The tests need a reading of several blocks, so that it can be caught at position 2 and still
    // have blocks to come.
    for (int i = 0; i < 6; ++i) printer.Model().PrintReport(std::string(300, 'a' + i));
  }

  // A file that is not whole is recorded as a failure but does not stop the test, since the image
  // has to be returned; the comparisons that follow then fail as well.
  outside::MemoryImage ReadFile(const std::string& name) {
    outside::MemoryImage image;
    EXPECT_EQ(outside::DecodeMemoryFile(host.Read("cwd/" + name), &image),
              outside::MemoryFileState::Whole);
    return image;
  }

  // The names in the current folder that are temporaries of a file being replaced.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(host.Cwd())) {
      const std::string name = entry.path().filename().string();
      if (!platform::FileOfTemporary(name).empty()) found.push_back(name);
    }
    return found;
  }

  testing_support::HostFolder host;
  emulator::Emulator printer;
};

TEST_F(LeituraTest, FlagZeroReadingSeenFromAnotherThreadStartsReadsAndEnds) {
  // Replies 20 ms late against a poll about every 2 ms leave the poller several looks at a block,
  // so the reading state cannot slip by unseen.
  printer.AddFault("LeMemoriaBinaria", 0, Fault::Delayed(20ms));
  std::vector<Snapshot> seen;
  std::atomic<bool> stop{false};
  // The poller alone touches the vector while it runs and the main thread reads it only after the
  // join, so only the stop flag has to be atomic.
  std::thread poller([&] {
    while (!stop) {
      seen.push_back(Status());
      std::this_thread::sleep_for(2ms);
    }
  });
  // With flag 0 the result 0 means only that the reading was started; its outcome comes from the
  // status.
  ASSERT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 0), 0);
  Snapshot end = WaitForEnd();
  stop = true;
  poller.join();

  EXPECT_EQ(end.status, LEITURA_TERMINADA);
  EXPECT_EQ(end.result, 0);
  EXPECT_EQ(end.position, end.total);
  std::set<int> statuses;
  int lastPosition = 0;
  for (const Snapshot& s : seen) {
    statuses.insert(s.status);
    // Position and total are compared only in samples taken while reading. There the position may
    // stand still or grow but not go back, and the total must already be the final one, so a
    // caller can show progress from the first sample.
    if (s.status == LEITURA_LENDO) {
      EXPECT_GE(s.position, lastPosition);
      EXPECT_EQ(s.total, end.total);
      lastPosition = s.position;
    }
  }
  EXPECT_TRUE(statuses.count(LEITURA_LENDO));
  EXPECT_GT(lastPosition, 2);
  EXPECT_GT(end.total, 4);

  outside::MemoryImage image = ReadFile("Memorias.tdm");
  // The expected texts are made from the live model, so it is locked while they are compared.
  auto lock = printer.Lock();
  EXPECT_EQ(image.serial, testing_support::kScenarioSerial);
  EXPECT_EQ(image.version, 2u);
  EXPECT_EQ(image.fiscal, emulator::FiscalMemoryText(printer.Model()));
  EXPECT_EQ(image.detail, emulator::DetailMemoryText(printer.Model()));
  // The blocks of the two memories are counted separately and added, not counted over their joined
  // text.
  EXPECT_EQ(static_cast<std::uint32_t>(end.total),
            outside::BlockCount(image.fiscal.size()) + outside::BlockCount(image.detail.size()));
}

TEST_F(LeituraTest, FlagOneReturnsWithTheFileWholeAndTheEndStateStays) {
  // The serial number is given with three trailing blanks, and the reading still accepts it and
  // stores the scenario's own form.
  EXPECT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", "SV0123456789ABCDE   ", 1), 0);
  EXPECT_EQ(ReadFile("Memorias.tdm").serial, testing_support::kScenarioSerial);
  // Asked twice because looking at the status must not use up the end state.
  EXPECT_EQ(Status().status, LEITURA_TERMINADA);
  EXPECT_EQ(Status().status, LEITURA_TERMINADA);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

TEST_F(LeituraTest, CancelWhileWaitingForASilentPrinterEndsAtOnceWithoutAFile) {
  printer.AddFault("LeMemoriaBinaria", 3, Fault::Silent());
  int result = -1;
  // The reading with flag 1 blocks its caller, so it runs in a thread of its own and the cancel
  // comes from this one. The result is looked at only after the join.
  std::thread reader([&] {
    result = DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 1);
  });
  // A cancel before the reading has begun would change nothing, as the next test shows, and the
  // reader would then end with another code. Position 2 proves that it is under way.
  testing_support::WaitFor([] { return Status().position >= 2; });
  DLLReadCancelaLeitura();
  reader.join();
  // Cancelled, not silent: the wait for the reply was interrupted before its time-out.
  EXPECT_EQ(result, LEITURA_ERRO_CANCELADA);
  Snapshot end = Status();
  EXPECT_EQ(end.status, LEITURA_CANCELADA);
  EXPECT_EQ(end.message, "Leitura cancelada");
  EXPECT_FALSE(host.Exists("cwd/Memorias.tdm"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Covers both idle moments, before any reading and after a finished one. The reading in between
// returns 0, so the early cancel is not remembered and applied to it, and the late one does not
// turn a finished reading into a cancelled one.
TEST_F(LeituraTest, CancelWithNothingRunningChangesNothing) {
  DLLReadCancelaLeitura();
  EXPECT_EQ(Status().status, LEITURA_PARADA);
  ASSERT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 1), 0);
  DLLReadCancelaLeitura();
  EXPECT_EQ(Status().status, LEITURA_TERMINADA);
}

TEST_F(LeituraTest, FailuresEndIn512WithTheirCodeAndNoFile) {
  struct Case {
    const char* name;
    const char* port;
    const char* serial;
    std::function<void(emulator::Emulator&)> fault;
    int code;
    std::string message;  // the status's message; the printer's own text for its refusals
  };
  const std::vector<Case> cases = {
      {"another printer", "COM1", "OUTRA", [](emulator::Emulator&) {}, LEITURA_ERRO_SERIE,
       "N\xFAmero de s\xE9rie diferente do n\xFAmero do ECF"},
      {"port missing", "/nonexistent/sarvo/COM9", "X", [](emulator::Emulator&) {},
       LEITURA_ERRO_PORTA, "Porta serial n\xE3o aberta"},
      {"refused block", "COM1", testing_support::kScenarioSerial,
       [](emulator::Emulator& p) {
         // The refusal carries a code, a name and a text, and the message shows the text. The next
         // case gives no text, and its message falls back on the name, "ErroLeitura".
         p.AddFault("LeMemoriaBinaria", 2, Fault::Error("8000", "ErroLeitura", "Falha de leitura"));
       },
       LEITURA_ERRO_RESPOSTA, "Erro 8000 do ECF: Falha de leitura"},
      {"refused serial number", "COM1", testing_support::kScenarioSerial,
       [](emulator::Emulator& p) { p.AddFault("LeTexto", 1, Fault::Error("8000", "ErroLeitura")); },
       LEITURA_ERRO_RESPOSTA, "Erro 8000 do ECF: ErroLeitura"},
      {"garbled block", "COM1", testing_support::kScenarioSerial,
       [](emulator::Emulator& p) {
         // This reply carries code 0, not a refusal, so the failure comes from its contents and
         // the message is the library's own.
         p.AddFault("LeMemoriaBinaria", 1, Fault::CustomReply("0", "TotalBlocos=2 Dados=\"1G\""));
       },
       LEITURA_ERRO_RESPOSTA, "Resposta do ECF n\xE3o reconhecida"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one printer; a fault left over from the case before would otherwise give
    // this one the wrong code.
    printer.ClearFaults();
    c.fault(printer);
    EXPECT_EQ(DLLReadLeMemorias(c.port, "Memorias.tdm", c.serial, 1), c.code);
    Snapshot end = Status();
    // The status is the same for all these failures, so a caller tells them apart by the result,
    // which must equal the returned code.
    EXPECT_EQ(end.status, LEITURA_FALHOU);
    EXPECT_EQ(end.result, c.code);
    EXPECT_EQ(end.message, c.message);
    EXPECT_FALSE(host.Exists("cwd/Memorias.tdm"));
  }
}

// The memory file that cannot be replaced (a folder stands where it goes) is the caller's
// failure, and no temporary is left.
TEST_F(LeituraTest, AFileThatCannotBeWrittenFailsWithTheFileCode) {
  // Writing a file below Memorias.tdm makes that name a folder, which a finished file cannot be
  // renamed over. The file inside must survive the attempt.
  host.Write("cwd/Memorias.tdm/dentro", "x");
  EXPECT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 1),
            LEITURA_ERRO_ARQUIVO);
  EXPECT_EQ(Status().status, LEITURA_FALHOU);
  EXPECT_EQ(Status().result, LEITURA_ERRO_ARQUIVO);
  EXPECT_EQ(host.Read("cwd/Memorias.tdm/dentro"), "x");
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// The silence falls on the LeTexto request, the one refused in the serial-number case above, and
// nobody cancels, so the wait runs to its end and gets a code different from a cancelled
// reading's.
TEST_F(LeituraTest, SilentPrinterFailsAfterItsTimeOut) {
  printer.AddFault("LeTexto", 1, Fault::Silent());
  EXPECT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 1),
            LEITURA_ERRO_SILENCIO);
  EXPECT_EQ(Status().status, LEITURA_FALHOU);
  EXPECT_EQ(Status().message, "O ECF n\xE3o respondeu");
}

// The first five calls are wrong in one argument each: empty file name, null serial, null port, a
// flag other than 0 or 1, and null record. None of them may start a reading, so the status is
// still the idle one.
TEST_F(LeituraTest, BadArgumentsAndASecondReadingAreRefusedWithoutTouchingTheRunningOne) {
  EXPECT_EQ(DLLReadLeMemorias("COM1", "", "X", 0), LEITURA_ERRO_ARGUMENTO);
  EXPECT_EQ(DLLReadLeMemorias("COM1", "M.tdm", nullptr, 0), LEITURA_ERRO_ARGUMENTO);
  EXPECT_EQ(DLLReadLeMemorias(nullptr, "M.tdm", "X", 0), LEITURA_ERRO_ARGUMENTO);
  EXPECT_EQ(DLLReadLeMemorias("COM1", "M.tdm", "X", 2), LEITURA_ERRO_ARGUMENTO);
  EXPECT_EQ(DLLReadStatus(nullptr), LEITURA_ERRO_ARGUMENTO);
  EXPECT_EQ(Status().status, LEITURA_PARADA);

  // The late reply keeps the first reading running while the second start arrives. The second has
  // flag 1, so it must be refused at once and not queued behind the first.
  printer.AddFault("LeMemoriaBinaria", 1, Fault::Delayed(300ms));
  ASSERT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 0), 0);
  EXPECT_EQ(DLLReadLeMemorias("COM1", "Outra.tdm", testing_support::kScenarioSerial, 1),
            LEITURA_ERRO_OCUPADA);
  EXPECT_EQ(WaitForEnd().status, LEITURA_TERMINADA);
  EXPECT_TRUE(host.Exists("cwd/Memorias.tdm"));
  EXPECT_FALSE(host.Exists("cwd/Outra.tdm"));
}

// A start refused for its arguments resets the record: a caller polling it must not take the
// earlier reading's failure for this one's end.
TEST_F(LeituraTest, ARefusedStartNoLongerShowsTheEarlierReadingsEnd) {
  EXPECT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", "OUTRA", 1), LEITURA_ERRO_SERIE);
  EXPECT_EQ(Status().status, LEITURA_FALHOU);
  EXPECT_EQ(DLLReadLeMemorias("COM1", "", "X", 0), LEITURA_ERRO_ARGUMENTO);
  EXPECT_EQ(Status().status, LEITURA_PARADA);
  EXPECT_EQ(Status().result, 0);
}

TEST_F(LeituraTest, OnlyFieldsWithinTheGivenSizeAreWritten) {
  ASSERT_EQ(DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 1), 0);
  StatusLeitura record;
  std::memset(&record, 0x55, sizeof record);
  record.tamanho = 12;  // size, status and result only
  DLLReadStatus(&record);
  EXPECT_EQ(record.status, LEITURA_TERMINADA);
  EXPECT_EQ(record.resultado, 0);
  // Twelve bytes cover three four-byte fields, so the total, at offset 12, still holds its four
  // fill bytes, and so does the message behind it.
  EXPECT_EQ(record.total, 0x55555555);
  EXPECT_EQ(record.mensagem[0], 0x55);

  record.tamanho = STATUS_LEITURA_TAMANHO;
  DLLReadStatus(&record);
  std::string message(record.mensagem, sizeof record.mensagem);
  // The message field is filled to its last byte with blanks, so a caller must take its length
  // from the record and not look for a NUL.
  EXPECT_EQ(message.find('\0'), std::string::npos);
  EXPECT_EQ(message.back(), ' ');
}

TEST_F(LeituraTest, ImageFileIsReadBlockByBlockWithoutAPort) {
  ASSERT_EQ(DLLReadLeMemorias("COM1", "Origem.tdm", testing_support::kScenarioSerial, 1), 0);
  // Forgets the frames of the reading that made the source file, so that an empty list below
  // proves the image was read without a word to the printer.
  printer.ClearReceived();
  setenv("SARVO_LEITURA_IMAGEM", (host.Cwd() + "/Origem.tdm").c_str(), 1);
  EXPECT_EQ(DLLReadLeMemorias("", "Copia.tdm", testing_support::kScenarioSerial, 1), 0);
  EXPECT_EQ(host.Read("cwd/Copia.tdm"), host.Read("cwd/Origem.tdm"));
  EXPECT_GT(Status().total, 4);
  EXPECT_TRUE(printer.ReceivedFrames().empty());
  // The serial number is checked against the image just as it is against a printer.
  EXPECT_EQ(DLLReadLeMemorias("", "Copia.tdm", "OUTRA", 1), LEITURA_ERRO_SERIE);

  // An older file's unescaped text is copied as a file of its own version, never relabelled.
  host.Write("cwd/Antiga.tdm",
             outside::EncodeMemoryFile({testing_support::kScenarioSerial, "ECF\tX\n",
                                        "DOC\t1\t1\t20240304\t100000\tC:\\temp  linha 2\n", 1}));
  setenv("SARVO_LEITURA_IMAGEM", (host.Cwd() + "/Antiga.tdm").c_str(), 1);
  EXPECT_EQ(DLLReadLeMemorias("", "CopiaAntiga.tdm", testing_support::kScenarioSerial, 1), 0);
  EXPECT_EQ(host.Read("cwd/CopiaAntiga.tdm"), host.Read("cwd/Antiga.tdm"));
  EXPECT_EQ(ReadFile("CopiaAntiga.tdm").version, 1u);

  // Text that is no memory file gets the image's own code, distinct from the one for a destination
  // that cannot be written.
  host.Write("cwd/Estranha.tdm", "nada");
  setenv("SARVO_LEITURA_IMAGEM", (host.Cwd() + "/Estranha.tdm").c_str(), 1);
  EXPECT_EQ(DLLReadLeMemorias("", "Copia2.tdm", testing_support::kScenarioSerial, 1),
            LEITURA_ERRO_IMAGEM);
  // The environment belongs to the whole process; left set, it would send the readings of later
  // tests to this file and not to the port.
  unsetenv("SARVO_LEITURA_IMAGEM");
}

TEST_F(LeituraTest, ProcessExitingDuringAReadingEndsCleanly) {
  // The child runs the whole test again, so it has a printer and a folder of its own; it leaves
  // the folder's name in this test's folder (found through the environment it inherits), so the
  // folder is looked at and removed here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The last argument, 0, keeps a value already set. The child runs this line too, with a folder
  // of its own, and must go on seeing the parent's folder.
  setenv("LEITURA_TEST_PARENT", host.Root().c_str(), 0);
  printer.AddFault("LeMemoriaBinaria", 3, Fault::Silent());
  // The child exits with 7 only if the reading is still running at that moment; had it ended
  // already, the exit code 1 would fail the test and not let it pass for nothing.
  EXPECT_EXIT(
      {
        host.Write(std::string(std::getenv("LEITURA_TEST_PARENT")) + "/child", host.Root());
        DLLReadLeMemorias("COM1", "Memorias.tdm", testing_support::kScenarioSerial, 0);
        testing_support::WaitFor([] { return Status().position >= 2; });
        std::exit(Status().status == LEITURA_LENDO ? 7 : 1);
      },
      testing::ExitedWithCode(7), "");
  unsetenv("LEITURA_TEST_PARENT");
  const std::string child = host.Read("child");
  // Stops here on an empty name, since the paths below would otherwise start at the root of the
  // file system.
  ASSERT_FALSE(child.empty());
  // Neither the file nor the temporary it was being written to.
  EXPECT_TRUE(std::filesystem::is_empty(child + "/cwd"));
  // std::exit does not destroy the fixture, so the child's folder is still there and this process
  // has to remove it.
  std::filesystem::remove_all(child);
}

}  // namespace
