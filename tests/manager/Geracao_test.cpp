// The binary reading's driver and the ATO COTEPE generator of the manager: file names, the
// generator's calls and messages (recording libATO17.so), the poller, and the page's follow
// machine over a scripted reading. Waits go through a test clock: pauses are counted, bounds are
// reached by moving the clock.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "manager/generation/AtoCotep.h"
#include "manager/generation/DeclaracoesTDM.h"
#include "manager/generation/Esperas.h"
#include "manager/generation/LeituraBinaria.h"
#include "manager/generation/TDM.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "support/HostFolder.h"
#include "tests/manager/ManagerSupport.h"
#include "tests/manager/ScriptedOutside.h"

namespace {

using namespace std::chrono_literals;
using nimbral::Data;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Checks how a serial and a date range become file names and library calls, and how a reading is
// followed from its start to the generated file. The Generation fixture holds a host folder, a
// test clock and scripted library functions that a test may swap for its own. The generator and
// the poller work on their own threads, so tests wait for a condition before they look at results.
// Follow adds a run and a window: tests set the scripted record, the poller picks it up, and ticks
// of Passo turn it into window lines. Comeca deletes an earlier memory file, so a test that needs
// one writes it after that call.
Data Dia(int a, unsigned m, unsigned d) {
  return Data{year(a), month(m), day(d)};
}

// A test build of an outside library, loaded for the life of the object.
class Loaded {
 public:
  // RTLD_NOW resolves every symbol here, so an incomplete library fails at load and not in the
  // middle of a test. A constructor cannot use the ASSERT macros, which return a value-less
  // result, so the failure is recorded and the object stays with a null handle.
  explicit Loaded(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) ADD_FAILURE() << dlerror();
  }
  // Pointers taken with Get dangle after this, so the object has to outlive every call made
  // through them.
  ~Loaded() {
    if (handle_) dlclose(handle_);
  }
  // The cast is unchecked: F must be the exact pointer type of the exported function. Callers take
  // it with decltype from the declared function, so a changed signature follows along.
  template <class F>
  F Get(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

class Generation : public testing::Test {
 protected:
  // The recording libraries find their record file through the environment, so the folder and the
  // variable must be in place before a test makes its first call.
  void SetUp() override {
    std::filesystem::create_directories(folder);
    setenv("SARVO_OUTSIDE_RECORD", recordPath.c_str(), 1);
  }

  // The recording libATO17.so in place of the scripted one; its calls go to the record file.
  void RecordAto(int result) {
    // Set before the library is loaded and called. The value is what the recorded function
    // returns, and tests read it back as resultado.
    setenv("SARVO_OUTSIDE_RESULT", std::to_string(result).c_str(), 1);
    ato = std::make_unique<Loaded>(SARVO_ATO17_RECORDING_PATH);
    // The pointer belongs to the library held by ato. A second RecordAto replaces that library, so
    // the pointer is fetched again each time.
    scripted.functions.DLLATO17GeraArquivo =
        ato->Get<decltype(&::DLLATO17GeraArquivo)>("DLLATO17GeraArquivo");
  }
  // Gives one line per recorded call, in call order. With no record file the stream reads nothing
  // and the list is empty, which is how a test sees that no call was made.
  std::vector<std::string> Recorded() const {
    std::vector<std::string> lines;
    std::ifstream file(recordPath);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // Runs a generation to its end and gives its messages.
  std::vector<std::string> Generate(nimbral::TAtoCotep& request, int mode, Data start, Data end) {
    request.Gera(mode, start, end);
    // Gera returns while the generator is still working. Messages are taken only once it is
    // inactive, so the list is complete: for one file, the start line, the file name, the outcome
    // at index 2 and the closing line.
    manager_testing::WaitFor([&] { return !request.Gerador()->Ativo(); });
    return request.Gerador()->MensagensNovas();
  }

  // Members are built in this order: folder needs host, and recordPath needs folder.
  testing_support::HostFolder host;
  // The trailing separator matters, as the tests append file names to it directly.
  std::string folder = host.Cwd() + "/rfd/";
  std::string recordPath = folder + "record.txt";
  manager_testing::PollingClock clock;
  manager_testing::ScriptedOutside scripted;
  std::unique_ptr<Loaded> ato;
};

const std::string kSerial = "ABC00000000000012345";

// The base name is the first 3 and last 5 characters of the serial, taken after trailing spaces,
// separators, dots and control characters are dropped. AB/..C00000/12345 is first cleaned to
// ABC0000012345, which gives ABC and 12345. In the fourth case only X is left; it is both the
// first 3 and the last 5, hence XX.
TEST(GenerationNames, BaseNameExtensionAndDate) {
  struct Case {
    std::string serial, base;
  } names[] = {
      {"ABC00000000000012345", "ABC12345"},
      {"ABC00000000000012345   ", "ABC12345"},
      {"AB/..C00000/12345", "ABC12345"},  // separators and ".." never reach a file name
      {"..\\..\\X\x01", "XX"},            // shorter than 8: first 3 and last 5 overlap
      {"", ""},
  };
  for (const auto& c : names) EXPECT_EQ(nimbral::NomeBaseAto(c.serial), c.base) << c.serial;

  // The extension has one character each for the day, the month and the last digit of the year,
  // with letters from 10 upwards (10 is A, 31 is V). So 25 December 2024 gives P, C and 4, and 30
  // November 2030 gives U, B and 0. The days on both sides of the step from 9 to A are covered.
  struct Day {
    Data date;
    std::string extension, text;
  } days[] = {
      {Dia(2024, 1, 1), ".114", "20240101"},   {Dia(2024, 1, 9), ".914", "20240109"},
      {Dia(2024, 1, 10), ".A14", "20240110"},  {Dia(2024, 1, 31), ".V14", "20240131"},
      {Dia(2024, 10, 5), ".5A4", "20241005"},  {Dia(2024, 12, 25), ".PC4", "20241225"},
      {Dia(2030, 11, 30), ".UB0", "20301130"},
  };
  for (const auto& d : days) {
    EXPECT_EQ(nimbral::ExtensaoDiaria(d.date), d.extension) << d.text;
    EXPECT_EQ(nimbral::DataAto(d.date), d.text);
  }
}

TEST_F(Generation, OneFileForThePeriodIsOneCallWithBothDates) {
  RecordAto(0);
  // The trailing spaces of the serial must not reach the output name, while the memory file's name
  // is used as given.
  nimbral::TAtoCotep request(folder, kSerial + ".TDM", kSerial + "   ");
  auto messages = Generate(request, 1, Dia(2024, 1, 1), Dia(2024, 1, 31));
  EXPECT_EQ(Recorded(),
            std::vector<std::string>{"DLLATO17GeraArquivo(" + folder + kSerial + ".TDM," + folder +
                                     "ABC12345.txt,20240101,20240131,M,01,TDM)"});
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "Iniciando Geração do arquivo RFD ...", "Gerando arquivo RFD: ABC12345.txt",
                "Arquivo RFD gerado com sucesso!", "Geração do arquivo RFD terminada."}));
  auto values = request.Gerador()->Le();
  EXPECT_EQ(values.status, nimbral::kAtoTerminado);
  EXPECT_EQ(values.total, 1);
  EXPECT_EQ(values.posicao, 1);
  // Only the daily mode pauses between files; a single file finishes without touching the clock.
  EXPECT_TRUE(clock.Pauses().empty());
}

