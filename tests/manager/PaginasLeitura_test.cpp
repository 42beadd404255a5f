// The reading pages (X, Z, fiscal memory) and the totalization and daylight-saving pages on the
// scripted library: what each control makes them call and write; the serial report's line
// lines, its memo and its save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/relatorios/RelatorioSerial.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::Clica;
using manager_testing::Controle;
using manager_testing::Memo;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using manager_testing::kFalha;
using manager_testing::kSucesso;
// Logged when the library call succeeded but its report could not be opened; the operation then
// ends as a failure.
const std::string kSemArquivo = "  -> O arquivo de retorno não pôde ser aberto";

// One case of the line breaking: caso becomes part of the test name, so it must be unique in the
// table and fit an identifier.
struct Quebra {
  const char* caso;
  std::vector<std::string> renderizadas;  // the library's lines, UTF-8
  std::vector<std::string> linhas;
};

class ReportLines : public testing::TestWithParam<Quebra> {};

// An empty line right after a full line is taken as the leftover of that line's own line feed and
// dropped. Only one is dropped: {k48, "", "", "x"} becomes {k48, "", "x"}. Empty lines after
// shorter lines stay.
TEST_P(ReportLines, ALineFeedAfterAFullLineAddsNoEmptyLine) {
  EXPECT_THAT(nimbral::LinhasDoRelatorio(GetParam().renderizadas),
              ElementsAreArray(GetParam().linhas));
}

// 48 and 57 characters are the two widths that count as full; the table's line of 47 shows that
// one character less does not.
const std::string k48(48, '=');
const std::string k57(57, '.');
// 48 characters, two of them accented (two bytes each in UTF-8).
const std::string kAcentos = "MEMÓRIA FISCAL ÇÃ" + std::string(31, '-');

// The accented case has 48 characters but more than 48 bytes, so a width measured in bytes would
// miss it and keep the empty line.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportLines,
    testing::Values(
        Quebra{"FullLine", {k48, "", "x"}, {k48, "x"}},
        Quebra{"CondensedFullLine", {k57, "", "x"}, {k57, "x"}},
        Quebra{"FullLineOfAccentedCharacters", {kAcentos, ""}, {kAcentos}},
        Quebra{"ABlankLineOfItsOwnAfterAFullLineStays", {k48, "", "", "x"}, {k48, "", "x"}},
        Quebra{"ShortLinesKeepTheirBlankLines",
               {"um", "", "", std::string(47, 'x'), "", "dois"},
               {"um", "", "", std::string(47, 'x'), "", "dois"}},
        Quebra{"FullLinesInARow", {k48, k48, "", "fim"}, {k48, k48, "fim"}},
        Quebra{"Empty", {}, {}}),
    [](const testing::TestParamInfo<Quebra>& info) { return std::string(info.param.caso); });

class ReadingPageTest : public manager_testing::PaginaRoteirizadaTest {
 protected:
  // Clicks the button as a user would, so the page's own handlers run. The index counts from 0.
  void Opcao(nimbral::PageWidget& pagina, const char* grupo, int indice) {
    Controle<nimbral::GrupoOpcoes>(pagina, grupo)->Botao(indice)->click();
  }
};

TEST_F(ReadingPageTest, XReadingToThePrinterKeepsTheMemo) {
  auto pagina = AbrePagina("TFrmLeituraX");
  // Text put there beforehand shows whether the page touches the memo; a reading on paper must
  // leave it alone.
  Controle<QPlainTextEdit>(*pagina, "Memo1")->setPlainText(QStringLiteral("anterior"));
  Clica(*pagina, "Button1");
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_LeituraX()"));
  EXPECT_THAT(window.lines, ElementsAre("-> Emitindo Leitura X", kSucesso));
  EXPECT_EQ(Memo(*pagina), QStringLiteral("anterior"));
}

