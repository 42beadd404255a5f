// The RFD and ATO COTEPE generation page: its controls, the folder question, the run's lines and
// its hold on the main window, the text path by date and by reduction on its worker, the binary
// path by reduction and by date through a scripted reading, and a page or main window closed
// during a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/ScriptedOutside.h"
#include "manager/main/MenuQuadrel.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/relatorios/UGeraRFD.h"
#include "support/HostFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Twenty characters. The memory file carries the whole serial, while the ATO COTEPE names asserted
// below carry its first three and last five characters: ABC and 12345 give ABC12345.
const std::string kSerial = "ABC00000000000012345";

// The recording main window, with a PathRFD of the test's choosing.
class Window : public manager_testing::RecordingWindow {
 public:
  std::string LePathRFD() const override { return pathRfd; }
  std::string pathRfd;
};

// A page under test with its surroundings scripted: the window records lines, boxes and questions,
// sarvo answers the printer calls, and outside plays the reading and the ATO generation. The
// page's timer is not relied on; tests start a run with a click and then tick the page themselves,
// so they decide what happens between two ticks.
class GeraRFDTest : public testing::Test {
 protected:
  GeraRFDTest() {
    window.pathRfd = host.Cwd() + "/rfd/";
    std::filesystem::create_directories(window.pathRfd);
    // A standing answer, so tests that get as far as the serial number need not script it.
    // ResultadoConferido overrides it to make that very read fail.
    sarvo.Always("Sarvo_NumeroSerie", 1, {kSerial});
  }