TEST_F(Generation, OneFileThatFailsSaysSo) {
  RecordAto(7);
  nimbral::TAtoCotep request(folder, "S.TDM", kSerial);
  auto messages = Generate(request, 1, Dia(2024, 1, 1), Dia(2024, 1, 31));
  // Index 2 is the outcome line. With at, a missing line throws and fails the test instead of
  // reading past the end.
  EXPECT_EQ(messages.at(2), "Arquivo RFD gerado com falha.");
  EXPECT_EQ(request.Gerador()->Le().resultado, 7);
}

// A version-1 memory file: the file is written without documents, and the message says why.
TEST_F(Generation, AFileWithoutDocumentsSaysWhyInEitherMode) {
  const std::string why =
      "o arquivo de memória é da versão 1, que não guarda as imagens dos documentos. Leia as "
      "memórias de novo.";
  struct Case {
    int mode;
    std::string message;
  } cases[] = {
      {1, "Arquivo RFD gerado sem os documentos: " + why},
      {0, "Arquivo ABC12345.114 - gerado sem os documentos: " + why},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RecordAto(ATO17_SEM_DOCUMENTOS);
    nimbral::TAtoCotep request(folder, "S.TDM", kSerial);
    // Both modes get the same single day, so each makes one file and its outcome is at index 2;
    // only the wording and the file name differ.
    auto messages = Generate(request, c.mode, Dia(2024, 1, 1), Dia(2024, 1, 1));
    EXPECT_EQ(messages.at(2), c.message);
    // The code is kept as the library returned it, not folded into plain success or failure.
    EXPECT_EQ(request.Gerador()->Le().resultado, ATO17_SEM_DOCUMENTOS);
  }
}

