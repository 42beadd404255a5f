// The Z reduction with its clock correction, the day opening and the day closing with 60M.TXT:
// our own Biblioteca from a real SARVO.INI, the emulated printer on a pseudo-terminal, the
// computer's clock through the seam.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/RelatoriosCorbex.h"
#include "files/ReducaoZRFD.h"
#include "support/CorbexLibraryTest.h"
#include "support/FakeClock.h"

namespace {

using namespace std::chrono;
using emulator::Fault;
using emulator::MoneyFromCents;
using emulator::TimeOfDay;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Drives the Z reduction, the day opening and the day closing against the emulated printer, and
// compares the frames it received, its registers and the files left behind. A test loads its
// settings with Load, puts the printer's clock in place with PrinterAt and the computer's with
// ComputerAt, makes the call on b and then reads Sent(). PrinterAt also opens the day again, so it
// has to come before a reduction that should succeed after an earlier one. The printer model is
// read and changed under its lock, which the helpers take for themselves.
class ReducaoZTest : public testing_support::CorbexLibraryTest {
 protected:
  void SetUp() override {
    // ComputerAt builds its instants in UTC. With the zone fixed to UTC0, local time shows the
    // same hour and minute on whatever machine runs the tests; tzset makes the C library take up
    // the variable.
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  // The extra text goes straight into the INI after the first setting, so it must be made of whole
  // lines ending in CRLF.
  void Load(const std::string& sistema = "") { LoadWith("EspacamentoDocumentos=0\r\n" + sistema); }
  // The printer's clock on 15/07/2024 and the day open again, with no document after that time
  // (the printer refuses a Z dated before its last document).
  void PrinterAt(TimeOfDay time) {
    auto lock = printer.Lock();
    printer.Model().SetClock({{15, 7, 2024}, time});
    // A reduction that succeeds leaves the day closed and the next is refused with 8040. The tests
    // that loop over cases depend on this reset.
    printer.Model().SetIndicator("DiaFechado", 0);
    // The clock table goes from 23:55 in one case to 9:30 in the next. With the stamp of the
    // earlier Z still there, the later one would be dated before the last document.
    printer.Model().EraseRegister("DataUltimoDoc");
    printer.Model().EraseRegister("HoraUltimoDoc");
  }
  TimeOfDay PrinterTime() {
    auto lock = printer.Lock();
    return printer.Model().Now().time;
  }
  std::int64_t Count(const std::string& name) {
    auto lock = printer.Lock();
    return printer.Model().Count(name);
  }
  // The computer's clock.
  void ComputerAt(int month, int hour, int minute) {
    // The day is the 10th while the printer stands at the 15th: the comparison goes by time of
    // day, and from the computer's date it is the month that changes the result.
    clock.SetWallNow(sys_days{year(2024) / month / 10} + hours(hour) + minutes(minute));
  }

  testing_support::FakeClock clock;
};

// The read of the printer's clock. It is expected first whenever the caller gave a time or the
// correction is on.
const std::string kLeHora = "LeHora;NomeHora=\"Hora\"";

// A caller's time takes precedence over the computer's clock. Up to 290 s from the printer's time
// it is sent unchanged: 10:00:00 to 10:04:00 is 240 s. Beyond that the printer's own time moves
// 300 s toward it: 10:02:30 with 09:50:00 asked for gives 09:57:30.
TEST_F(ReducaoZTest, ClockStepRuleForCallerAndComputerTimes) {
  struct Case {
    const char* name;
    TimeOfDay printer;
    const char* time;         // the caller's
    int month, hour, minute;  // the computer's clock
    bool correct;             // CorrigeRelogioZ
    const char* operatorName;
    std::vector<std::string> frames;
  };
  // With the computer's clock, 40 minutes ahead gives one step in July and none in December, and
  // 70 minutes gives none. The steps at midnight are left out, but the Z still goes: 23:55:00 plus
  // 300 s is 24:00:00, and 0:04:59 less 300 s is one second before midnight. Both differences, 295
  // s and 299 s, are just over the 290 s limit.
  const std::vector<Case> cases = {
      {"a caller's time within 290 s is sent as it is",
       {10, 0, 0},
       "100400",
       7,
       8,
       0,
       true,
       "Ana",
       {kLeHora, "EmiteReducaoZ;Hora=#10:04:00# Operador=\"Ana\""}},
      {"a caller's time further on moves five minutes",
       {10, 0, 0},
       "103000",
       12,
       8,
       0,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;Hora=#10:05:00#"}},
      {"a caller's time back moves five minutes, seconds kept",
       {10, 2, 30},
       "095000",
       12,
       8,
       0,
       false,
       "",
       {kLeHora, "EmiteReducaoZ;Hora=#09:57:30#"}},
      {"computer 40 minutes on in July: one step",
       {10, 0, 0},
       "",
       7,
       10,
       40,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;Hora=#10:05:00#"}},
      {"computer 40 minutes on in December: no setting",
       {10, 0, 0},
       " ",
       12,
       10,
       40,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;"}},
      {"computer 70 minutes on: no setting in any month",
       {10, 0, 0},
       "",
       7,
       11,
       10,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;"}},
      {"computer 2 minutes back",
       {10, 0, 0},
       "",
       12,
       9,
       58,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;Hora=#09:58:00#"}},
      {"correction off and no time: no clock read",
       {10, 0, 0},
       "",
       7,
       10,
       40,
       false,
       "Ana",
       {"EmiteReducaoZ; Operador=\"Ana\""}},
      {"an operator of blanks is not sent",
       {10, 0, 0},
       "100100",
       7,
       8,
       0,
       true,
       "   ",
       {kLeHora, "EmiteReducaoZ;Hora=#10:01:00#"}},
      {"a step past midnight sets no clock",
       {23, 55, 0},
       "235955",
       7,
       8,
       0,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;"}},
      {"five digits: the hour has one",
       {9, 30, 0},
       "93200",
       7,
       10,
       40,
       false,
       "",
       {kLeHora, "EmiteReducaoZ;Hora=#09:32:00#"}},
      {"blanks around six digits",
       {10, 0, 0},
       " 100400 ",
       7,
       10,
       40,
       false,
       "",
       {kLeHora, "EmiteReducaoZ;Hora=#10:04:00#"}},
      {"a step back before midnight sets no clock",
       {0, 4, 59},
       "000000",
       7,
       8,
       0,
       true,
       "",
       {kLeHora, "EmiteReducaoZ;"}},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterAt(c.printer);
    ComputerAt(c.month, c.hour, c.minute);
    b.CorrigeRelogioZ = c.correct;
    b.NomeOperador = c.operatorName;
    // The frames are compared as a complete list, so what the printer received before the call
    // must be dropped first.
    printer.ClearReceived();
    EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "150724", c.time), 1) << b.MensagemErro;
    EXPECT_THAT(Sent(), ElementsAreArray(c.frames));
  }
}

// The check comes before the clock read, so not even LeHora goes out. "106000" has minute 60 and
// "100060" second 60; "-10000" and "1 0000" have six characters but five digits. Blanks around the
// digits are accepted, as the clock table shows, but not between them.
TEST_F(ReducaoZTest, ATimeThatIsNoTimeOfDayIsRefusedBeforeAnythingIsSent) {
  Load();
  PrinterAt({10, 0, 0});
  const std::int64_t crz = Count("CRZ");
  // Only five or six digits of a time of day are a time: shorter or longer digits, separators or
  // letters would otherwise move the clock toward a time nobody asked for.
  for (const char* hora :
       {"250000", "106000", "100060", "256199", "25:00:00", "10:60:00", "99", "ab:61", "1", "12",
        "1230", "12:30", "1234567", "abc", "::", " : : ", "-10000", "1 0000"}) {
    SCOPED_TRACE(hora);
    // Cleared each time, so that the -2 of the previous string cannot pass for the result of this
    // one.
    b.UltimoErro = 0;
    EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "150724", hora), 0);
    EXPECT_EQ(b.UltimoErro, -2);
    EXPECT_EQ(b.MensagemErro, "Parametro invalido");
    EXPECT_THAT(Sent(), testing::IsEmpty());
  }
  EXPECT_EQ(Count("CRZ"), crz);
}

// The computer is 110 s ahead of 21:58:10, within the 290 s, so the printer ends exactly at
// 22:00:00 and not five minutes on. The correction is switched on through the INI here, not on b.
TEST_F(ReducaoZTest, ReductionSetsThePrinterClockAndCounter) {
  Load("CorrigeRelogioZ=1\r\n");
  PrinterAt({21, 58, 10});
  ComputerAt(7, 22, 0);
  const std::int64_t crz = Count("CRZ");
  EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "", ""), 1);
  EXPECT_EQ(PrinterTime(), (TimeOfDay{22, 0, 0}));
  EXPECT_EQ(Count("CRZ"), crz + 1);

  // The day is closed: the printer refuses a second reduction and its error comes back.
  EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "", ""), 0);
  EXPECT_EQ(b.UltimoErro, 8040);
  EXPECT_EQ(Count("CRZ"), crz + 1);
}