  // Finds a control by its Qt object name, so the names in the tests must match those the page
  // sets. A missing control is recorded with EXPECT, because ASSERT cannot be used in a function
  // that returns a value; the null pointer still goes back to the caller.
  template <class T>
  T* Control(const char* name) {
    T* control = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  nimbral::GrupoOpcoes* Options(const char* name) { return Control<nimbral::GrupoOpcoes>(name); }
  void Start() { Control<QPushButton>("btIniciar")->click(); }
  // Index 1 of the type group is the binary path; index 0, the one selected at first, is the text
  // path.
  void Binaria() { Options("rgTipoGeracao")->Botao(1)->click(); }
  // Ticks the page as its timer does, until the run has ended.
  void TickToTheEnd() {
    // The loop is bounded so that a run that never ends fails the test instead of hanging it:
    // 20000 ticks with a pause of at least 1 ms each allow 20 seconds or more. The ASSERT leaves
    // this helper alone, and the calling test goes on.
    for (int i = 0; i < 20000 && page.Logica().Rodando(); ++i) {
      page.Passo();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(page.Logica().Rodando());
  }
  std::string MemoryFile() const { return window.pathRfd + kSerial + ".TDM"; }
  // The last n lines, or all of them when there are fewer: min keeps the start iterator from going
  // before the beginning, and the caller's ElementsAre then fails on the count.
  std::vector<std::string> Tail(std::size_t n) const {
    return {window.lines.end() - std::min(n, window.lines.size()), window.lines.end()};
  }
  // The reading ends well: its memory file is there and its record says so.
  void ReadingEnds() {
    // The file comes before the record: the page may act on the record as soon as it is set, and
    // the memories must be there by then. The temporary stream closes at the end of its statement,
    // so the content is already written out.
    std::ofstream(MemoryFile()) << "memories";
    // The literal is split after \xED because a hex escape takes all the hex digits that follow,
    // and the d and a of "da" are hex digits too. The byte is the Latin-1 í of "concluída".
    outside.Set(256, 10, 10,
                "Leitura conclu\xED"
                "da");
  }

  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse, so the page, declared last, finds the application and the scripted parts in place
  // when it is built and goes away before them.
  testing_support::HostFolder host;
  manager_testing::Application application;
  manager_testing::PollingClock clock;
  Window window;
  manager_testing::ScriptedLibrary sarvo;
  manager_testing::ScriptedOutside outside;
  nimbral::TGeraRFD page;
};

// Checks the page at rest, with no run started: the defaults, which pair of controls each interval
// shows, and how the generation type governs the choice of one file or several.
TEST_F(GeraRFDTest, ControlsFollowTheIntervalAndTypeChoices) {
  EXPECT_EQ(page.windowTitle(), "Gera Ato Cotepe");
  EXPECT_EQ(page.ContextoAjuda, 48);
  EXPECT_EQ(Options("rgIntervaloGeracao")->Indice(), 0);
  // The default period runs from one month ago to today. Qt's addMonths clamps to the length of
  // the month, so 31 March gives the last day of February.
  EXPECT_EQ(Control<nimbral::CampoData>("dtpInicio")->date(), QDate::currentDate().addMonths(-1));
  EXPECT_EQ(Control<nimbral::CampoData>("dtpFim")->date(), QDate::currentDate());
  EXPECT_FALSE(Control<nimbral::CampoData>("dtpInicio")->isHidden());
  EXPECT_TRUE(Control<QLineEdit>("edtInicio")->isHidden());
  EXPECT_EQ(Control<QLineEdit>("edtFim")->maxLength(), 6);
  Options("rgIntervaloGeracao")->Botao(1)->click();
  EXPECT_TRUE(Control<nimbral::CampoData>("dtpFim")->isHidden());
  EXPECT_FALSE(Control<QLineEdit>("edtFim")->isHidden());
  Options("rgIntervaloGeracao")->Botao(0)->click();
  EXPECT_FALSE(Control<nimbral::CampoData>("dtpFim")->isHidden());

  // The text path first; it forces one file per day.
  EXPECT_EQ(Options("rgTipoGeracao")->Indice(), 0);
  EXPECT_FALSE(Options("rgArquivoGerado")->isEnabled());
  EXPECT_EQ(Options("rgArquivoGerado")->Indice(), 1);
  Options("rgTipoGeracao")->Botao(1)->click();
  EXPECT_TRUE(Options("rgArquivoGerado")->isEnabled());
  // Chooses index 0 while the binary path allows it, then returns to text: the group must go back
  // to 1 as well as be disabled, or the text path would keep a choice it does not offer.
  Options("rgArquivoGerado")->Botao(0)->click();
  Options("rgTipoGeracao")->Botao(0)->click();
  EXPECT_FALSE(Options("rgArquivoGerado")->isEnabled());
  EXPECT_EQ(Options("rgArquivoGerado")->Indice(), 1);
  EXPECT_EQ(Control<QProgressBar>("Progresso")->maximum(), 100);
  EXPECT_TRUE(Control<QLabel>("lblEmAndamento")->isHidden());

  // The slot is called directly, so no time passes. The dots go round in four states, one, two,
  // three and none, and the fifth call shows that the round starts again.
  std::vector<QString> frames;
  for (int i = 0; i < 5; ++i) {
    page.timerEmAndamentoTimer();
    frames.push_back(Control<QLabel>("lblEmAndamento")->text());
  }
  EXPECT_THAT(frames, ElementsAre("Em Andamento.", "Em Andamento..", "Em Andamento...",
                                  "Em Andamento", "Em Andamento."));
}

// Refusing the folder ends the run before its opening line is written, so the log holds the
// closing line alone. The counter of operations is back at 0 and the start button is enabled,
// which leaves the page ready for another try.
TEST_F(GeraRFDTest, NoToTheFolderQuestionWritesOnlyTheClosingLine) {
  window.pathRfd = host.Cwd() + "/nova/pasta/";
  window.answer = false;
  Start();
  EXPECT_THAT(window.questions,
              ElementsAre("Nimbral: Pasta de destino para o arquivo não existe. Deseja criá-la ?"));
  EXPECT_THAT(window.lines, ElementsAre("-> Geração dos arquivos RFD finalizada!"));
  EXPECT_FALSE(std::filesystem::exists(window.pathRfd));
  EXPECT_THAT(outside.Starts(), IsEmpty());
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_TRUE(Control<QLabel>("lblEmAndamento")->isHidden());
  EXPECT_EQ(window.operations, 0);
}

TEST_F(GeraRFDTest, AFolderThatCannotBeCreatedFailsWithABox) {
  // A plain file where a parent folder is needed makes the creation fail whatever rights the tests
  // run with, which a read-only folder would not do for a privileged user.
  std::ofstream(host.Cwd() + "/arquivo") << "not a folder";
  window.pathRfd = host.Cwd() + "/arquivo/rfd/";
  Start();
  EXPECT_THAT(window.informations, ElementsAre("Operação falhou!"));
  EXPECT_THAT(window.lines, ElementsAre("-> Geração dos arquivos RFD finalizada!"));
  EXPECT_THAT(outside.Starts(), IsEmpty());
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
}

// Reductions carry no dates of their own on this path: the page reads the date of the first and of
// the last one, and those two dates become the period of the generation.
TEST_F(GeraRFDTest, BinaryByReductionTakesThePeriodFromTheReductionsDatesInAFolderItCreates) {
  window.pathRfd = host.Cwd() + "/nova/";
  Binaria();
  Options("rgIntervaloGeracao")->Botao(1)->click();
  Options("rgArquivoGerado")->Botao(0)->click();
  Control<QLineEdit>("edtInicio")->setText("3");
  Control<QLineEdit>("edtFim")->setText("5");
  // Answers for one function are used up in the order given: reduction 3 yields 01/03/2024 and
  // reduction 5 yields 05/03/2024. They reach the generator as 20240301 and 20240305, in a single
  // .txt file because index 0 was chosen for the generated file.
  sarvo.Answer("Sarvo_ExecutaLeitura", 1, {"Data=\"01/03/2024\""});
  sarvo.Answer("Sarvo_ExecutaLeitura", 1, {"Data=\"05/03/2024\""});
  Start();
  EXPECT_TRUE(std::filesystem::is_directory(window.pathRfd));
  EXPECT_TRUE(page.Logica().Rodando());
  EXPECT_EQ(window.operations, 1);  // the menu cannot free the page behind the reading
  EXPECT_FALSE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>("btnParar")->isEnabled());
  EXPECT_FALSE(Control<QLabel>("lblEmAndamento")->isHidden());
  EXPECT_THAT(outside.Starts(),
              ElementsAre("COM1," + window.pathRfd + kSerial + ".TDM," + kSerial + ",0"));
  // Until this point the reading has not finished, so the checks above see the page in the middle
  // of its run. The ticks that follow notice the end and move on to the generation.
  ReadingEnds();
  TickToTheEnd();
  EXPECT_THAT(outside.AtoCalls(),
              ElementsAre(window.pathRfd + "ABC12345.txt,20240301,20240305,M,01,TDM"));
  EXPECT_EQ(window.lines.front(), "-> Iniciando geração dos arquivos RFD!");
  EXPECT_EQ(window.lines.back(), "-> Geração dos arquivos RFD finalizada!");
  EXPECT_THAT(window.lines, testing::Contains("  -> Arquivo RFD gerado com sucesso!"));
  EXPECT_EQ(window.operations, 0);
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_TRUE(Control<QLabel>("lblEmAndamento")->isHidden());
  EXPECT_LE(Control<QProgressBar>("Progresso")->value(),
            Control<QProgressBar>("Progresso")->maximum());
}

// The period crosses a year end to exercise the extension, which holds day, month and last digit
// of the year, with letters from A for 10 upwards. 30/12/2024 gives U (30), C (12) and 4; 31/12
// gives VC4; 01/01/2025 gives 115.
TEST_F(GeraRFDTest, BinaryByDateWalksThePickersDaysOneFileEach) {
  Binaria();
  Control<nimbral::CampoData>("dtpInicio")->setDate(QDate(2024, 12, 30));
  Control<nimbral::CampoData>("dtpFim")->setDate(QDate(2025, 1, 1));
  Start();
  ReadingEnds();
  TickToTheEnd();
  EXPECT_THAT(outside.AtoCalls(),
              ElementsAre(window.pathRfd + "ABC12345.UC4,20241230,20241230,M,01,TDM",
                          window.pathRfd + "ABC12345.VC4,20241231,20241231,M,01,TDM",
                          window.pathRfd + "ABC12345.115,20250101,20250101,M,01,TDM"));
}

// Two kinds of refusal, the same on both paths. A reversed range (9 to 5) is explained in the log,
// while a text that is no number goes to an error box and leaves just the opening and closing
// lines. Neither reaches the library or starts a reading.
TEST_F(GeraRFDTest, ReductionsThatCannotRunAreRefusedOnEitherPath) {
  Options("rgIntervaloGeracao")->Botao(1)->click();
  Control<QLineEdit>("edtInicio")->setText("9");
  for (int tipo : {0, 1}) {
    SCOPED_TRACE(tipo == 0 ? "text" : "binary");
    Options("rgTipoGeracao")->Botao(tipo)->click();
    // Set again on each pass, since the previous one left "x" in the field. The recorded lines are
    // cleared too, because the window accumulates them over runs.
    Control<QLineEdit>("edtFim")->setText("5");
    window.lines.clear();
    Start();
    EXPECT_THAT(window.lines,
                ElementsAre("-> Iniciando geração dos arquivos RFD!",
                            "  <- Redução inicial maior que a final!", "  <- Operação falhou!",
                            "-> Geração dos arquivos RFD finalizada!"));
    Control<QLineEdit>("edtFim")->setText("x");
    window.lines.clear();
    window.errors.clear();
    Start();
    EXPECT_THAT(window.errors, ElementsAre("Nimbral: 'x' não é um número de redução válido."));
    EXPECT_THAT(window.lines, ElementsAre("-> Iniciando geração dos arquivos RFD!",
                                          "-> Geração dos arquivos RFD finalizada!"));
    EXPECT_EQ(window.operations, 0);
    EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
  }
  EXPECT_THAT(outside.Starts(), IsEmpty());
  EXPECT_THAT(sarvo.calls, IsEmpty());
}

TEST_F(GeraRFDTest, AReductionOrDateThatDoesNotConvertIsNamedInABox) {
  Binaria();
  Options("rgIntervaloGeracao")->Botao(1)->click();
  // A number followed by a letter must be refused whole, not read as 1.
  Control<QLineEdit>("edtInicio")->setText("1a");
  Control<QLineEdit>("edtFim")->setText("5");
  Start();
  EXPECT_THAT(window.errors, ElementsAre("Nimbral: '1a' não é um número de redução válido."));
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando geração dos arquivos RFD!",
                                        "-> Geração dos arquivos RFD finalizada!"));
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());

  window.errors.clear();
  Control<QLineEdit>("edtInicio")->setText("1");
  // Well formed but not in the calendar, as February 2024 has 29 days. The date must be checked as
  // a date and not just for its shape; otherwise a reading would start for a period that does not
  // exist.
  sarvo.Answer("Sarvo_ExecutaLeitura", 1, {"Data=\"31/02/2024\""});
  Start();
  EXPECT_THAT(window.errors, ElementsAre("Nimbral: '31/02/2024' não é uma data válida."));
  EXPECT_THAT(outside.Starts(), IsEmpty());
  EXPECT_EQ(window.operations, 0);
}