TEST_F(Generation, OneFilePerDayNamesEachDayAndPausesAfterEach) {
  RecordAto(0);
  nimbral::TAtoCotep request(folder, "S.TDM", kSerial);
  auto messages = Generate(request, 0, Dia(2024, 1, 1), Dia(2024, 1, 31));
  auto calls = Recorded();
  // Both ends of the period count: 1 to 31 January is 31 files. This is an ASSERT because the
  // indexing below needs the entries to exist.
  ASSERT_EQ(calls.size(), 31u);
  // In daily mode a call carries the same date as start and end, so each file covers one day.
  auto call = [&](const std::string& extension, const std::string& date) {
    return "DLLATO17GeraArquivo(" + folder + "S.TDM," + folder + "ABC12345" + extension + "," +
           date + "," + date + ",M,01,TDM)";
  };
  EXPECT_EQ(calls[0], call(".114", "20240101"));
  EXPECT_EQ(calls[8], call(".914", "20240109"));
  EXPECT_EQ(calls[9], call(".A14", "20240110"));
  EXPECT_EQ(calls[30], call(".V14", "20240131"));
  EXPECT_EQ(messages.at(1), "Gerando arquivo RFD: ABC12345.114");
  EXPECT_EQ(messages.at(2), "Arquivo ABC12345.114 - gerado com sucesso.");
  // One pause per file, the last one included: 31 files, 31 pauses. The test clock counts them.
  EXPECT_EQ(clock.Pauses(), std::vector<std::chrono::milliseconds>(31, 200ms));
  auto values = request.Gerador()->Le();
  EXPECT_EQ(values.total, 30);  // whole days between the two dates
  EXPECT_EQ(values.posicao, 31);
  EXPECT_EQ(values.status, nimbral::kAtoTerminado);
}

TEST_F(Generation, OneFilePerDayGoesOnAfterAFailureAndWalksCalendarDates) {
  RecordAto(7);
  nimbral::TAtoCotep request(folder, "S.TDM", kSerial);
  // The period crosses a year end: 31 December 2024 gives VC4, 1 January 2025 gives 115 and 2
  // January gives 215. Month and year have to roll over in both the extension and the dates passed
  // on.
  auto messages = Generate(request, 0, Dia(2024, 12, 31), Dia(2025, 1, 2));
  auto calls = Recorded();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].find("ABC12345.VC4,20241231,20241231"), std::string::npos);
  EXPECT_NE(calls[2].find("ABC12345.215,20250102,20250102"), std::string::npos);
  // Each failed file has its own line, and the loop still goes on to the next day.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Erro ao gerar o arquivo ABC12345.115"),
            1);
  EXPECT_EQ(request.Gerador()->Le().resultado, 7);
}