TEST_F(ReducaoZTest, FailedClockReadCancelsTheReduction) {
  Load();
  PrinterAt({10, 0, 0});
  // The number is which LeHora fails, counted from 1. The caller's time equals the printer's, and
  // the clock is still read before the Z.
  printer.AddFault("LeHora", 1, Fault::Error("8003"));
  EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "", "100000"), 0);
  EXPECT_EQ(b.UltimoErro, 8003);
  EXPECT_THAT(Sent(), ElementsAre(kLeHora));
}

// The setting is compared as text: "01" has the same numeric value as "1" and still does not ask
// for the counter.
TEST_F(ReducaoZTest, CounterReadOnlyWhenRfdAfterReductionIsExactlyOne) {
  struct Case {
    const char* setting;
    bool readsCounter;
  };
  {
    // Documents before the first Z, so its tape range (from COO 2) is not empty.
    auto lock = printer.Lock();
    printer.Model().SetInteger("COO", 5);
  }
  for (const Case& c : std::vector<Case>{{"1", true}, {"0", false}, {"01", false}, {"S", false}}) {
    SCOPED_TRACE(c.setting);
    // The DETALHE.TXT made by the case with "1" would otherwise still be there for the cases that
    // expect none.
    std::filesystem::remove_all(host.Host() + "/RFDTEMP");
    Load(std::string("CorrigeRelogioZ=0\r\nGERA_RFD_REDZ=") + c.setting + "\r\n");
    PrinterAt({10, 0, 0});
    EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "", ""), 1);
    std::vector<std::string> frames = {"EmiteReducaoZ;"};
    if (c.readsCounter) {
      // Then the RFD file of the Z read: its conversion starts with the Z's last COO. Its
      // outcome (here no PathRFD to copy to) is not reported.
      frames.push_back("LeInteiro;NomeInteiro=\"CRZ\"");
      // Count runs after the call, so the index is the number of the Z just made.
      frames.push_back("LeInteiro;NomeInteiro=\"COOReducao[" + std::to_string(Count("CRZ")) +
                       "]\"");
    }
    std::vector<std::string> sent = Sent();
    // The conversion goes on with further frames, so the beginning alone is compared. Whether a
    // conversion ran is told by the DETALHE.TXT check below.
    if (sent.size() > frames.size()) sent.resize(frames.size());
    EXPECT_THAT(sent, ElementsAreArray(frames));
    EXPECT_EQ(host.Exists("host/RFDTEMP/DETALHE.TXT"), c.readsCounter);
    EXPECT_EQ(b.UltimoErro, 0);
  }

  // A counter read that fails is reported although the reduction was made; no conversion follows.
  PrinterAt({10, 0, 0});
  Load("CorrigeRelogioZ=0\r\nGERA_RFD_REDZ=1\r\n");
  printer.AddFault("LeInteiro", 1, Fault::Error("8003"));
  const std::int64_t crz = Count("CRZ");
  EXPECT_EQ(sarvo::ReducaoZRFDCorbex(b, "", ""), 0);
  // A result of 0 therefore does not prove that the day is still open: here the Z was made and its
  // counter went up by one.
  EXPECT_EQ(Count("CRZ"), crz + 1);
  EXPECT_THAT(Sent(), ElementsAre("EmiteReducaoZ;", "LeInteiro;NomeInteiro=\"CRZ\""));
}