// One case of the failed-read table: caso is the suffix of the test's name, porReducao chooses the
// interval by reduction instead of by date, and funcao is the library function made to fail.
struct LeituraFalha {
  const char* caso;
  bool porReducao;
  const char* funcao;
};

// Joins the ordinary fixture with the parameter interface, so the table's cases run with the same
// scripted page as the other tests.
class ResultadoConferido : public GeraRFDTest, public testing::WithParamInterface<LeituraFalha> {};

// A value read for the binary path is used only when its read succeeded: with the port gone the
// date buffer held an older reading ("'SV01000000' não é uma data válida.") and a reading was
// started all the same. The failure line ends the run; nothing is started.
TEST_P(ResultadoConferido, AFailedReadLogsTheFailureAndStops) {
  const LeituraFalha& f = GetParam();
  Binaria();
  if (f.porReducao) {
    Options("rgIntervaloGeracao")->Botao(1)->click();
    Control<QLineEdit>("edtInicio")->setText("1");
    Control<QLineEdit>("edtFim")->setText("2");
    sarvo.Always("Sarvo_ExecutaLeitura", 1, {"Data=\"01/03/2024\""});
  }
  // Set after the other answers so that it takes their place: in the ReductionDate case it
  // replaces the date given just above, in the serial cases the serial number set by the fixture.
  sarvo.Always(f.funcao, -6);
  Start();
  TickToTheEnd();
  EXPECT_THAT(window.errors, IsEmpty());
  EXPECT_THAT(window.lines,
              ElementsAre("-> Iniciando geração dos arquivos RFD!",
                          "  <- Erro Nº: -6 - Impressora desligada ou cabo de comunicação "
                          "desconectado",
                          "  <- Operação falhou!", "-> Geração dos arquivos RFD finalizada!"));
  EXPECT_THAT(outside.Starts(), IsEmpty());
  EXPECT_EQ(window.operations, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResultadoConferido,
    testing::Values(LeituraFalha{"ReductionDate", true, "Sarvo_ExecutaLeitura"},
                    LeituraFalha{"SerialByDate", false, "Sarvo_NumeroSerie"},
                    LeituraFalha{"SerialByReduction", true, "Sarvo_NumeroSerie"}),
    [](const testing::TestParamInfo<LeituraFalha>& info) { return std::string(info.param.caso); });

// The conversion is held inside the library call until libera is set, so the bar is watched while
// the call is certainly still under way. The clock moves when the test says so, which makes the
// steps exact.
TEST_F(GeraRFDTest, TextByDateConvertsThePickersDatesOnAWorkerWhileTheBarStepsOnceASecond) {
  // Static because the fake is a lambda without captures and can reach no local variables. libera
  // is atomic as two threads use it at once; datas is written by the worker and read here after
  // the run has ended.
  static std::atomic<bool> libera{false};
  static std::string datas;
  manager_testing::FakeLibrary library;
  FAKE(library, RFD_ConvertedaMFDData, [](const char* inicio, const char* fim) {
    datas = std::string(inicio) + "," + fim;
    while (!libera) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  });
  Control<nimbral::CampoData>("dtpInicio")->setDate(QDate(2024, 3, 1));
  Control<nimbral::CampoData>("dtpFim")->setDate(QDate(2024, 3, 31));
  Start();
  auto* barra = Control<QProgressBar>("Progresso");
  EXPECT_EQ(barra->maximum(), 100);
  EXPECT_EQ(barra->value(), 0);
  std::vector<int> posicoes;
  page.Passo();
  posicoes.push_back(barra->value());
  page.Passo();  // the same second: no step
  posicoes.push_back(barra->value());
  for (int i = 0; i < 10; ++i) {
    clock.Move(std::chrono::seconds(1));
    page.Passo();
    posicoes.push_back(barra->value());
  }
  // The first tick steps to 10 and the second, in the same second, leaves it there. Ten ticks a
  // second apart then give 20 up to 100 and, as the end is not known in advance, start over at 0.
  EXPECT_THAT(posicoes, ElementsAre(10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0));
  EXPECT_TRUE(page.Logica().Rodando());
  libera = true;
  TickToTheEnd();
  // The dates go to the library as day, month and two-digit year without separators: 1 March 2024
  // is 010324.
  EXPECT_EQ(datas, "010324,310324");
  EXPECT_EQ(barra->value(), 100);
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando geração dos arquivos RFD!",
                                        "  <- Operação executada com Sucesso!",
                                        "-> Geração dos arquivos RFD finalizada!"));
}