TEST_F(Generation, StartAfterEndWritesNothingAndStillFinishes) {
  RecordAto(0);
  nimbral::TAtoCotep request(folder, "S.TDM", kSerial);
  // The start is one day after the end, so the daily loop has no day to visit. The closing line
  // and the finished status must still come, as whoever waits for the end relies on them.
  auto messages = Generate(request, 0, Dia(2024, 2, 1), Dia(2024, 1, 31));
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(request.Gerador()->Le().status, nimbral::kAtoTerminado);
  EXPECT_EQ(messages.back(), "Geração do arquivo RFD terminada.");
}

TEST_F(Generation, EmptySerialNamesTheSingleFileByItsExtension) {
  RecordAto(0);
  nimbral::TAtoCotep request(folder, ".TDM", "");
  Generate(request, 1, Dia(2024, 1, 1), Dia(2024, 1, 1));
  ASSERT_EQ(Recorded().size(), 1u);
  // An empty serial gives an empty base name, so only the extension follows the folder.
  EXPECT_NE(Recorded()[0].find("," + folder + ".txt,"), std::string::npos);
}

TEST_F(Generation, DriverDefaultsFolderSeparatorFlagAndProgressSource) {
  // Declared before the driver, so the library is unloaded only after the driver is destroyed.
  auto leitura = std::make_unique<Loaded>(SARVO_LEITURA_RECORDING_PATH);
  scripted.functions.DLLReadLeMemorias =
      leitura->Get<decltype(&::DLLReadLeMemorias)>("DLLReadLeMemorias");
  nimbral::TTDM tdm("COM3", "C:\\RFD", "S.TDM", "ABC");
  // The missing separator is added in the style the folder was given in, here a backslash.
  EXPECT_EQ(tdm.Pasta(), "C:\\RFD\\");
  // Before anything has started there is no progress source, and the status then reads 0 instead
  // of following a null pointer.
  EXPECT_EQ(tdm.Fonte(), nullptr);
  EXPECT_EQ(tdm.LeStatus(), 0);
  // The flag is handed to the library as the last argument: false arrives as 0 and true as 1 in
  // the two recorded calls.
  tdm.DefineFlagLeitura(false);
  tdm.LeMemorias();
  const nimbral::TProgresso* poller = tdm.Fonte();
  ASSERT_NE(poller, nullptr);
  tdm.DefineFlagLeitura(true);
  tdm.LeMemorias();
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"DLLReadLeMemorias(COM3,C:\\RFD\\S.TDM,ABC,0)",
                                                  "DLLReadLeMemorias(COM3,C:\\RFD\\S.TDM,ABC,1)"}));
  tdm.GeraAtoCotepe(1, Dia(2024, 1, 1), Dia(2024, 1, 1));
  // Starting a generation replaces the poller as the progress source, so LeStatus now reports the
  // generator's state and can reach kAtoTerminado.
  EXPECT_NE(tdm.Fonte(), poller);
  manager_testing::WaitFor([&] { return tdm.LeStatus() == nimbral::kAtoTerminado; });

  nimbral::TTDM byDefault("COM1", "", "Leitura.TDM", "");
  EXPECT_EQ(byDefault.Pasta(), platform::CurrentDirectory());  // already ends in a separator
}