// The command itself only reads the counter: building the file is its caller's work.
TEST_F(ReducaoZTest, TheCommandGivesTheCounterAndSendsNothingForTheFile) {
  Load("CorrigeRelogioZ=0\r\nGERA_RFD_REDZ=1\r\n");
  PrinterAt({10, 0, 0});
  // A value from before, to show that the call replaces it, with the counter on success and with
  // an empty text on refusal.
  std::string crz = "old";
  EXPECT_EQ(sarvo::ReducaoZCorbex(b, "", crz), 1);
  EXPECT_EQ(crz, std::to_string(Count("CRZ")));
  EXPECT_THAT(Sent(), ElementsAre("EmiteReducaoZ;", "LeInteiro;NomeInteiro=\"CRZ\""));
  EXPECT_FALSE(host.Exists("host/RFDTEMP/DETALHE.TXT"));

  // A refused reduction reads no counter.
  EXPECT_EQ(sarvo::ReducaoZCorbex(b, "", crz), 0);
  EXPECT_EQ(crz, "");
}

// Adds the day's figures and the 60M.TXT reader to the reduction fixture. The four figures differ,
// so a swapped line in the file shows.
class FechamentoDoDiaTest : public ReducaoZTest {
 protected:
  void DayFigures() {
    auto lock = printer.Lock();
    emulator::PrinterModel& m = printer.Model();
    m.SetInteger("COOInicioDia", 38);
    m.SetInteger("COO", 41);
    // Money is set in cents and the file holds cents too: 120000 is 1200,00 and comes out as the
    // digits 120000.
    m.SetMoney("GTInicial", MoneyFromCents(120000));
    m.SetMoney("GT", MoneyFromCents(123456));
  }
  std::string File() { return host.Read("host/60M.TXT"); }
};