TEST_F(GeraRFDTest, TextByDateFailureWritesTheErrorLineThenTheFailure) {
  // A return of 0 makes the page ask Sarvo_RetornoImpressora for the number and text of the error,
  // and those two values form the line in the log. The dates cross a year end and include a
  // single-digit day, so padding and year are both checked.
  sarvo.Answer("RFD_ConvertedaMFDData", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"8089", "Data solicitada inexistente."});
  Control<nimbral::CampoData>("dtpInicio")->setDate(QDate(2023, 12, 31));
  Control<nimbral::CampoData>("dtpFim")->setDate(QDate(2024, 1, 9));
  Start();
  TickToTheEnd();
  EXPECT_THAT(sarvo.calls, ElementsAre("RFD_ConvertedaMFDData(\"311223\",\"090124\")",
                                       "Sarvo_RetornoImpressora()"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Iniciando geração dos arquivos RFD!",
                          "  <- Erro nº: 8089 - Data solicitada inexistente.",
                          "  <- Operação falhou!", "-> Geração dos arquivos RFD finalizada!"));
}

TEST_F(GeraRFDTest, TextByReductionOfOneZConvertsItOnAWorkerWithTheBarFromZeroToTwo) {
  Options("rgIntervaloGeracao")->Botao(1)->click();
  Control<QLineEdit>("edtInicio")->setText("7");
  // Spaces around the number are accepted; the call made below receives a plain 7.
  Control<QLineEdit>("edtFim")->setText(" 7 ");
  Start();
  EXPECT_TRUE(page.Logica().Rodando());
  EXPECT_EQ(window.operations, 1);
  EXPECT_FALSE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>("btnParar")->isEnabled());
  // The bar's maximum is the number of reductions plus one, here 1 + 1. It stands at 1 once the
  // run has started and gains one for each conversion.
  EXPECT_EQ(Control<QProgressBar>("Progresso")->maximum(), 2);
  EXPECT_EQ(Control<QProgressBar>("Progresso")->value(), 1);
  TickToTheEnd();
  EXPECT_THAT(sarvo.calls, ElementsAre("RFD_ConvertedaMFD(\"7\")"));
  EXPECT_EQ(Control<QProgressBar>("Progresso")->value(), 2);
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando geração dos arquivos RFD!",
                                        "  <- Operação executada com Sucesso!",
                                        "-> Geração dos arquivos RFD finalizada!"));
  EXPECT_EQ(window.operations, 0);
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_THAT(outside.Starts(), IsEmpty());
}