TEST_F(Generation, PollerReadsTheRecordEvery200msAndStopsWhenAsked) {
  scripted.Set(112, 40, 7, "   Lendo MF   ");
  // Counted before the poller starts, so that a return to this number shows its thread has ended.
  const int threads = testing_support::ThreadCount();
  nimbral::TStatusTDM poller;
  poller.Inicia();
  // Three polls show that it repeats, not just that it reads once.
  manager_testing::WaitFor([&] { return scripted.Polls() >= 3; });
  auto values = poller.Le();
  EXPECT_EQ(values.status, 112);
  EXPECT_EQ(values.total, 40);
  EXPECT_EQ(values.posicao, 7);
  // The spaces around the library's text are trimmed.
  EXPECT_EQ(values.mensagem, "Lendo MF");
  poller.Termina();
  manager_testing::WaitFor([&] { return !poller.Ativo(); });
  int polls = scripted.Polls();
  auto pauses = clock.Pauses();
  EXPECT_TRUE(std::all_of(pauses.begin(), pauses.end(), [](auto p) { return p == 200ms; }));
  // There is a pause between one poll and the next, so n polls need at least n - 1 pauses. The
  // final poll may end without one.
  EXPECT_GE(pauses.size(), static_cast<std::size_t>(polls - 1));
  // Its thread is gone: nothing is left that could poll again.
  testing_support::WaitFor([&] { return testing_support::ThreadCount() == threads; });
  EXPECT_EQ(scripted.Polls(), polls);
}

TEST_F(Generation, PollerThatCannotReadTheStatusEndsSayingSo) {
  scripted.Set(112, 40, 7, "Lendo MF");
  scripted.FailPolls();
  nimbral::TStatusTDM poller;
  poller.Inicia();
  manager_testing::WaitFor([&] { return !poller.Ativo(); });
  EXPECT_TRUE(poller.Terminado());
  EXPECT_EQ(poller.MensagensNovas(), std::vector<std::string>{"Falha na leitura do Status da DLL"});
  // A failed poll ends the poller at once, with no retry: one poll and one message.
  EXPECT_EQ(scripted.Polls(), 1);
}

// The follow machine, ticked by the test as the page's timer ticks it.
class Follow : public Generation {
 protected:
  void SetUp() override {
    // The base SetUp must run first, as it creates the folder the run works in. The run is only
    // built here; tests start it with Comeca, after they have prepared files or the record, or
    // after replacing it.
    Generation::SetUp();
    run = std::make_unique<nimbral::LeituraBinaria>(nimbral::PedidoLeituraBinaria{
        folder, "COM1", kSerial, true, Dia(2024, 1, 1), Dia(2024, 1, 31)});
  }
  // Ticks until the condition holds (or the run ends).
  void TickUntil(const std::function<bool()>& done) {
    // The condition is checked before each tick, so one that already holds costs none. The cap of
    // 20000 ticks with a real sleep of 1 ms keeps a stuck run from hanging the test for good.
    for (int i = 0; i < 20000 && !done() && !run->Terminou(); ++i) {
      run->Passo();
      // A real sleep, not one on the test clock: the poller and generator threads need time to
      // produce what the next tick reads.
      std::this_thread::sleep_for(1ms);
    }
    // Checked again because the loop also stops when the run ends or the cap is reached. A failure
    // here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(done());
  }
  bool Logged(const std::string& line) const {
    return std::find(window.lines.begin(), window.lines.end(), line) != window.lines.end();
  }
  void TickToTheEnd() {
    TickUntil([&] { return run->Terminou(); });
  }
  std::vector<std::string> GenerationLines(const std::string& outcome) const {
    return {"  -> Iniciando Geração do arquivo RFD ...", "  -> Gerando arquivo RFD: ABC12345.txt",
            "  -> " + outcome, "  -> Geração do arquivo RFD terminada."};
  }
  std::vector<std::string> Tail(std::size_t n) const {
    // The min keeps the start inside the list: asking for 5 of 2 lines gives both.
    return {window.lines.end() - std::min(n, window.lines.size()), window.lines.end()};
  }
  std::string MemoryFile() const { return folder + kSerial + ".TDM"; }

  manager_testing::RecordingWindow window;
  std::unique_ptr<nimbral::LeituraBinaria> run;
};

