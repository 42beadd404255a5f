// The report and reading exports through the real libsarvo.so: managerial reports and their flag,
// the configuration report, the routes of each family and the reports of the families that lack
// an operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "emulator/DocumentCommands.h"
#include "emulator/Emulator.h"
#include "platform/IniFile.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::DocumentType;
using emulator::Emulator;
using emulator::Fault;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing_support::LibraryOnEmulator;

// Looks the export up by its own name and types the pointer from the declaration in sarvo.h, so a
// call with the wrong arguments fails to compile. It expands to a use of a variable called lib:
// the fixture member, a local or a lambda parameter of that name must be in scope.
#define EXPORT(name) lib.Export<decltype(name)>(#name)

// The document-type query that Sarvo_RelatorioGerencial sends ahead of its text. Its answer
// decides whether a report has to be opened first, so the query shows up before each printed line
// in the expected traffic.
const std::string kTipoDoc = "LeInteiro;NomeInteiro=\"TipoDocEmEmissao\"";

class RelatoriosTest : public testing::Test {
 protected:
  // Has to run before the first export call of a test. The second argument of lib.Load adds a
  // settings line to the configuration; other families are loaded without it further down.
  void Load(const std::string& modelo = "SARVO_KYT") {
    lib.Load(modelo, "EspacamentoDocumentos=0\r\n");
  }
  std::string Flag(const std::string& key) {
    return platform::IniFile(lib.host.Host() + "/SARVO.INI").ReadString("Flags", key, "<none>");
  }
  // Asks the emulator's own model rather than the library, so it shows the printer's real state
  // even when the library's flag says otherwise. It adds no frame to the traffic a test compares.
  DocumentType Document() {
    DocumentType type = DocumentType::None;
    lib.Model([&](emulator::PrinterModel& m) { type = m.Document(); });
    return type;
  }
  // Rewrites the whole table, so nothing defined by an earlier call in the same test remains.
  // Index 5 gives report 5 the name VENDAS and blanks the others; -1 matches no index and leaves
  // the printer with no report at all.
  void DefineOnlyReport(int index) {
    lib.Model([&](emulator::PrinterModel& m) {
      for (int i = 0; i < emulator::kManagerialReports; ++i) {
        emulator::DefineManagerialReport(m, i, i == index ? "VENDAS" : "");
      }
    });
  }

  LibraryOnEmulator lib;
};

// The frames of a search that starts at index 0. A report found at index i takes i + 1 attempts,
// so a test with report 5 expects Opens(6), which ends with CodGerencial=5.
std::vector<std::string> Opens(int count) {
  std::vector<std::string> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back("AbreGerencial;CodGerencial=" + std::to_string(i));
  return frames;
}

// The open without an index walks up from 0 and stops at the first one the printer accepts. With
// no report defined it gives up after twenty attempts, 0 to 19, and the printer's error 8018 is
// what the caller sees.
TEST_F(RelatoriosTest, OpeningAManagerialReportTriesTheIndicesInTurn) {
  Load();
  DefineOnlyReport(5);
  EXPECT_EQ(EXPORT(Sarvo_AbreRelatorioGerencial)(), 1);
  EXPECT_THAT(lib.Sent(), ElementsAreArray(Opens(6)));
  EXPECT_EQ(EXPORT(Sarvo_FechaRelatorioGerencial)(), 1);
  // Sent() hands over the frames since the previous call, so this throws away the closing frame.
  // Without it the next comparison would start with EncerraDocumento.
  lib.Sent();

  DefineOnlyReport(-1);
  EXPECT_EQ(EXPORT(Sarvo_AbreRelatorioGerencial)(), 0);
  EXPECT_THAT(lib.Sent(), ElementsAreArray(Opens(20)));
  EXPECT_EQ(lib.UltimoErro().codigo, 8018);

  // By index: as given, digits only.
  DefineOnlyReport(7);
  EXPECT_EQ(EXPORT(Sarvo_AbreRelatorioGerencialMFD)("7"), 1);
  EXPECT_EQ(Document(), DocumentType::ManagerialReport);
  EXPECT_EQ(EXPORT(Sarvo_FechaRelatorioGerencial)(), 1);
  // The index goes into the frame as text, so anything beyond digits would travel as a further
  // parameter of the command. The call is refused with -7 before anything is sent: the traffic
  // compared below holds just the open and the close of the accepted call.
  EXPECT_EQ(EXPORT(Sarvo_AbreRelatorioGerencialMFD)("7 Destino=\"S\""), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, -7);
  EXPECT_THAT(lib.Sent(),
              ElementsAre("AbreGerencial;CodGerencial=7", "EncerraDocumento;Operador=\"\""));
}