TEST_F(FechamentoDoDiaTest, WritesTheDayFiguresAfterTheReduction) {
  Load("CorrigeRelogioZ=0\r\n");
  PrinterAt({22, 0, 0});
  DayFigures();
  EXPECT_EQ(sarvo::FechamentoDoDiaRFDCorbex(b), 1);
  // The four figures are read before the Z and written after it. The file has them in the reverse
  // order of reading: COOInicioDia, COO, GTInicial, GT.
  EXPECT_THAT(Sent(), ElementsAre("LeMoeda;NomeDadoMonetario=\"GT\"",
                                  "LeMoeda;NomeDadoMonetario=\"GTInicial\"",
                                  "LeInteiro;NomeInteiro=\"COO\"",
                                  "LeInteiro;NomeInteiro=\"COOInicioDia\"", "EmiteReducaoZ;"));
  EXPECT_EQ(File(), "38\r\n41\r\n120000\r\n123456\r\n");
}

TEST_F(FechamentoDoDiaTest, NothingIsWrittenUnlessThePrinterTookTheReduction) {
  Load("CorrigeRelogioZ=0\r\n");
  host.Write("host/60M.TXT", "day before\r\n");

  // A failed read: no reduction, no file.
  PrinterAt({22, 0, 0});
  // The second LeInteiro is COOInicioDia, the last of the four reads. Four frames sent therefore
  // means that EmiteReducaoZ did not follow.
  printer.AddFault("LeInteiro", 2, Fault::Error("8003"));
  EXPECT_EQ(sarvo::FechamentoDoDiaRFDCorbex(b), 0);
  EXPECT_EQ(Sent().size(), 4u);

  // A refused reduction.
  printer.ClearFaults();
  printer.AddFault("EmiteReducaoZ", 1, Fault::Error("8040"));
  EXPECT_EQ(sarvo::FechamentoDoDiaRFDCorbex(b), 0);
  EXPECT_EQ(b.UltimoErro, 8040);
  // Checked once after both failures: neither may touch the file of the day before.
  EXPECT_EQ(File(), "day before\r\n");
}