TEST_F(Follow, ReadingThatStartsReadsAndEndsIsFollowedThenTheFileIsMade) {
  // Only one state fits in the scripted record, so each one is waited for in the window before the
  // next is set. Otherwise a state could be overwritten between two polls and never be shown.
  run->Comeca();
  EXPECT_EQ(scripted.Starts(),
            std::vector<std::string>{"COM1," + folder + kSerial + ".TDM," + kSerial + ",0"});
  scripted.Set(96, 0, 0, "Iniciando leitura");
  TickUntil([&] { return Logged("  -> Iniciando leitura"); });
  scripted.Set(112, 10, 3, "Lendo mem\xF3ria fiscal");  // cp1252, as the library writes it
  TickUntil([&] { return Logged("  -> Lendo memória fiscal"); });
  // The position shown is one ahead of the record: 3 of 10 is shown as 4.
  TickUntil([&] { return run->Maximo() == 10 && run->Posicao() == 4; });
  std::ofstream(MemoryFile()) << "memories";  // the reading writes the file when it ends
  // The literal is split after the escape because d and a are hexadecimal digits and would be read
  // as part of it. The memory file is written before this status is set, since the run may act on
  // the end as soon as it is polled.
  scripted.Set(256, 10, 10,
               "Leitura conclu\xED"
               "da");
  TickToTheEnd();
  std::vector<std::string> expected = {"  -> Aguardando início da leitura das Memórias",
                                       "  -> Iniciando leitura", "  -> Lendo memória fiscal",
                                       "  -> Leitura concluída",
                                       "  <- Leitura das memórias realizada com sucesso!"};
  for (const auto& line : GenerationLines("Arquivo RFD gerado com sucesso!")) {
    expected.push_back(line);
  }
  // The whole list is compared, so a line relayed twice or out of order fails too.
  EXPECT_EQ(window.lines, expected);
  EXPECT_EQ(scripted.AtoCalls().size(), 1u);
  EXPECT_EQ(scripted.Cancels(), 0);
  // The position must stay within the maximum even at 10 of 10, where showing one ahead would give
  // 11.
  EXPECT_LE(run->Posicao(), run->Maximo());
}

// A failed reading says why and generates nothing (an earlier memory file is never used either).
TEST_F(Follow, FailedReadingSaysWhyAndGeneratesNothing) {
  std::ofstream(MemoryFile()) << "an earlier reading";
  run->Comeca();
  // Comeca itself removes the earlier file, before the new reading has reported anything.
  EXPECT_FALSE(std::filesystem::exists(MemoryFile()));
  scripted.Set(112, 10, 3, "Lendo");
  TickUntil([&] { return Logged("  -> Lendo"); });
  scripted.Set(512, 10, 3, "O ECF n\xE3o respondeu", 6);
  TickToTheEnd();
  EXPECT_EQ(Tail(2), (std::vector<std::string>{"  -> O ECF não respondeu",
                                               "  <- Leitura das memórias finalizada com erro!"}));
  EXPECT_THAT(scripted.AtoCalls(), testing::IsEmpty());
}

TEST_F(Follow, CancelledReadingEndsTheLoopWithItsLine) {
  run->Comeca();
  scripted.Set(112, 10, 3, "Lendo");
  TickUntil([&] { return Logged("  -> Lendo"); });
  scripted.Set(1024, 10, 3, "Leitura cancelada");
  TickUntil([&] { return Logged("  <- Leitura das memórias cancelada!"); });
  TickToTheEnd();
  // The library already reported the cancellation, so the run sends no cancel of its own.
  EXPECT_EQ(scripted.Cancels(), 0);
}

TEST_F(Follow, ReadingTooQuickToBeSeenStartingIsFollowedFromItsEnd) {
  std::ofstream(MemoryFile()) << "memories";
  // The record shows a finished reading before the run starts, so the waiting and reading states
  // are never seen.
  scripted.Set(256, 10, 10, "Leitura concluída");
  run->Comeca();
  std::ofstream(MemoryFile()) << "memories";  // written by the reading, after the clean-up
  TickToTheEnd();
  EXPECT_TRUE(Logged("  <- Leitura das memórias realizada com sucesso!"));
  EXPECT_TRUE(Logged("  -> Arquivo RFD gerado com sucesso!"));
}