// The first line finds no report open, so it opens index 0 and then prints. The second queries the
// document type again, finds the report and prints straight into it. The flag in SARVO.INI records
// the open report, and the X reading uses it to send the close first and then resets it to 0.
TEST_F(RelatoriosTest, LinesOfAManagerialReportStayOpenUntilTheNextCommand) {
  Load();
  EXPECT_EQ(EXPORT(Sarvo_RelatorioGerencial)("Linha 1"), 1);
  EXPECT_EQ(Flag("Gerencial"), "1");
  EXPECT_EQ(EXPORT(Sarvo_RelatorioGerencial)("Linha 2"), 1);
  EXPECT_EQ(Document(), DocumentType::ManagerialReport);
  EXPECT_EQ(EXPORT(Sarvo_LeituraX)(), 1);
  EXPECT_EQ(Flag("Gerencial"), "0");
  EXPECT_THAT(
      lib.Sent(),
      ElementsAre(kTipoDoc, "AbreGerencial;CodGerencial=0", "ImprimeTexto;TextoLivre=\"Linha 1\"",
                  kTipoDoc, "ImprimeTexto;TextoLivre=\"Linha 2\"", "EncerraDocumento;Operador=\"\"",
                  "EmiteLeituraX;Operador=\"\""));

  // A failed line leaves the flag off; the report taken over without the flag keeps it off.
  lib.printer.AddFault("ImprimeTexto", 1, Fault::Error("8010"));
  // The fault's count begins when it is added: two texts have already been printed, yet 1 strikes
  // the next one. The second call then prints normally, because the fault applies to a single
  // command.
  EXPECT_EQ(EXPORT(Sarvo_RelatorioGerencial)("x"), 0);
  EXPECT_EQ(Flag("Gerencial"), "0");
  EXPECT_EQ(EXPORT(Sarvo_UsaRelatorioGerencialMFD)("y"), 1);
  EXPECT_EQ(Flag("Gerencial"), "0");
}

// The flag lives in SARVO.INI and so outlasts the library instance. The new instance sends the
// close without asking for the document type first, so it relies on the stored flag and not on an
// answer from the printer.
TEST_F(RelatoriosTest, AReportLeftOpenIsClosedAfterTheLibraryIsLoadedAgain) {
  Load();
  EXPECT_EQ(EXPORT(Sarvo_RelatorioGerencial)("Linha"), 1);
  // The old instance has to go before the new one is built. Assigning make_unique directly would
  // construct the second library while the first was still loaded.
  lib.library.reset();
  lib.library = std::make_unique<testing_support::LoadedLibrary>();
  // Drops the frames of the first instance, so that the comparison below covers the X reading
  // alone.
  lib.Sent();
  EXPECT_EQ(EXPORT(Sarvo_LeituraX)(), 1);
  EXPECT_THAT(lib.Sent(),
              ElementsAre("EncerraDocumento;Operador=\"\"", "EmiteLeituraX;Operador=\"\""));
}

// --- Configuration report ---------------------------------------------------------------------

std::string Linha(const std::string& rotulo, const std::string& valor) {
  // Label on the left, value on the right, blanks between them up to 48 columns. "Numero da loja"
  // has 14 characters and "3" has one, so 33 blanks go in between. Label and value together must
  // not exceed 48: the subtraction is unsigned and would wrap to a huge count.
  return rotulo + std::string(48 - rotulo.size() - valor.size(), ' ') + valor;
}

class ConfiguracaoTest : public RelatoriosTest {
 protected:
  // Gives the printer values that differ from one another, so that a line printed with another
  // line's value is noticed. The clock prints as 05/03/24 and 14:30:15. With Arredondamento at 1
  // the expected mode is Truncamento, and HorarioVerao at 1 reads SIM.
  void Printer() {
    lib.Model([](emulator::PrinterModel& m) {
      m.SetClock({{5, 3, 2024}, {14, 30, 15}});
      m.SetText("NumeroSerieECF", "QV0123456789");
      m.SetInteger("Loja", 3);
      m.SetInteger("ECF", 12);
      m.SetInteger("Arredondamento", 1);
      m.SetIndicator("HorarioVerao", 1);
    });
  }
  // The printed chunks, in order.
  std::vector<std::string> Printed(const std::vector<std::string>& sent) {
    // Other frames, such as the reads and the opening of the report, are skipped. What is kept
    // loses the prefix and the closing quote: for the text Linha 1 the frame has 33 characters,
    // and 33 - 25 - 1 leaves 7. This holds as long as the text is the last parameter of the frame.
    std::vector<std::string> texts;
    const std::string prefix = "ImprimeTexto;TextoLivre=\"";
    for (const std::string& frame : sent) {
      if (frame.starts_with(prefix)) {
        texts.push_back(frame.substr(prefix.size(), frame.size() - prefix.size() - 1));
      }
    }
    return texts;
  }
};