// The page shows the library's rendering of the print image (IMPR2.TXT), not the raw image.
TEST_F(ReadingPageTest, XReadingToTheSerialLineShowsTheReportFoundWithoutRegardToCase) {
  // The literal is split after \x1B because a hex escape takes every hex digit that follows:
  // joined, the E1 would become part of the escape.
  host.Write("cwd/IMPR.TXT",
             "\x1B"
             "E1LEITURA X");
  // The 48 dashes fill a line, so the empty line after them must vanish, and the single byte C7
  // must arrive as Ç. The lower-case name tests the file search.
  host.Write("cwd/impr2.txt",
             "LEITURA X\r\n" + std::string(48, '-') + "\r\n\r\n--\r\nTOTAL R$ 1,00\xC7\r\n");
  auto pagina = AbrePagina("TFrmLeituraX");
  Opcao(*pagina, "rgDestino", 1);
  Clica(*pagina, "Button1");
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_LeituraXSerial()"));
  EXPECT_THAT(window.lines, ElementsAre("-> Emitindo Leitura X Serial", kSucesso));
  // Four lines remain of the five in the file, and the last line break adds no empty line at the
  // end.
  EXPECT_EQ(Memo(*pagina), QStringLiteral("LEITURA X\n") + QString(48, '-') +
                               QStringLiteral("\n--\nTOTAL R$ 1,00Ç"));
  EXPECT_TRUE(host.Exists("cwd/impr2.txt")) << "the report file is left in place";
}

// No report file is written here. The scripted call still succeeds, as calls without a set answer
// do in these tests, so the failure comes from the missing file alone.
TEST_F(ReadingPageTest, XReadingToTheSerialLineWithoutItsFileFails) {
  auto pagina = AbrePagina("TFrmLeituraX");
  Controle<QPlainTextEdit>(*pagina, "Memo1")->setPlainText(QStringLiteral("anterior"));
  Opcao(*pagina, "rgDestino", 1);
  Clica(*pagina, "Button1");
  EXPECT_THAT(window.lines, ElementsAre("-> Emitindo Leitura X Serial", kSemArquivo, kFalha));
  EXPECT_TRUE(Memo(*pagina).isEmpty()) << "the serial reading clears the memo first";
}

TEST_F(ReadingPageTest, AFailedSerialReadingShowsNothing) {
  // A report left by an earlier reading: it must not be shown as the result of a call that failed.
  host.Write("cwd/IMPR2.TXT", "velho\r\n");
  // A negative return is reported with its own code and text; the printer is not asked for its
  // last error, as it is after a return of 0.
  sarvo.Answer("Sarvo_LeituraXSerial", -6);
  auto pagina = AbrePagina("TFrmLeituraX");
  Opcao(*pagina, "rgDestino", 1);
  Clica(*pagina, "Button1");
  EXPECT_THAT(window.lines,
              ElementsAre("-> Emitindo Leitura X Serial",
                          "  <- Erro Nº: -6 - Impressora desligada ou cabo de comunicação "
                          "desconectado",
                          kFalha));
  EXPECT_TRUE(Memo(*pagina).isEmpty());
}

TEST_F(ReadingPageTest, TheMemoCannotBeEditedAndSavesItsLinesWithCrLf) {
  // E7 and E3 are single-byte ç and ã. The save must give back these same bytes, although the memo
  // holds Unicode text.
  host.Write("cwd/IMPR2.TXT", "Redu\xE7\xE3o\r\nZ\r\n");
  auto pagina = AbrePagina("TfrmLeituraMFMFD");
  Opcao(*pagina, "rgDestino", 1);
  Clica(*pagina, "Button1");
  auto* memo = Controle<QPlainTextEdit>(*pagina, "Memo1");
  EXPECT_TRUE(memo->isReadOnly());

  auto* salvar = pagina->findChild<QAction*>(QStringLiteral("Salvar1"));
  ASSERT_NE(salvar, nullptr);
  EXPECT_EQ(salvar->text(), QStringLiteral("Salvar"));
  salvar->trigger();  // cancelled: nothing written
  // With a path set, the same action now writes. Both attempts open the dialog, hence two equal
  // entries below.
  window.saveAs = host.Root() + "/salvo.txt";
  salvar->trigger();
  EXPECT_THAT(window.saveDialogs,
              ElementsAre("LeituraMF|txt|TXT (*.txt)", "LeituraMF|txt|TXT (*.txt)"));
  // Each memo line is written with CR LF, the last one too, so the saved file equals the report
  // byte for byte.
  EXPECT_EQ(host.Read("salvo.txt"), "Redu\xE7\xE3o\r\nZ\r\n");
}