// It says so in plain words and generates nothing: there is no memory file to generate from.
TEST_F(Follow, ReadingThatNeverStartsIsCancelledAtTheBoundAndNothingIsGenerated) {
  const std::string naoIniciou = "  <- A impressora não iniciou a leitura da memória.";
  run->Comeca();
  for (int i = 0; i < 20; ++i) run->Passo();
  // One second short of the bound, 20 more ticks must change nothing; the last second then reaches
  // it exactly, which is already enough to cancel.
  clock.Move(nimbral::esperas::kLimiteInicio - 1s);
  for (int i = 0; i < 20; ++i) run->Passo();
  EXPECT_EQ(scripted.Cancels(), 0);
  EXPECT_FALSE(Logged(naoIniciou));
  clock.Move(1s);
  TickToTheEnd();
  EXPECT_EQ(scripted.Cancels(), 1);
  // The exact list shows that neither a success nor an error line for the reading is added.
  EXPECT_THAT(window.lines,
              testing::ElementsAre("  -> Aguardando início da leitura das Memórias", naoIniciou));
  EXPECT_THAT(scripted.AtoCalls(), testing::IsEmpty());
}

// A start the outside library refuses (here: busy) after an earlier reading that failed: the
// record still shows that reading's end, which once passed for this one's and was generated from.
TEST_F(Follow, AReadingThatNeverStartsAfterAFailedOneGeneratesNothing) {
  scripted.Set(512, 10, 3, "O ECF n\xE3o respondeu", 6);
  scripted.RefuseStarts(3);
  run->Comeca();
  // The clock is not moved here: the refusal itself ends the run, without waiting for the start
  // bound. That is also why the waiting line is absent from the window.
  TickToTheEnd();
  EXPECT_THAT(window.lines,
              testing::ElementsAre("  <- A impressora não iniciou a leitura da memória."));
  EXPECT_THAT(scripted.AtoCalls(), testing::IsEmpty());
}

TEST_F(Follow, ReadingThatStopsMovingIsCancelledAfterTwoMinutes) {
  run->Comeca();
  scripted.Set(112, 10, 3, "Lendo");
  TickUntil([&] { return Logged("  -> Lendo"); });
  // The record is left as it is after the line was seen, so only the time without change grows. As
  // with the start bound, one second less is not enough and the exact limit is.
  clock.Move(nimbral::esperas::kLimiteSemMudanca - 1s);
  for (int i = 0; i < 20; ++i) run->Passo();
  EXPECT_FALSE(Logged("  <- Erro inesperado!"));
  clock.Move(1s);
  TickUntil([&] { return Logged("  <- Erro inesperado!"); });
  EXPECT_EQ(scripted.Cancels(), 1);
  TickToTheEnd();
  EXPECT_THAT(scripted.AtoCalls(), testing::IsEmpty());  // nothing whole to generate from
}

TEST_F(Follow, PollerFailureIsAnUnexpectedErrorAndNothingIsGenerated) {
  run->Comeca();
  scripted.Set(112, 10, 3, "Lendo");
  TickUntil([&] { return Logged("  -> Lendo"); });
  scripted.FailPolls();
  TickToTheEnd();
  EXPECT_EQ(Tail(2), (std::vector<std::string>{"  -> Falha na leitura do Status da DLL",
                                               "  <- Erro inesperado!"}));
  // The record last showed a reading under way, so the run cancels it when it can no longer follow
  // it.
  EXPECT_EQ(scripted.Cancels(), 1);
  EXPECT_THAT(scripted.AtoCalls(), testing::IsEmpty());
}