// The report is built in full from the printer's answers, printed in blocks of ten lines and, once
// printed, saved twice with a line break after each line.
TEST_F(ConfiguracaoTest, FourteenLinesPrintedInTwoChunksAndSaved) {
  Load();
  Printer();
  // The existing copy has a lower-case name. The save must find it regardless of case and replace
  // its content; the last check of the test fails if a second file, IMPR2.TXT, appears beside it.
  lib.host.Write("cwd/impr2.txt", "old");
  EXPECT_EQ(EXPORT(Sarvo_ImprimeConfiguracoesImpressora)(), 1);
  // Lines that Printer() doesn't set, such as the firmware version, take the defaults of the
  // emulator and the library. \xE1 is a single byte, an accented a in Latin-1, so it counts as one
  // column; in UTF-8 it would take two and shift the width.
  const std::vector<std::string> lines = {
      Linha("Data da impressora:", "05/03/24"),
      Linha("Hora da impressora:", "14:30:15"),
      Linha("Versao do firmware:", "01.00.08"),
      Linha("Numero de serie", "QV0123456789"),
      Linha("Numero da loja", "3"),
      Linha("Numero do caixa", "12"),
      Linha("Simbolo da moeda", "R$"),
      Linha("Modo de operacao", "Truncamento"),
      Linha("Hor\xE1rio de verao", "SIM"),
      Linha("Ja houve reducao Z", "NAO"),
      Linha("Memoria fiscal", "Com espaco"),
      Linha("Versao da dll", "1.0.0.7"),
      Linha("log da dll", "Desabilitado"),
      Linha("Tipo Impressora", "Fiscal + Gaveta"),
  };
  std::string first, second, saved;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Checks the table itself before using it: a row of another width would move the lines after
    // it and make the comparison of the chunks hard to read.
    ASSERT_EQ(lines[i].size(), 48u) << i;
    (i < 10 ? first : second) += lines[i];
    saved += lines[i] + "\r\n";
  }
  // The saved file ends with one empty line after the last row, which the printed text doesn't
  // have.
  saved += "\r\n";
  std::vector<std::string> sent = lib.Sent();
  EXPECT_THAT(Printed(sent), ElementsAre(first, second));
  // Ten lines of 48 make 480 characters and the remaining four make 192. The printed chunks have
  // no line breaks, as the fixed width alone separates the rows.
  EXPECT_EQ(first.size() + second.size(), 480u + 192u);
  EXPECT_EQ(sent.back(), "EncerraDocumento;Operador=\"\"");
  EXPECT_EQ(lib.host.Read("cwd/IMPR.TXT"), saved);
  EXPECT_EQ(lib.host.Read("cwd/impr2.txt"), saved);
  EXPECT_FALSE(lib.host.Exists("cwd/IMPR2.TXT"));
}

// A read that fails costs its own lines their values but doesn't stop the report, which still
// returns 1. The summer-time and Z-reduction lines both go empty from one failed indicator read,
// although the model holds 1 for both.
TEST_F(ConfiguracaoTest, FailedReadsPrintEmptyValuesAndAFullMemoryHasNoSpace) {
  Load();
  Printer();
  lib.Model([](emulator::PrinterModel& m) {
    m.SetInteger("CRZRestantes", 0);
    m.SetIndicator("DiaFechado", 1);
  });
  // Strikes only the first text read. The serial number, read by the same command afterwards, must
  // still be printed.
  lib.printer.AddFault("LeTexto", 1, Fault::Error("8003"));      // VersaoSW
  lib.printer.AddFault("LeIndicador", 1, Fault::Error("8003"));  // the first fiscal-flag read
  EXPECT_EQ(EXPORT(Sarvo_ImprimeConfiguracoesImpressora)(), 1);
  std::vector<std::string> printed = Printed(lib.Sent());
  ASSERT_EQ(printed.size(), 2u);
  const std::string all = printed[0] + printed[1];
  EXPECT_EQ(all.substr(2 * 48, 48), Linha("Versao do firmware:", ""));
  EXPECT_EQ(all.substr(3 * 48, 48), Linha("Numero de serie", "QV0123456789"));
  EXPECT_EQ(all.substr(8 * 48, 48), Linha("Hor\xE1rio de verao", ""));
  EXPECT_EQ(all.substr(9 * 48, 48), Linha("Ja houve reducao Z", ""));
  EXPECT_EQ(all.substr(10 * 48, 48), Linha("Memoria fiscal", "Sem espaco"));
}

// The fault hits the second chunk. Its frame was sent and is counted, which is why two texts are
// expected although just the first was accepted. Saving comes after printing, so a broken printout
// leaves no IMPR.TXT.
TEST_F(ConfiguracaoTest, AFailedPrintStopsTheReportAndSavesNothing) {
  Load();
  lib.printer.AddFault("ImprimeTexto", 2, Fault::Error("8010"));
  EXPECT_EQ(EXPORT(Sarvo_ImprimeConfiguracoesImpressora)(), 0);
  EXPECT_EQ(Printed(lib.Sent()).size(), 2u);
  EXPECT_FALSE(lib.host.Exists("cwd/IMPR.TXT"));
}