TEST_F(GeraRFDTest, TextByReductionStopsAtTheFirstFailingZ) {
  Options("rgIntervaloGeracao")->Botao(1)->click();
  Control<QLineEdit>("edtInicio")->setText("3");
  Control<QLineEdit>("edtFim")->setText("6");
  // Reduction 3 succeeds and 4 fails, so 5 and 6 are never asked for. The maximum is 4 + 1 = 5,
  // and the bar ends at 3: 1 at the start plus one for each of the two calls, the failed one
  // included.
  sarvo.Answer("RFD_ConvertedaMFD", 1);
  sarvo.Answer("RFD_ConvertedaMFD", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"8089", "Data solicitada inexistente"});
  Start();
  EXPECT_EQ(Control<QProgressBar>("Progresso")->maximum(), 5);
  TickToTheEnd();
  EXPECT_THAT(sarvo.calls, ElementsAre("RFD_ConvertedaMFD(\"3\")", "RFD_ConvertedaMFD(\"4\")",
                                       "Sarvo_RetornoImpressora()"));
  EXPECT_EQ(Control<QProgressBar>("Progresso")->value(), 3);
  EXPECT_THAT(window.lines,
              ElementsAre("-> Iniciando geração dos arquivos RFD!",
                          "  <- Erro nº: 8089 - Data solicitada inexistente",
                          "  <- Operação falhou!", "-> Geração dos arquivos RFD finalizada!"));

  // A failure other than 0 stops too: a later success must not hide it.
  sarvo.calls.clear();
  window.lines.clear();
  // Unlike 0, this code is not followed by a call to Sarvo_RetornoImpressora: the conversion of
  // reduction 3 is the sole call recorded.
  sarvo.Answer("RFD_ConvertedaMFD", -6);
  Start();
  TickToTheEnd();
  EXPECT_THAT(sarvo.calls, ElementsAre("RFD_ConvertedaMFD(\"3\")"));
  EXPECT_THAT(window.lines, testing::Contains("  <- Operação falhou!"));
}