TEST_F(ReadingPageTest, ZReductionSendsTheFieldsOnlyWhenTheClockMayChange) {
  auto pagina = AbrePagina("TfrmReducaoZ");
  auto* data = Controle<QLineEdit>(*pagina, "edtData");
  auto* hora = Controle<QLineEdit>(*pagina, "edtHora");
  // The call list at the end holds only the two reductions, so these starting values are not read
  // from the printer.
  EXPECT_EQ(data->text(), QStringLiteral("05/03/24"));
  EXPECT_EQ(hora->text(), QStringLiteral("14:07:09"));
  EXPECT_FALSE(data->isEnabled());
  // The fields already hold a date and a time, yet with the box unticked both arguments go out
  // empty.
  Clica(*pagina, "Button1");

  Controle<QCheckBox>(*pagina, "chkAlteraHora")->click();
  EXPECT_TRUE(data->isEnabled() && hora->isEnabled());
  hora->setText(QStringLiteral("14:10:00"));
  Clica(*pagina, "Button1");
  // The second call carries the date left as it was and the time typed over, 14:10:00.
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_ReducaoZ(\"\",\"\")",
                                       "Sarvo_ReducaoZ(\"05/03/24\",\"14:10:00\")"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Emitindo Redução Z", kSucesso, "-> Emitindo Redução Z", kSucesso));
}

struct LeituraMF {
  const char* caso;
  // tipo 0 reads by date and 1 by reduction number; destino 0 prints on paper and 1 goes to the
  // serial line. Both are indexes into the page's radio groups.
  int tipo, destino;
  // Sent as the last argument: "s" when ticked, "c" when not.
  bool simplificada;
  std::string chamada, linhaInicial;
};

// WithParamInterface rather than TestWithParam, because ReadingPageTest already derives from
// testing::Test and a second copy of that base would be ambiguous.
class FiscalMemoryReading : public ReadingPageTest,
                            public testing::WithParamInterface<LeituraMF> {};

TEST_P(FiscalMemoryReading, CallsItsFormAndEndsWithARightArrow) {
  const LeituraMF& caso = GetParam();
  // Written for the paper cases too, so their empty memo shows that the page did not load a report
  // lying ready.
  host.Write("cwd/IMPR2.TXT", "MF\r\n");
  auto pagina = AbrePagina("TfrmLeituraMFMFD");
  // Only the first date is set; the final one keeps the page's starting value, which is why the
  // calls by date end at 05/03/24. Dates and numbers are both filled in, so each case also shows
  // that the unused pair is left out.
  Controle<QLineEdit>(*pagina, "dtpDataInicial")->setText(QStringLiteral("01/02/24"));
  Controle<QLineEdit>(*pagina, "edtInicial")->setText(QStringLiteral("12"));
  Controle<QLineEdit>(*pagina, "edtFinal")->setText(QStringLiteral("15"));
  Opcao(*pagina, "rgTipo", caso.tipo);
  Opcao(*pagina, "rgDestino", caso.destino);
  Controle<QCheckBox>(*pagina, "cbSimples")->setChecked(caso.simplificada);
  Clica(*pagina, "Button1");
  EXPECT_THAT(sarvo.calls, ElementsAre(caso.chamada));
  // Spelled out instead of using kSucesso, because this page ends with a right arrow.
  EXPECT_THAT(window.lines, ElementsAre(caso.linhaInicial, "-> Operação executada com Sucesso!"));
  EXPECT_EQ(Memo(*pagina), caso.destino == 1 ? QStringLiteral("MF") : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FiscalMemoryReading,
    testing::Values(LeituraMF{"ByDateOnPaper", 0, 0, true,
                              "Sarvo_LeituraMemoriaFiscalData(\"01/02/24\",\"05/03/24\",\"s\")",
                              "-> Emitindo Leitura da MF por Data"},
                    LeituraMF{
                        "ByDateToTheSerialLine", 0, 1, false,
                        "Sarvo_LeituraMemoriaFiscalSerialData(\"01/02/24\",\"05/03/24\",\"c\")",
                        "-> Emitindo Leitura da MF por Data Serial"},
                    LeituraMF{"ByReductionOnPaper", 1, 0, false,
                              "Sarvo_LeituraMemoriaFiscalReducao(\"12\",\"15\",\"c\")",
                              "-> Emitindo Leitura da MF por Redução"},
                    LeituraMF{"ByReductionToTheSerialLine", 1, 1, true,
                              "Sarvo_LeituraMemoriaFiscalSerialReducao(\"12\",\"15\",\"s\")",
                              "-> Emitindo Leitura da MF por Redução Serial"}),
    [](const testing::TestParamInfo<LeituraMF>& info) { return std::string(info.param.caso); });

// The call itself answers 1; the operation fails because no report file exists. The error line and
// the closing line both point right on this page.
TEST_F(ReadingPageTest, FiscalMemoryFailureAlsoEndsWithARightArrow) {
  sarvo.Answer("Sarvo_LeituraMemoriaFiscalSerialReducao", 1);
  auto pagina = AbrePagina("TfrmLeituraMFMFD");
  Opcao(*pagina, "rgTipo", 1);
  Opcao(*pagina, "rgDestino", 1);
  Clica(*pagina, "Button1");
  EXPECT_THAT(window.lines, ElementsAre("-> Emitindo Leitura da MF por Redução Serial", kSemArquivo,
                                        "-> Operação falhou!"));
}

TEST_F(ReadingPageTest, FiscalMemoryTypeSwitchesBetweenDatesAndReductionNumbers) {
  auto pagina = AbrePagina("TfrmLeituraMFMFD");
  auto* data = Controle<QLineEdit>(*pagina, "dtpDataInicial");
  auto* numero = Controle<QLineEdit>(*pagina, "edtFinal");
  // Qt calls a widget visible only when its parents are shown as well, so these checks need the
  // page to be open.
  EXPECT_TRUE(data->isVisible());
  EXPECT_FALSE(numero->isVisible());
  Opcao(*pagina, "rgTipo", 1);
  EXPECT_FALSE(data->isVisible());
  EXPECT_TRUE(numero->isVisible());
  EXPECT_EQ(numero->maxLength(), 10);
  // Chosen without a click, as the arrow keys of the group choose.
  auto* porData = Controle<nimbral::GrupoOpcoes>(*pagina, "rgTipo")->Botao(0);
  // setChecked emits toggled but not clicked, so a page that listened only for clicks would keep
  // showing the reduction numbers.
  porData->setChecked(true);
  EXPECT_TRUE(data->isVisible());
  EXPECT_FALSE(numero->isVisible());
}

TEST_F(ReadingPageTest, TotalizationModeIsReadOnOpeningAndOnCapture) {
  // Set before the page is created, because opening it already makes the first reading. "1" is
  // shown as Truncamento and "0" as Arredondamento.
  sarvo.Answer("Sarvo_VerificaTruncamento", 1, {"1"});
  auto pagina = AbrePagina("TfrmAlterarFormaTotalizacao");
  auto* campo = Controle<QLineEdit>(*pagina, "edtTotalizacaoAtual");
  EXPECT_EQ(campo->text(), QStringLiteral("Truncamento"));
  EXPECT_FALSE(campo->isEnabled());

  sarvo.Answer("Sarvo_VerificaTruncamento", 1, {"0"});
  Clica(*pagina, "btnCapturar");
  EXPECT_EQ(campo->text(), QStringLiteral("Arredondamento"));

  // A return of 0 makes the wrapper ask Sarvo_RetornoImpressora, whose code and text form the
  // error line.
  sarvo.Answer("Sarvo_VerificaTruncamento", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-1", "Falha de comunicacao"});
  Clica(*pagina, "btnCapturar");
  EXPECT_EQ(campo->text(), QString()) << "a failed reading empties the field";
  // Three readings are logged: one from opening and one from each click.
  EXPECT_THAT(window.lines, ElementsAre("-> Lendo forma de totalização", kSucesso,
                                        "-> Lendo forma de totalização", kSucesso,
                                        "-> Lendo forma de totalização",
                                        "  <- Erro nº: -1 - Falha de comunicacao", kFalha));
}

TEST_F(ReadingPageTest, TotalizationModeIsSetWithoutReadingItAgain) {
  sarvo.Answer("Sarvo_VerificaTruncamento", 1, {"1"});
  auto pagina = AbrePagina("TfrmAlterarFormaTotalizacao");
  // Forgets the reading made on opening, so that one made after btnDefinir would show up in the
  // list.
  sarvo.calls.clear();
  window.lines.clear();
  Clica(*pagina, "btnDefinir");  // Arredondamento, chosen at start
  Opcao(*pagina, "rgOp", 1);
  // Scripted after the first click, so setting Arredondamento succeeds and only Truncamento is
  // refused.
  sarvo.Answer("Sarvo_ProgramaTruncamento", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"3003", "Fora de intervencao"});
  Clica(*pagina, "btnDefinir");
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_ProgramaArredondamento()",
                                       "Sarvo_ProgramaTruncamento()", "Sarvo_RetornoImpressora()"));
  EXPECT_THAT(window.lines, ElementsAre("-> Definindo forma de totalização", kSucesso,
                                        "-> Definindo forma de totalização",
                                        "  <- Erro nº: 3003 - Fora de intervencao", kFalha));
  // The field still shows what was read on opening, although Arredondamento was set successfully
  // in between.
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtTotalizacaoAtual")->text(),
            QStringLiteral("Truncamento"));
}