// The printout is saved where the print-image readers look; a copy that cannot be written (here
// a folder in its place) is a failure naming the file, not a success.
TEST_F(ConfiguracaoTest, ACopyThatCannotBeSavedFailsNamingIt) {
  for (const char* arquivo : {"IMPR.TXT", "IMPR2.TXT"}) {
    SCOPED_TRACE(arquivo);
    Load();
    // Both names are cleared on each pass. The second pass would otherwise still find the folder
    // left at IMPR.TXT by the first and fail on the wrong file.
    std::filesystem::remove_all(lib.host.Cwd() + "/IMPR.TXT");
    std::filesystem::remove_all(lib.host.Cwd() + "/IMPR2.TXT");
    // A folder under the file's name makes the write fail for any user, whereas removing write
    // permission wouldn't stop a test run by root.
    std::filesystem::create_directories(lib.host.Cwd() + "/" + arquivo);
    EXPECT_EQ(EXPORT(Sarvo_ImprimeConfiguracoesImpressora)(), 0);
    EXPECT_EQ(lib.UltimoErro().codigo, -8);
    EXPECT_EQ(lib.UltimoErro().mensagem,
              "Impossivel Gravar " + lib.host.Cwd() + "/" + std::string(arquivo));
  }
}

// The departments report has no index of its own: it opens the first managerial report the printer
// accepts, here after trying 0, 1 and 2, then prints the data and closes.
TEST_F(RelatoriosTest, DepartmentsReport) {
  Load();
  DefineOnlyReport(2);
  EXPECT_EQ(EXPORT(Sarvo_ImprimeDepartamentos)(), 1);
  std::vector<std::string> expected = Opens(3);
  expected.push_back("ImprimeDadosDepartamento;");
  expected.push_back("EncerraDocumento;Operador=\"\"");
  EXPECT_THAT(lib.Sent(), ElementsAreArray(expected));

  lib.printer.AddFault("ImprimeDadosDepartamento", 1, Fault::Error("8010"));
  EXPECT_EQ(EXPORT(Sarvo_ImprimeDepartamentos)(), 0);
  // When the data command fails, the routine returns at once and doesn't send the close, so the
  // printer stays inside the report it opened.
  EXPECT_EQ(Document(), DocumentType::ManagerialReport);
}

// --- Routes of each family -------------------------------------------------------------------

TEST_F(RelatoriosTest, CorbexExportsReachTheirCommands) {
  Load();
  // The Z's time is ahead of the printer's clock: the step moves it forward, past the readings.
  lib.Model([](emulator::PrinterModel& m) { m.SetClock({{5, 3, 2024}, {9, 58, 0}}); });
  // Only the first frame of a call is compared, because some routines go on with further commands.
  // The Z reduction is recognised by the clock read it starts with.
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    std::string frame;
  };
  // Dates are accepted with two-digit or four-digit years and go out with four: 010324 becomes
  // #01/03/2024#. The type letter works in either case, s or S giving LeituraSimplificada=true and
  // c or C false. The Z reduction comes last, with 100000 as 10:00:00, two minutes past the
  // printer's 09:58:00.
  const std::vector<Case> cases = {
      {"X reading to the serial line", [&] { return EXPORT(Sarvo_LeituraXSerial)(); },
       "EmiteLeituraX;Destino=\"S\""},
      {"printed by date, c is complete",
       [&] { return EXPORT(Sarvo_LeituraMemoriaFiscalData)("010324", "05032024", "c"); },
       "EmiteLeituraMF;LeituraSimplificada=false DataInicial=#01/03/2024# DataFinal=#05/03/2024#"},
      {"printed by Z, S is simplified",
       [&] { return EXPORT(Sarvo_LeituraMemoriaFiscalReducao)("1", "2", "S"); },
       "EmiteLeituraMF;LeituraSimplificada=true ReducaoInicial=1 ReducaoFinal=2"},
      {"serial by date, s is simplified",
       [&] { return EXPORT(Sarvo_LeituraMemoriaFiscalSerialData)("01032024", "050324", "s"); },
       "EmiteLeituraMF;Destino=\"S\" LeituraSimplificada=true DataInicial=#01/03/2024# "
       "DataFinal=#05/03/2024#"},
      {"serial by Z, C is complete",
       [&] { return EXPORT(Sarvo_LeituraMemoriaFiscalSerialReducao)("1", "2", "C"); },
       "EmiteLeituraMF;Destino=\"S\" LeituraSimplificada=false ReducaoInicial=1 ReducaoFinal=2"},
      {"Z reduction", [&] { return EXPORT(Sarvo_ReducaoZ)("", "100000"); },
       "LeHora;NomeHora=\"Hora\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lib.Model([](emulator::PrinterModel& m) { m.SetReportImage("EmiteLeituraMF", "LEITURA\n"); });
    EXPECT_EQ(c.call(), 1);
    // Taking the frames on each pass keeps a case from being compared with the traffic of the one
    // before it.
    std::vector<std::string> sent = lib.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), c.frame);
  }
}