TEST_F(Follow, OneFilePerDayRelaysEveryFileMessageOnce) {
  // Replaces the run built by SetUp, which was never started. The false asks for one file per day.
  run = std::make_unique<nimbral::LeituraBinaria>(nimbral::PedidoLeituraBinaria{
      folder, "COM1", kSerial, false, Dia(2024, 1, 30), Dia(2024, 2, 2)});
  run->Comeca();
  // Written after Comeca, which would delete it, and before the end status, which lets the
  // generation begin.
  std::ofstream(MemoryFile()) << "memories";
  scripted.Set(256, 10, 10, "Leitura concluída");
  TickToTheEnd();
  // 30 January to 2 February gives U14, V14, 124 and 224. Many ticks pass while the files are
  // made, so a count of exactly 1 shows that a message already relayed is not taken again.
  for (const char* extension : {".U14", ".V14", ".124", ".224"}) {
    std::string name = std::string("ABC12345") + extension;
    EXPECT_EQ(
        std::count(window.lines.begin(), window.lines.end(), "  -> Gerando arquivo RFD: " + name),
        1);
    EXPECT_EQ(std::count(window.lines.begin(), window.lines.end(),
                         "  -> Arquivo " + name + " - gerado com sucesso."),
              1);
  }
  EXPECT_EQ(scripted.AtoCalls().size(), 4u);
  // Four files span three whole days, so the generator's own position can pass its total. The
  // values shown by the run must still stay in range.
  EXPECT_LE(run->Posicao(), run->Maximo());
}

TEST_F(Generation, DriverFreedDuringAReadingCancelsItAndStopsItsPoller) {
  const int threads = testing_support::ThreadCount();
  {
    nimbral::TTDM tdm("COM1", folder, "S.TDM", "S");
    tdm.DefineFlagLeitura(false);
    tdm.LeMemorias();
    scripted.Set(112, 10, 3, "Lendo");
    // The reading has to be seen under way before the scope ends, so that the destructor has
    // something to cancel.
    manager_testing::WaitFor([&] { return tdm.LeStatus() == 112; });
  }
  EXPECT_EQ(scripted.Cancels(), 1);
  int polls = scripted.Polls();
  // The poller's thread is gone: nothing is left that could poll again.
  testing_support::WaitFor([&] { return testing_support::ThreadCount() == threads; });
  EXPECT_EQ(scripted.Polls(), polls);
}

// A stop ends the daily files after the one under way (the page is idle at once instead of after
// a month of files); the thread is waited for.
TEST_F(Generation, AStopEndsTheDailyFilesAfterTheOneUnderWay) {
  // A lambda can become a plain function pointer only without captures, so its state has to be
  // static. It is atomic because the generator's thread and the test both use it.
  static std::atomic<int> arquivos{0};
  static std::atomic<bool> libera{false};
  scripted.functions.DLLATO17GeraArquivo = [](const char*, const char*, const char*, const char*,
                                              char, const char*, const char*) {
    // Counted before the wait, so the test knows the first file is under way while the call is
    // still held.
    ++arquivos;
    while (!libera) std::this_thread::sleep_for(1ms);
    return 0;
  };
  {
    nimbral::TTDM tdm("COM1", folder, "S.TDM", "S");
    tdm.LeMemorias();
    tdm.GeraAtoCotepe(0, Dia(2024, 1, 1), Dia(2024, 1, 31));
    manager_testing::WaitFor([&] { return arquivos == 1; });
    // The stop is asked for while the first file is held, and only then is the file released. In
    // the other order the thread could begin a second file first.
    tdm.PedeParada();
    libera = true;
    manager_testing::WaitFor([&] { return !tdm.ThreadsAtivas(); });
    // A stopped generation still writes its closing line, as a full one does.
    EXPECT_EQ(tdm.LeValores().mensagem, "Geração do arquivo RFD terminada.");
  }
  // Checked after the driver is gone: of the 31 days asked for, only the file under way was made.
  EXPECT_EQ(arquivos, 1);
}

}  // namespace