TEST_F(ReadingPageTest, DaylightSavingOnThenToggledOff) {
  // The flags "4" mean daylight saving is on; "1", used further down, means it is off. The button
  // offers the opposite of the state shown.
  sarvo.Answer("Sarvo_FlagsFiscaisStr", 1, {"4"});
  // The printer gives bare digits, which the page splits: 050324 becomes 05/03/24 and 140709
  // becomes 14:07:09.
  sarvo.Answer("Sarvo_DataHoraImpressora", 1, {"050324", "140709"});
  auto pagina = AbrePagina("TfrmProgramaHorarioVerao");
  auto* rotulo = Controle<QLabel>(*pagina, "lblHorarioVerao");
  auto* botao = Controle<QPushButton>(*pagina, "btnProgramaHorarioVerao");
  EXPECT_EQ(rotulo->text(), QStringLiteral("Ativado"));
  EXPECT_EQ(botao->text(), QStringLiteral("Desativar"));
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtData")->text(), QStringLiteral("05/03/24"));
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtHora")->text(), QStringLiteral("14:07:09"));

  sarvo.calls.clear();
  window.lines.clear();
  // The new answers must be in place before the click, since the page reads flags and clock again
  // within it.
  sarvo.Answer("Sarvo_FlagsFiscaisStr", 1, {"1"});
  sarvo.Answer("Sarvo_DataHoraImpressora", 1, {"050324", "130710"});
  botao->click();
  EXPECT_EQ(rotulo->text(), QStringLiteral("Desativado"));
  EXPECT_EQ(botao->text(), QStringLiteral("Ativar"));
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtHora")->text(), QStringLiteral("13:07:10"));
  // The same call without arguments serves to turn it on or off, so the new state is known only
  // from the flags read afterwards.
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_ProgramaHorarioVerao()", "Sarvo_FlagsFiscaisStr()",
                                       "Sarvo_DataHoraImpressora()"));
  // The two readings each log a line of their own, but the whole click ends with a single result
  // line.
  EXPECT_THAT(window.lines,
              ElementsAre("-> Programando Horário de Verão", kSucesso,
                          "-> Lendo Status de Horário de Verão", "  -> Status lido com sucesso!",
                          "-> Lendo Data/Hora", "  -> Data / Hora lidos com sucesso!", kSucesso));
}