std::string Classico(const std::string& texto) {
  // STX, ESC and a dollar sign in front, ETX behind: Classico("150") is seven bytes. The escapes
  // end where they should because the dollar sign isn't a hexadecimal digit; a letter from a to f
  // after \x1B would be absorbed into the number.
  return "\x02\x1B$" + texto + "\x03";
}

// The same exports as above on a printer that speaks the older byte protocol. Calls and expected
// frames correspond one to one and in order, so a routine that began to send an extra query would
// fail here.
TEST(RelatoriosClassico, NineRoutinesSendTheirClassicCommands) {
  LibraryOnEmulator lib(Emulator::Role::Classic);
  lib.Load("SARVO_640");
  EXPECT_EQ(EXPORT(Sarvo_LeituraX)(), 1);
  // Here years are cut to two digits, so 05032024 travels as 050324 after the code 17. Reduction
  // numbers are padded to four digits: 1 and 2 give 1800010002. The C and S arguments leave no
  // trace in the frames.
  EXPECT_EQ(EXPORT(Sarvo_LeituraMemoriaFiscalData)("010324", "05032024", "C"), 1);
  EXPECT_EQ(EXPORT(Sarvo_LeituraMemoriaFiscalReducao)("1", "2", "S"), 1);
  EXPECT_EQ(EXPORT(Sarvo_AbreRelatorioGerencial)(), 1);
  EXPECT_EQ(EXPORT(Sarvo_RelatorioGerencial)("Linha"), 1);
  EXPECT_EQ(platform::IniFile(lib.host.Host() + "/SARVO.INI").ReadString("Flags", "Gerencial", ""),
            "1");
  EXPECT_EQ(EXPORT(Sarvo_UsaRelatorioGerencialMFD)("Outra"), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaRelatorioGerencial)(), 1);
  // The index 4 isn't sent: this family opens its report with the same 151 as the call without an
  // index.
  EXPECT_EQ(EXPORT(Sarvo_AbreRelatorioGerencialMFD)("4"), 1);
  EXPECT_EQ(EXPORT(Sarvo_FechaRelatorioGerencial)(), 1);
  EXPECT_EQ(EXPORT(Sarvo_ReducaoZ)("", "100000"), 1);
  // The text field is 40 characters wide. Linha and Outra both have five letters, so the same 35
  // blanks complete either of them.
  const std::string padding(35, ' ');
  EXPECT_THAT(
      lib.printer.ReceivedFrames(),
      ElementsAre(Classico("150"), Classico("17010324050324"), Classico("1800010002"),
                  Classico("151"), Classico("260Linha" + padding), Classico("260Outra" + padding),
                  Classico("21"), Classico("151"), Classico("21"), Classico("160")));
}