TEST_F(GeraRFDTest, PageFreedDuringATextRunWaitsForItsConversion) {
  {
    // A second page, local to the block, so that its destructor runs at the closing brace with the
    // run still on. The fixture's own page stays idle throughout.
    nimbral::TGeraRFD running;
    running.findChild<nimbral::GrupoOpcoes*>("rgIntervaloGeracao")->Botao(1)->click();
    running.findChild<QLineEdit*>("edtInicio")->setText("1");
    running.findChild<QLineEdit*>("edtFim")->setText("3");
    running.findChild<QPushButton*>("btIniciar")->click();
    ASSERT_TRUE(running.Logica().Rodando());
  }
  // The worker was waited for: its three conversions are all there, none runs on.
  EXPECT_EQ(sarvo.calls.size(), 3u);
}

// Explora receives the function that opens a folder, so the test sees the path without opening
// anything. The path comes from PathRFD in the INI file, converted to the host's form, and a false
// result brings up the box.
TEST_F(GeraRFDTest, ExplorarOpensThePathRfdFolderOrSaysItCouldNot) {
  host.WriteIni("[Sistema]\r\nPathRFD=C:\\RFD\\\r\n");
  std::string opened;
  nimbral::GeraRFD::Explora([&](const std::string& folder) {
    opened = folder;
    return false;
  });
  EXPECT_EQ(opened, platform::NativePath("C:\\RFD\\"));
  EXPECT_THAT(window.informations, ElementsAre("Erro ao abrir pasta!"));
  host.WriteIni("");
  nimbral::GeraRFD::Explora([&](const std::string& folder) {
    opened = folder;
    return true;
  });
  EXPECT_EQ(opened, platform::HostProgramFolder());  // "C:\" is the program folder
  EXPECT_EQ(window.informations.size(), 1u);
}