TEST_F(ReadingPageTest, DaylightSavingFailedFlagStillReadsTheClock) {
  sarvo.Answer("Sarvo_FlagsFiscaisStr", -6);
  sarvo.Answer("Sarvo_DataHoraImpressora", 1, {"050324", "140709"});
  auto pagina = AbrePagina("TfrmProgramaHorarioVerao");
  EXPECT_EQ(Controle<QLabel>(*pagina, "lblHorarioVerao")->text(), QString());
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtData")->text(), QStringLiteral("05/03/24"));
  // The clock was read, but one failed part is enough to end the opening as a failure.
  EXPECT_THAT(window.lines,
              ElementsAre("-> Lendo Status de Horário de Verão",
                          "  <- Erro Nº: -6 - Impressora desligada ou cabo de comunicação "
                          "desconectado",
                          "  -> Falha ao ler Status de Horário de Verão!", "-> Lendo Data/Hora",
                          "  -> Data / Hora lidos com sucesso!", kFalha));
}

TEST_F(ReadingPageTest, DaylightSavingFailedToggleReadsNothingAgain) {
  sarvo.Answer("Sarvo_FlagsFiscaisStr", 1, {"4"});
  auto pagina = AbrePagina("TfrmProgramaHorarioVerao");
  sarvo.calls.clear();
  window.lines.clear();
  // With the toggle refused, the page skips both readings and keeps the state it showed before,
  // checked at the end.
  sarvo.Answer("Sarvo_ProgramaHorarioVerao", -5);
  Clica(*pagina, "btnProgramaHorarioVerao");
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_ProgramaHorarioVerao()"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Programando Horário de Verão",
                          "  <- Erro Nº: -5 - Erro ao abrir a porta de comunicação", kFalha));
  EXPECT_EQ(Controle<QLabel>(*pagina, "lblHorarioVerao")->text(), QStringLiteral("Ativado"));
}

}  // namespace