TEST(RelatoriosFamilias, ExportsAFamilyLacksReportWithoutTraffic) {
  // The call takes the library as a parameter named lib, because the table is built before the
  // library object exists and EXPORT needs that name in scope.
  struct Case {
    const char* modelo;
    std::function<int32_t(LibraryOnEmulator&)> call;
    std::string message;
  };
  // The texts are compared to the last blank, and the families differ in them: one message ends
  // with a blank after the name, those of SARVO_KIRO_SERIAL have one before it, and some give the
  // name with MFD added.
  const std::string ni = "Nao Implementado:";
  const std::vector<Case> cases = {
      {"SARVO_KYT", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_DadosSintegra)("a", "b"); },
       ni + "SarvoKyt_DadosSintegra "},
      {"SARVO_KYT", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_DownloadMF)("a"); },
       ni + "Sarvo_DownloadMF"},
      {"SARVO_650", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_DadosSintegra)("a", "b"); },
       ni + "Sarvo_DadosSintegra"},
      {"SARVO_650", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_DownloadMF)("a"); },
       ni + "Sarvo_DownloadMF"},
      {"SARVO_650", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_LeituraXSerial)(); },
       ni + "Sarvo_LeituraXSerial"},
      {"SARVO_650",
       [](LibraryOnEmulator& lib) {
         return EXPORT(Sarvo_LeituraMemoriaFiscalSerialData)("010324", "050324", "S");
       },
       ni + "Sarvo_LeituraMemoriaFiscalSerialDataMFD"},
      {"SARVO_650",
       [](LibraryOnEmulator& lib) {
         return EXPORT(Sarvo_LeituraMemoriaFiscalSerialReducao)("1", "2", "S");
       },
       ni + "Sarvo_LeituraMemoriaFiscalSerialReducaoMFD"},
      {"SARVO_650", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_AberturaDoDia)("0", ""); },
       ni + "Sarvo_AberturaDoDia"},
      {"SARVO_650", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_FechamentoDoDia)(); },
       ni + "Sarvo_FechamentoDoDia"},
      {"SARVO_650",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_ImprimeConfiguracoesImpressora)(); },
       ni + "Sarvo_ImprimeConfiguracoesImpressora"},
      {"SARVO_650", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_ImprimeDepartamentos)(); },
       ni + "Sarvo_ImprimeDepartamentos"},
      {"SARVO_KIRO_SERIAL", [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_LeituraX)(); },
       ni + " Sarvo_LeituraX"},
      {"SARVO_KIRO_SERIAL",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_DadosSintegra)("a", "b"); },
       ni + " Sarvo_DadosSintegra"},
      {"SARVO_KIRO_SERIAL",
       [](LibraryOnEmulator& lib) {
         return EXPORT(Sarvo_LeituraMemoriaFiscalData)("010324", "050324", "C");
       },
       ni + " Sarvo_LeituraMemoriaFiscalDataMFD"},
      {"SARVO_KIRO_SERIAL",
       [](LibraryOnEmulator& lib) { return EXPORT(Sarvo_RelatorioGerencial)("x"); },
       ni + " Sarvo_RelatorioGerencial"},
  };
  // One classic emulator serves the three models, SARVO_KYT included, since none of these calls
  // may send anything to it.
  LibraryOnEmulator lib(Emulator::Role::Classic);
  std::string loaded;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modelo) + " " + c.message);
    // Loads again only when the model changes. Rows of the same model stand together in the table,
    // which keeps this to three loads; a row out of place would cost another load but give the
    // same result.
    if (loaded != c.modelo) {
      lib.Load(c.modelo);
      loaded = c.modelo;
    }
    EXPECT_EQ(c.call(lib), 0);
    LibraryOnEmulator::Erro erro = lib.UltimoErro();
    EXPECT_EQ(erro.codigo, -3);
    EXPECT_EQ(erro.mensagem, c.message);
    EXPECT_THAT(lib.printer.ReceivedFrames(), IsEmpty());
  }
}

// Any export called with every text input "1", every integer input 1, every text output a wide
// buffer and every integer output an integer.
template <class F>
struct QualquerChamada;
// Takes the function type apart into its parameter types. The general template has no body, so an
// export that doesn't return int32_t is refused by the compiler.
template <class... A>
struct QualquerChamada<int32_t(A...)> {
  // Whatever the export's parameters are, this function has the same signature, so the table can
  // hold exports of different shapes as plain function pointers.
  static int32_t Faz(LibraryOnEmulator& lib, const char* nome) {
    // The lists own the output buffers until the call returns. Adding to a std::list leaves its
    // existing elements in place, so a pointer already passed for one argument stays valid while
    // the next is created; a vector of integers could move them.
    std::list<std::vector<char>> saidas;
    std::list<int32_t> inteiros;
    return lib.Export<int32_t(A...)>(nome)(Argumento<A>(saidas, inteiros)...);
  }
  template <class T>
  static T Argumento(std::list<std::vector<char>>& saidas, std::list<int32_t>& inteiros) {
    if constexpr (std::is_same_v<T, const char*>) {
      return "1";
    } else if constexpr (std::is_same_v<T, char*>) {
      return saidas.emplace_back(65536, '\0').data();
    } else if constexpr (std::is_same_v<T, int32_t*>) {
      return &inteiros.emplace_back(0);
    } else {
      // A parameter of a type not handled above stops the build here instead of being passed a
      // made-up value.
      static_assert(std::is_same_v<T, int32_t>);
      return 1;
    }
  }
};

// A row of the table below: the export, its caller, the name text its report gives.
// clang-format off
#define CLASSICO_COMO(name, texto) Classico{#name, &QualquerChamada<decltype(name)>::Faz, texto}
// clang-format on
#define CLASSICO(name) CLASSICO_COMO(name, #name)