// "Parar" during a binary reading cancels it: no ATO generation follows and the log says so.
TEST_F(GeraRFDTest, StopDuringABinaryReadingCancelsItAndGeneratesNothing) {
  Binaria();
  Start();
  ASSERT_TRUE(page.Logica().Rodando());
  // Puts the reading midway and leaves it there. The test sets no closing record afterwards, so
  // the run has to end through the cancel.
  outside.Set(112, 10, 3, "Lendo");
  // The page has shown the reading under way (the poller's thread reads it in its own time).
  manager_testing::WaitFor([&] {
    page.Passo();
    return !window.lines.empty() && window.lines.back() == "  -> Lendo";
  });
  Control<QPushButton>("btnParar")->click();
  TickToTheEnd();
  EXPECT_EQ(outside.Cancels(), 1);
  EXPECT_THAT(outside.AtoCalls(), IsEmpty());
  EXPECT_THAT(Tail(3), ElementsAre(nimbral::PageLogic::kParadaSolicitada,
                                   "  <- Leitura das memórias cancelada!",
                                   "-> Geração dos arquivos RFD finalizada!"));
  EXPECT_FALSE(Control<QPushButton>("btnParar")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_EQ(window.operations, 0);
}

// "Parar" during a text conversion: the stop asked, what the call under way did, the end (it once
// said "interrompida" while the file was written all the same).
TEST_F(GeraRFDTest, StopDuringATextConversionSaysWhatTheCallDidThenEnds) {
  // Held as in the test by date above: the stop must arrive while the call is still inside the
  // library, which cannot be interrupted, so libera is set after the click.
  static std::atomic<bool> libera{false};
  manager_testing::FakeLibrary library;
  FAKE(library, RFD_ConvertedaMFDData, [](const char*, const char*) {
    while (!libera) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  });
  Start();
  page.Passo();
  Control<QPushButton>("btnParar")->click();
  libera = true;
  TickToTheEnd();
  EXPECT_THAT(
      window.lines,
      ElementsAre("-> Iniciando geração dos arquivos RFD!", nimbral::PageLogic::kParadaSolicitada,
                  "  <- Arquivo RFD gerado.", "-> Geração dos arquivos RFD finalizada!"));
}

// By reduction a stop makes no conversion after the one under way.
TEST_F(GeraRFDTest, StopDuringAReductionConversionConvertsNoFurtherReduction) {
  static std::atomic<int> chamadas{0};
  static std::atomic<bool> libera{false};
  manager_testing::FakeLibrary library;
  FAKE(library, RFD_ConvertedaMFD, [](const char*) {
    ++chamadas;
    while (!libera) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  });
  Options("rgIntervaloGeracao")->Botao(1)->click();
  Control<QLineEdit>("edtInicio")->setText("1");
  Control<QLineEdit>("edtFim")->setText("5");
  Start();
  // Waits until the worker is inside the first conversion. Without this the stop could come before
  // any call, and the count of 1 asserted below would depend on timing.
  manager_testing::WaitFor([&] { return chamadas == 1; });
  Control<QPushButton>("btnParar")->click();
  // Ticks the page with the stop already asked and the call still held. After the release the
  // worker must not go on to reduction 2, which gives 1 converted out of 5 - 1 + 1 = 5.
  page.Passo();
  libera = true;
  TickToTheEnd();
  EXPECT_EQ(chamadas, 1);
  EXPECT_THAT(Tail(3), ElementsAre(nimbral::PageLogic::kParadaSolicitada,
                                   "  <- 1 de 5 reduções convertidas.",
                                   "-> Geração dos arquivos RFD finalizada!"));
}

// During the daily files a stop ends them after the file under way: the page is idle again at
// once, not after the whole period's files (the page's clock never moves here).
TEST_F(GeraRFDTest, StopDuringTheDailyFilesEndsAfterTheFileUnderWay) {
  static std::atomic<int> arquivos{0};
  static std::atomic<bool> libera{false};
  // Replaces the generator with one that blocks on its first file. It returns 0, which the page
  // logs as success, whereas the RFD conversions report success with 1.
  outside.functions.DLLATO17GeraArquivo = [](const char*, const char*, const char*, const char*,
                                             char, const char*, const char*) {
    ++arquivos;
    while (!libera) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
  };
  Binaria();
  Control<nimbral::CampoData>("dtpInicio")->setDate(QDate(2024, 3, 1));
  Control<nimbral::CampoData>("dtpFim")->setDate(QDate(2024, 3, 31));
  Start();
  ReadingEnds();
  // The page has to be ticked for it to notice the end of the reading and begin the files. The
  // loop can get past the blocked generator because the file is made on another thread; a
  // generation inside Passo would hang here.
  for (int i = 0; i < 20000 && arquivos == 0; ++i) {
    page.Passo();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(arquivos, 1);
  Control<QPushButton>("btnParar")->click();
  page.Passo();
  libera = true;
  TickToTheEnd();
  EXPECT_EQ(arquivos, 1);
  EXPECT_THAT(window.lines, testing::Contains(nimbral::PageLogic::kParadaSolicitada));
  // The file under way is finished and reported, not dropped: 1 March 2024 gives the extension
  // 134. The other 30 days of the period are never begun.
  EXPECT_THAT(window.lines, testing::Contains("  -> Arquivo ABC12345.134 - gerado com sucesso."));
  EXPECT_EQ(window.lines.back(), "-> Geração dos arquivos RFD finalizada!");
  EXPECT_TRUE(Control<QPushButton>("btIniciar")->isEnabled());
  EXPECT_EQ(window.operations, 0);
}

TEST_F(GeraRFDTest, PageFreedDuringARunCancelsTheReadingAndStopsItsThreads) {
  // Taken before the second page exists, so the count to return to leaves out the threads of its
  // run.
  const int threads = testing_support::ThreadCount();
  {
    nimbral::TGeraRFD running;
    running.findChild<nimbral::GrupoOpcoes*>("rgTipoGeracao")->Botao(1)->click();
    running.findChild<QPushButton*>("btIniciar")->click();
    outside.Set(112, 10, 3, "Lendo");
    // Waits for several polls, so that the page is destroyed with its polling thread demonstrably
    // at work and not before it has begun.
    manager_testing::WaitFor([&] { return outside.Polls() > 2; });
  }
  EXPECT_EQ(outside.Cancels(), 1);
  // Read straight after the destructor: a single poll made later would make the comparison at the
  // end fail.
  int polls = outside.Polls();
  // The run's threads are gone: nothing is left that could poll again.
  testing_support::WaitFor([&] { return testing_support::ThreadCount() == threads; });
  EXPECT_EQ(outside.Polls(), polls);
}

// The main window itself: a close asked for while a run goes on asks whether to close when the run
// ends; Sim closes then, Não keeps the program running.
class AnsweringDialogs : public manager_testing::QuietDialogs {
 public:
  // Records the question and gives the prepared answer at once, so no box waits for a user.
  bool Pergunta(QWidget*, const std::string& text, const std::string& caption) override {
    questions.push_back(caption + ": " + text);
    return answer;
  }
  bool answer = false;
  std::vector<std::string> questions;
};

// The parameter is the answer to the question about closing: true for Sim, false for Não.
class GeraRFDNaJanela : public testing::TestWithParam<bool> {};

TEST_P(GeraRFDNaJanela, MainWindowClosedDuringARunAsksAndClosesWhenTheRunEndsOnYes) {
  testing_support::HostFolder host;
  // The real main window runs here with the test's folder as its working folder, so the images of
  // the build are linked into it. PathRFD comes from the INI file, as no recording window stands
  // in for it.
  std::filesystem::create_directory_symlink(SARVO_BIN_DIR "/Imagens", host.Cwd() + "/Imagens");
  host.WriteIni("[Sistema]\r\nPathRFD=" + host.Cwd() + "/\r\n");
  manager_testing::Application application;
  manager_testing::PollingClock clock;
  manager_testing::ScriptedLibrary sarvo;
  sarvo.Always("Sarvo_NumeroSerie", 1, {kSerial});
  manager_testing::ScriptedOutside outside;
  // Declared before the window that is given it, so that it is still there while the window is
  // destroyed.
  AnsweringDialogs dialogs;
  dialogs.answer = GetParam();
  nimbral::TfrmQuadrel janela(dialogs);
  janela.resize(1280, 800);
  janela.show();
  QApplication::processEvents();
  // Looks the page up in the menu table by its class name, so the test survives a reordering of
  // the menu. The group passed to ClicaGrupo counts from 1 and the item from 0; entries without a
  // page have a null name and are skipped.
  int grupo = 0, item = -1;
  const auto& grupos = nimbral::TabelaMenu();
  for (int g = 0; g < static_cast<int>(grupos.size()); ++g) {
    for (int i = 0; i < static_cast<int>(grupos[g].itens.size()); ++i) {
      const char* pagina = grupos[g].itens[i].pagina;
      if (pagina && std::string(pagina) == "TGeraRFD") grupo = g + 1, item = i;
    }
  }
  janela.ClicaGrupo(grupo);
  janela.ClicaItem(item);
  QApplication::processEvents();
  auto* page = qobject_cast<nimbral::TGeraRFD*>(janela.FormAtual());
  ASSERT_NE(page, nullptr);
  page->findChild<nimbral::GrupoOpcoes*>("rgTipoGeracao")->Botao(1)->click();
  page->findChild<QPushButton*>("btIniciar")->click();
  ASSERT_TRUE(page->Logica().Rodando());

  janela.close();
  janela.close();  // asked again only after a Não
  const std::string pergunta = "Nimbral: Há uma operação em andamento. Fechar ao terminar?";
  // With Sim the first close settles the matter and the second asks nothing, which makes one
  // question; with Não each close asks again, which makes two.
  EXPECT_EQ(dialogs.questions, std::vector<std::string>(GetParam() ? 1 : 2, pergunta));
  // A menu click during the run must not replace the page: the window stays visible with the same
  // form, even when the answer was Sim.
  janela.ClicaItem(0);
  QApplication::processEvents();
  EXPECT_TRUE(janela.isVisible());
  EXPECT_EQ(janela.FormAtual(), page);

  std::ofstream(host.Cwd() + "/" + kSerial + ".TDM") << "memories";
  outside.Set(256, 10, 10,
              "Leitura conclu\xED"
              "da");
  // Here the page is driven by its own timer through the event loop, not by calls to Passo. The
  // loop has the same bound as TickToTheEnd.
  for (int i = 0; i < 20000 && page->Logica().Rodando(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more round of the event loop, so that what the end of the run left pending is handled
  // before the window's visibility is checked.
  QApplication::processEvents();
  EXPECT_EQ(janela.isVisible(), !GetParam());
  EXPECT_THAT(janela.LinhasRetorno(), testing::Contains("-> Geração dos arquivos RFD finalizada!"));
  // The pickers were left at their defaults, and both ends of the period count: from 15 March to
  // 15 April is 31 days apart, hence 32 files.
  const auto days = QDate::currentDate().addMonths(-1).daysTo(QDate::currentDate());
  EXPECT_EQ(outside.AtoCalls().size(), static_cast<std::size_t>(days + 1));  // one file per day
}

INSTANTIATE_TEST_SUITE_P(SimNao, GeraRFDNaJanela, testing::Bool());

}  // namespace