TEST_F(FechamentoDoDiaTest, FiguresAreKeptWhenTheCounterReadAfterTheReductionFails) {
  Load("CorrigeRelogioZ=0\r\nGERA_RFD_REDZ=1\r\n");
  PrinterAt({22, 0, 0});
  DayFigures();
  printer.AddFault("LeInteiro", 3, Fault::Error("8003"));  // COO, COOInicioDia, then CRZ
  // The file depends on the printer having taken the reduction, not on the result of the call: 0
  // comes back and the figures are written all the same.
  EXPECT_EQ(sarvo::FechamentoDoDiaRFDCorbex(b), 0);
  EXPECT_EQ(b.UltimoErro, 8003);
  EXPECT_EQ(File(), "38\r\n41\r\n120000\r\n123456\r\n");
}

TEST_F(FechamentoDoDiaTest, TheRfdFileOfTheZFollowsWhenItsCounterWasRead) {
  Load("CorrigeRelogioZ=0\r\nGERA_RFD_REDZ=1\r\n");
  PrinterAt({22, 0, 0});
  DayFigures();
  EXPECT_EQ(sarvo::FechamentoDoDiaRFDCorbex(b), 1) << b.MensagemErro;
  EXPECT_EQ(File(), "38\r\n41\r\n120000\r\n123456\r\n");
  EXPECT_TRUE(host.Exists("host/RFDTEMP/DETALHE.TXT"));
  EXPECT_EQ(b.UltimoErro, 0);
}

// The value is in cents: "10000" becomes Valor=100,00, and "0" sends no cash-in. The X reading
// carries its operator even when empty, while the reduction leaves an empty one out.
TEST_F(ReducaoZTest, DayOpeningIsAnXReadingAndACashInWhenThereIsAValue) {
  Load();
  EXPECT_EQ(sarvo::AberturaDoDiaCorbex(b, "0", ""), 1);
  EXPECT_THAT(Sent(), ElementsAre("EmiteLeituraX;Operador=\"\""));

  EXPECT_EQ(sarvo::AberturaDoDiaCorbex(b, "10000", ""), 1);
  std::vector<std::string> sent = Sent();
  EXPECT_EQ(sent.front(), "EmiteLeituraX;Operador=\"\"");
  EXPECT_THAT(sent, testing::Contains("EmiteItemNaoFiscal;CodNaoFiscal=0 Valor=100,00"));
  // Taken after Sent() and held to the end of the test, because the money register is read
  // straight from the model.
  auto lock = printer.Lock();
  EXPECT_EQ(printer.Model().Money("TotalDiaNaoFiscal[0]"), MoneyFromCents(10000));
}

TEST_F(ReducaoZTest, DayOpeningStopsAtAFailedXReading) {
  Load();
  printer.AddFault("EmiteLeituraX", 1, Fault::Error("8011"));
  // A value is given on purpose: the cash-in must not follow a failed X reading.
  EXPECT_EQ(sarvo::AberturaDoDiaCorbex(b, "10000", ""), 0);
  EXPECT_THAT(Sent(), ElementsAre("EmiteLeituraX;Operador=\"\""));
}

}  // namespace