TEST(RelatoriosFamilias, EveryExportTheClassicSetOnlyReportsNamesItselfWithoutTheBlank) {
  // Inside this test the name hides the function Classico used for frames. The rows expand to
  // Classico{...}, so the row macros work only where this struct is in scope.
  struct Classico {
    const char* exporta;
    // Receives the name as well as the library, because the caller is generated from the export's
    // type alone and two exports of equal type share one function.
    int32_t (*chama)(LibraryOnEmulator&, const char*);
    std::string texto;
  };
  // Most exports report the name they were called by. The last five rows need their own text
  // because the message differs, in the MFD at the end or in capitals such as ICMS and SubTotal.
  std::vector<Classico> cases = {
      CLASSICO(Sarvo_AberturaDoDia),
      CLASSICO(Sarvo_AbreRecebimentoNaoFiscalMFD),
      CLASSICO(Sarvo_AcrescimoDescontoItemMFD),
      CLASSICO(Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD),
      CLASSICO(Sarvo_AcrescimoItemNaoFiscalMFD),
      CLASSICO(Sarvo_AlteraSimboloMoeda),
      CLASSICO(Sarvo_AumentaDescricaoItem),
      CLASSICO(Sarvo_CNPJMFD),
      CLASSICO(Sarvo_CNPJ_IE),
      CLASSICO(Sarvo_CancelaAcrescimoDescontoItemMFD),
      CLASSICO(Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD),
      CLASSICO(Sarvo_CancelaAcrescimoNaoFiscalMFD),
      CLASSICO(Sarvo_CancelaImpressaoCheque),
      CLASSICO(Sarvo_CancelaItemAnterior),
      CLASSICO(Sarvo_CancelaItemNaoFiscalMFD),
      CLASSICO(Sarvo_CancelaRecebimentoNaoFiscalMFD),
      CLASSICO(Sarvo_ClicheProprietario),
      CLASSICO(Sarvo_CodigoBarrasCODABARMFD),
      CLASSICO(Sarvo_CodigoBarrasCODE128MFD),
      CLASSICO(Sarvo_CodigoBarrasCODE39MFD),
      CLASSICO(Sarvo_CodigoBarrasCODE93MFD),
      CLASSICO(Sarvo_CodigoBarrasEAN13MFD),
      CLASSICO(Sarvo_CodigoBarrasEAN8MFD),
      CLASSICO(Sarvo_CodigoBarrasISBNMFD),
      CLASSICO(Sarvo_CodigoBarrasITFMFD),
      CLASSICO(Sarvo_CodigoBarrasMSIMFD),
      CLASSICO(Sarvo_CodigoBarrasPLESSEYMFD),
      CLASSICO(Sarvo_CodigoBarrasUPCAMFD),
      CLASSICO(Sarvo_CodigoBarrasUPCEMFD),
      CLASSICO(Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD),
      CLASSICO(Sarvo_ConfiguraCodigoBarrasMFD),
      CLASSICO(Sarvo_ContadorComprovantesCreditoMFD),
      CLASSICO(Sarvo_ContadorCupomFiscalMFD),
      CLASSICO(Sarvo_ContadorFitaDetalheMFD),
      CLASSICO(Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD),
      CLASSICO(Sarvo_ContadorRelatoriosGerenciaisMFD),
      CLASSICO(Sarvo_ContadoresTotalizadoresNaoFiscais),
      CLASSICO(Sarvo_CupomAdicionalMFD),
      CLASSICO(Sarvo_DadosSintegra),
      CLASSICO(Sarvo_DataHoraUltimoDocumentoMFD),
      CLASSICO(Sarvo_EfetuaFormaPagamentoDescricaoForma),
      CLASSICO(Sarvo_EfetuaFormaPagamentoMFD),
      CLASSICO(Sarvo_EfetuaRecebimentoNaoFiscalMFD),
      CLASSICO(Sarvo_EspacoEntreLinhas),
      CLASSICO(Sarvo_EstornoFormasPagamento),
      CLASSICO(Sarvo_EstornoNaoFiscalVinculadoMFD),
      CLASSICO(Sarvo_FechaCupomResumido),
      CLASSICO(Sarvo_FechaPortaSerial),
      CLASSICO(Sarvo_FechaRecebimentoNaoFiscalMFD),
      CLASSICO(Sarvo_FechamentoDoDia),
      CLASSICO(Sarvo_FlagsFiscaisStr),
      CLASSICO(Sarvo_HabilitaDesabilitaRetornoEstendidoMFD),
      CLASSICO(Sarvo_ImprimeCheque),
      CLASSICO(Sarvo_ImprimeChequeMFD),
      CLASSICO(Sarvo_ImprimeConfiguracoesImpressora),
      CLASSICO(Sarvo_ImprimeCopiaCheque),
      CLASSICO(Sarvo_ImprimeDepartamentos),
      CLASSICO(Sarvo_IncluiCidadeFavorecido),
      CLASSICO(Sarvo_IniciaFechamentoCupomMFD),
      CLASSICO(Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD),
      CLASSICO(Sarvo_InscricaoEstadualMFD),
      CLASSICO(Sarvo_InscricaoMunicipalMFD),
      CLASSICO(Sarvo_LeituraCheque),
      CLASSICO(Sarvo_LeituraXSerial),
      CLASSICO(Sarvo_MapaResumo),
      CLASSICO(Sarvo_MarcaModeloTipoImpressoraMFD),
      CLASSICO(Sarvo_MinutosEmitindoDocumentosFiscaisMFD),
      CLASSICO(Sarvo_MinutosImprimindo),
      CLASSICO(Sarvo_MinutosLigada),
      CLASSICO(Sarvo_NomeiaDepartamento),
      CLASSICO(Sarvo_NomeiaRelatorioGerencialMFD),
      CLASSICO(Sarvo_NumeroCuponsCancelados),
      CLASSICO(Sarvo_NumeroLoja),
      CLASSICO(Sarvo_NumeroOperacoesNaoFiscais),
      CLASSICO(Sarvo_NumeroSerieMemoriaMFD),
      CLASSICO(Sarvo_NumeroSubstituicoesProprietario),
      CLASSICO(Sarvo_PercentualLivreMFD),
      CLASSICO(Sarvo_ProgramaAliquota),
      CLASSICO(Sarvo_ProgramaArredondamento),
      CLASSICO(Sarvo_ProgramaCaracterAutenticacao),
      CLASSICO(Sarvo_ProgramaFormaPagamentoMFD),
      CLASSICO(Sarvo_ProgramaHorarioVerao),
      CLASSICO(Sarvo_ProgramaMoedaPlural),
      CLASSICO(Sarvo_ProgramaMoedaSingular),
      CLASSICO(Sarvo_ProgramaTruncamento),
      CLASSICO(Sarvo_RecebimentoNaoFiscal),
      CLASSICO(Sarvo_ReducoesRestantesMFD),
      CLASSICO(Sarvo_RegistrosTipo60),
      CLASSICO(Sarvo_ReimpressaoNaoFiscalVinculadoMFD),
      CLASSICO(Sarvo_RelatorioTipo60Analitico),
      CLASSICO(Sarvo_RelatorioTipo60Mestre),
      CLASSICO(Sarvo_ResetaImpressora),
      CLASSICO(Sarvo_SegundaViaNaoFiscalVinculadoMFD),
      CLASSICO(Sarvo_SimboloMoeda),
      CLASSICO(Sarvo_TamanhoTotalMFD),
      CLASSICO(Sarvo_TempoOperacionalMFD),
      CLASSICO(Sarvo_TotalLivreMFD),
      CLASSICO(Sarvo_UltimoItemVendido),
      CLASSICO(Sarvo_ValorPagoUltimoCupom),
      CLASSICO(Sarvo_ValorTotalizadorNaoFiscal),
      CLASSICO(Sarvo_VendeItemDepartamento),
      CLASSICO(Sarvo_VerificaAliquotasIss),
      CLASSICO(Sarvo_VerificaDepartamentos),
      CLASSICO(Sarvo_VerificaEstadoGavetaStr),
      CLASSICO(Sarvo_VerificaImpressoraLigada),
      CLASSICO(Sarvo_VerificaIndiceAliquotasIss),
      CLASSICO(Sarvo_VerificaRecebimentoNaoFiscal),
      CLASSICO(Sarvo_VerificaRelatorioGerencialMFD),
      CLASSICO(Sarvo_VerificaStatusCheque),
      CLASSICO(Sarvo_VerificaTipoImpressora),
      CLASSICO(Sarvo_VerificaTipoImpressoraStr),
      CLASSICO(Sarvo_VerificaTotalizadoresNaoFiscais),
      CLASSICO(Sarvo_VerificaTotalizadoresParciais),
      CLASSICO(Sarvo_VerificaTruncamento),
      CLASSICO_COMO(Sarvo_LeituraMemoriaFiscalSerialData,
                    "Sarvo_LeituraMemoriaFiscalSerialDataMFD"),
      CLASSICO_COMO(Sarvo_LeituraMemoriaFiscalSerialReducao,
                    "Sarvo_LeituraMemoriaFiscalSerialReducaoMFD"),
      CLASSICO_COMO(Sarvo_NomeiaTotalizadorNaoSujeitoIcms, "Sarvo_NomeiaTotalizadorNaoSujeitoICMS"),
      CLASSICO_COMO(Sarvo_AcrescimoDescontoSubtotalMFD, "Sarvo_AcrescimoDescontoSubTotalMFD"),
      CLASSICO_COMO(Sarvo_CancelaAcrescimoDescontoSubtotalMFD,
                    "Sarvo_CancelaAcrescimoDescontoSubTotalMFD"),
  };
  for (const char* modelo : {"SARVO_640", "SARVO_650"}) {
    LibraryOnEmulator lib(Emulator::Role::Classic);
    lib.Load(modelo);
    for (const Classico& c : cases) {
      SCOPED_TRACE(std::string(modelo) + " " + c.exporta);
      // The inputs are "1" throughout, which isn't a valid date for the exports that take one. The
      // answer is still -3, so the refusal comes before the arguments are looked at.
      EXPECT_EQ(c.chama(lib, c.exporta), 0);
      LibraryOnEmulator::Erro erro = lib.UltimoErro();
      EXPECT_EQ(erro.codigo, -3);
      EXPECT_EQ(erro.mensagem, "Nao Implementado:" + c.texto);
      EXPECT_THAT(lib.printer.ReceivedFrames(), IsEmpty());
    }
  }
}

}  // namespace
