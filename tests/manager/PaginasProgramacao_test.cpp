// The programming pages on the scripted library: the header captured and recorded byte for byte,
// the header lines' key filter, the owner and partner-sealing data (required fields, the CNPJ
// check, the password kept out of every log), the clock, the detail-memory print modes, the
// equipment page's tabs and the approved-states address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/programacao/UProgEquip.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::Clica;
using manager_testing::Controle;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using manager_testing::kFalha;
using manager_testing::kSucesso;

// Drives the programming pages against a library whose answers the test scripts, and compares what
// went out with exact text. Answers are scripted first, because opening a page can already
// capture; then a test edits fields, presses a button and reads the results. Those land in state
// inherited from the base: sarvo.calls keeps the library calls in order, window keeps log lines,
// boxes and questions, and host gives access to the files of the run. Abre readies a page for
// focus, Tecla and Digita type into a field, and Comandos and LogDeChamadas read back what was
// sent and what was logged.
class PaginasProgramacaoTest : public manager_testing::PaginaRoteirizadaTest {
 protected:
  // Qt gives keyboard focus only to widgets of the active window, and the activation arrives as an
  // event. Without processEvents a later hasFocus() could still be false and the checks made on
  // leaving a field might not run. The caller owns the page.
  std::unique_ptr<nimbral::PageWidget> Abre(const char* classe) {
    std::unique_ptr<nimbral::PageWidget> pagina = manager_testing::AbrePagina(classe);
    pagina->activateWindow();  // focus moves between its fields from here on
    QApplication::processEvents();
    return pagina;
  }

  static QLineEdit* Campo(QWidget& pagina, const char* nome) {
    return Controle<QLineEdit>(pagina, nome);
  }
  // sendEvent delivers the key straight to the given widget and returns once it is handled, so
  // focus plays no part and the event can live on the stack. Backspace works by its key code
  // alone; a character needs texto too, since a line edit inserts the event's text.
  static void Tecla(QWidget* alvo, int tecla, const QString& texto = {}) {
    QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &aperta);
  }
  // The character's own code stands in for the key code. For digits the two are equal; for a
  // lower-case letter they differ ('y' is 0x79, Qt::Key_Y is 0x59), so the text is the part that
  // counts.
  static void Digita(QWidget* alvo, const QString& texto) {
    for (QChar c : texto) Tecla(alvo, c.unicode(), QString(c));
  }

  // Returns the calls that carry one command, in the order sent. rfind from position 0 is a
  // starts-with test, and the prefix includes the closing quote, so a longer command name that
  // begins the same way does not match.
  std::vector<std::string> Comandos(const std::string& nome) const {
    std::vector<std::string> enviados;
    const std::string prefixo = "Sarvo_ExecutaComando(\"" + nome + "\"";
    for (const std::string& chamada : sarvo.calls)
      if (chamada.rfind(prefixo, 0) == 0) enviados.push_back(chamada);
    return enviados;
  }

  // The date in the name is the run's fixed day, 5 March 2024, the same one the clock page falls
  // back on below. Moving that day means changing this name as well.
  std::string LogDeChamadas() { return host.Read("cwd/logDLL-20240305.txt"); }
};

// A header of four CR LF lines, the first expanded, the second with bold.
const std::string kCliche =
    "\x1B! MERCADO\x1B!\x01\r\nRua \x1B"
    "E1A\x1B"
    "E0, 1\r\nCENTRO\r\nFone 1";

// The codes must survive a trip through edits that do not show them. ESC ! with a blank (0x20)
// opens expanded print and becomes the lblExpLinha1 mark, ESC ! 0x01 closes it, and ESC E1 and ESC
// E0 become <n> and </n>. Recording turns mark and tags back into the same bytes.
TEST_F(PaginasProgramacaoTest, AHeaderOfCrLfLinesIsCapturedIntoFourEditsAndRecordedAsItCame) {
  sarvo.Answer("Sarvo_ClicheProprietario", 1, {kCliche});
  sarvo.Answer("Sarvo_NumeroLoja", 1, {"0012"});
  sarvo.Answer("Sarvo_NumeroCaixa", 1, {"0003"});
  auto pagina = Abre("TfrmProgramaCabecalho");
  EXPECT_THAT(window.lines, ElementsAre("-> Obtendo Dados do Cabeçalho", kSucesso));
  EXPECT_EQ(Campo(*pagina, "edtLinha1")->text(), QStringLiteral("MERCADO"));
  EXPECT_TRUE(Controle<QLabel>(*pagina, "lblExpLinha1")->isEnabled());
  EXPECT_EQ(Controle<QLabel>(*pagina, "lblLinha1")->text(), QStringLiteral("7"));
  EXPECT_EQ(Campo(*pagina, "edtLinha2")->text(), QStringLiteral("Rua <n>A</n>, 1"));
  EXPECT_FALSE(Controle<QLabel>(*pagina, "lblExpLinha2")->isEnabled());
  // The count leaves the tags out: what prints is "Rua A, 1", 8 characters, although the edit
  // holds 15.
  EXPECT_EQ(Controle<QLabel>(*pagina, "lblLinha2")->text(), QStringLiteral("8"));
  EXPECT_EQ(Campo(*pagina, "edtLinha3")->text(), QStringLiteral("CENTRO"));
  EXPECT_EQ(Campo(*pagina, "edtLinha4")->text(), QStringLiteral("Fone 1"));
  EXPECT_EQ(Campo(*pagina, "edtNumLoja")->text(), QStringLiteral("0012"));

  window.lines.clear();
  Clica(*pagina, "btnGravar");
  EXPECT_THAT(window.questions,
              ElementsAre("Confirmação!: Você tem certeza que deseja realizar o cadastro do "
                          "Cabeçalho do ECF?"));
  // Line breaks are the one thing that changes on the way back: CR LF goes out as a bare LF. Each
  // turn swaps one pair and the loop ends when find returns npos, so the four lines leave with
  // three LF between them.
  std::string cliche = kCliche;
  for (std::size_t p; (p = cliche.find("\r\n")) != std::string::npos;) cliche.replace(p, 2, "\n");
  EXPECT_THAT(Comandos("DefineDadosCabecalho"),
              ElementsAre("Sarvo_ExecutaComando(\"DefineDadosCabecalho\",\"Loja=0012 ECF=0003 "
                          "TextoCabecalho=\"" +
                          cliche + "\"\")"));
  EXPECT_THAT(window.lines, ElementsAre("-> Programando Cabeçalho ... ", kSucesso));
}

// The header text is read successfully and the store number then fails, so the page must hold back
// what it has read until the whole capture has succeeded. Filling the edits as the answers arrive
// would put "Outra" over the text typed here.
TEST_F(PaginasProgramacaoTest, AFailedHeaderCaptureChangesNothingOnThePage) {
  auto pagina = Abre("TfrmProgramaCabecalho");
  Campo(*pagina, "edtLinha1")->setText(QStringLiteral("Minha loja"));
  sarvo.Answer("Sarvo_ClicheProprietario", 1, {"Outra\n"});
  sarvo.Answer("Sarvo_NumeroLoja", 0);
  window.lines.clear();
  Clica(*pagina, "btnCapturar");
  EXPECT_EQ(window.lines.front(), "-> Obtendo Dados do Cabeçalho");
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_EQ(Campo(*pagina, "edtLinha1")->text(), QStringLiteral("Minha loja"));
}

TEST_F(PaginasProgramacaoTest,
       AFullHeaderLineTakesBackspaceButNoCharacterAndFormatsTheCurrentLine) {
  sarvo.Answer("Sarvo_ClicheProprietario", 1, {"A"});
  auto pagina = Abre("TfrmProgramaCabecalho");
  QLineEdit* linha = Campo(*pagina, "edtLinha2");
  linha->setFocus();
  // setText does not pass through the key filter, so it can fill the line to its limit of 48 at
  // once. The keys that follow do meet the filter: "y" is refused and Backspace still gets
  // through, leaving 47.
  linha->setText(QString(48, 'x'));
  Digita(linha, QStringLiteral("y"));
  EXPECT_EQ(linha->text().size(), 48);
  Tecla(linha, Qt::Key_Backspace);
  EXPECT_EQ(linha->text().size(), 47);

  linha->setText(QStringLiteral("0123456789"));
  Clica(*pagina, "btnCentralizar");
  EXPECT_EQ(linha->text(), QString(20, ' ') + QStringLiteral("0123456789"));
  linha->setText(QString(20, 'z'));
  Clica(*pagina, "btnExpandido");  // cut to 18 and expanded
  EXPECT_EQ(linha->text(), QString(18, 'z'));
  EXPECT_TRUE(Controle<QLabel>(*pagina, "lblExpLinha2")->isEnabled());
  // Expanded print lowers the limit from 48 to 18, and the key filter has to follow: at 18
  // characters a further "y" is refused.
  Digita(linha, QStringLiteral("y"));
  EXPECT_EQ(linha->text(), QString(18, 'z'));
  Campo(*pagina, "edtLinha3")->setText(QStringLiteral("C"));

  sarvo.calls.clear();
  // The match ends with the quote right after "C", which proves that the empty fourth line leaves
  // no trailing LF.
  Clica(*pagina, "btnGravar");
  // Line 1 as captured, line 2 between the expanded codes, line 4 empty and left out.
  EXPECT_THAT(Comandos("DefineDadosCabecalho"),
              ElementsAre(HasSubstr("TextoCabecalho=\"A\n\x1B! " + std::string(18, 'z') +
                                    "\x1B!\x01\nC\"")));
}

TEST_F(PaginasProgramacaoTest, OwnerDataNeedTheirFieldsAValidCnpjAndNeverShowThePassword) {
  // An empty CNPJ and IE stand for a printer with no owner yet; the CNPJ edit is then open for
  // typing.
  sarvo.Always("Sarvo_CGC_IE", 1, {"", ""});
  sarvo.Always("Sarvo_InscricaoMunicipalMFD", 1, {""});
  sarvo.Always("Sarvo_NumeroSerie", 1, {"SV0001"});
  auto pagina = Abre("TfrmProgramaProprietario");
  EXPECT_THAT(window.lines, ElementsAre("-> Obtendo dados do proprietário ...", kSucesso));
  EXPECT_TRUE(Campo(*pagina, "edtCNPJ")->isEnabled());
  EXPECT_FALSE(Campo(*pagina, "edtNumSerie")->text().isEmpty());
  EXPECT_EQ(Campo(*pagina, "edtSenha")->echoMode(), QLineEdit::Password);

  QLineEdit* cnpj = Campo(*pagina, "edtCNPJ");
  cnpj->setFocus();
  // The letter in the middle is dropped and the 14 digits left over get their punctuation as they
  // are typed.
  Digita(cnpj, QStringLiteral("1122a2333000181"));
  EXPECT_EQ(cnpj->text(), QStringLiteral("11.222.333/0001-81"));

  // The CNPJ is filled in by now but IE and password are not, so the warning comes and the
  // confirmation is never asked.
  window.lines.clear();
  Clica(*pagina, "btnSalvar");
  EXPECT_THAT(window.warnings, ElementsAre("Atenção!: Os campos CNPJ, Inscrição Estadual e Senha "
                                           "são obrigatórios, por favor os preencha antes de "
                                           "continuar."));
  EXPECT_THAT(window.questions, IsEmpty());

  // The municipal registration stays empty on purpose: it is not required, shows as a blank in the
  // question and is left out of the command.
  Campo(*pagina, "edtIE")->setText(QStringLiteral("ISENTO"));
  Campo(*pagina, "edtSenha")->setText(QStringLiteral("S3nha"));
  Clica(*pagina, "btnSalvar");
  ASSERT_EQ(window.questions.size(), 1u);
  EXPECT_THAT(window.questions[0], HasSubstr("CNPJ: 11.222.333/0001-81\nInscrição Estadual: "
                                             "ISENTO\nInscrição Municipal: \n\nVocê deseja"));
  // The library must get the real password, so it stands in clear in this call; the log lines, the
  // question and the call log are checked for its absence below.
  EXPECT_THAT(Comandos("DefineProprietario"),
              ElementsAre("Sarvo_ExecutaComando(\"DefineProprietario\",\"CNPJ=\"11.222.333/"
                          "0001-81\" InscricaoEstadual=\"ISENTO\" Senha=S3nha\")"));
  EXPECT_THAT(window.lines, ElementsAre("-> Programando proprietário ...", kSucesso));
  for (const std::string& texto : window.lines) EXPECT_THAT(texto, Not(HasSubstr("S3nha")));
  EXPECT_THAT(window.questions[0], Not(HasSubstr("S3nha")));
  // Finding "Senha=****" shows that the call was logged at all; without it the second condition
  // would also hold for an empty log.
  EXPECT_THAT(LogDeChamadas(), AllOf(HasSubstr("Senha=****"), Not(HasSubstr("S3nha"))));
}

// Left with an invalid CNPJ, the field says so and takes the focus back, on both pages that have it
// (the partner-sealing page once let the focus go on).
TEST_F(PaginasProgramacaoTest, AnInvalidCnpjTakesTheFocusBackAfterItsBox) {
  sarvo.Always("Sarvo_CGC_IE", 1, {"", ""});
  for (const char* classe : {"TfrmProgramarQVs", "TfrmProgramaProprietario"}) {
    SCOPED_TRACE(classe);
    // window serves both passes, so the first page's warning has to go before the second page is
    // checked for exactly one.
    window.warnings.clear();
    auto pagina = Abre(classe);
    QLineEdit* cnpj = Campo(*pagina, "edtCNPJ");
    // Real mouse and key events are used here because the check hangs on focus leaving the field
    // by Tab. The single expected warning also shows that handing the focus back does not raise
    // the box again.
    QTest::mouseClick(cnpj, Qt::LeftButton);
    ASSERT_TRUE(cnpj->hasFocus());
    QTest::keyClicks(cnpj, "11111111111111");
    QTest::keyClick(cnpj, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_THAT(window.warnings,
                ElementsAre("Atenção!: CNPJ Inválido. Por favor, entre com um CNPJ válido"));
    EXPECT_TRUE(cnpj->hasFocus());
    EXPECT_FALSE(Controle<QLabel>(*pagina, "lblCNPJInvalido")->isHidden());
  }
}

// Covers the two ways past the typing filter: leaving the field empty, which counts as invalid,
// and setting the text from code.
TEST_F(PaginasProgramacaoTest, AnInvalidOrEmptyCnpjNeverReachesThePrinter) {
  sarvo.Always("Sarvo_CGC_IE", 1, {"", ""});
  auto pagina = Abre("TfrmProgramaProprietario");
  QLineEdit* cnpj = Campo(*pagina, "edtCNPJ");
  cnpj->setFocus();
  Campo(*pagina, "edtIE")->setFocus();  // leaving the empty field
  EXPECT_THAT(window.warnings,
              ElementsAre("Atenção!: CNPJ Inválido. Por favor, entre com um CNPJ válido"));
  EXPECT_FALSE(Controle<QLabel>(*pagina, "lblCNPJInvalido")->isHidden());

  // The check digits of 112223330001 are 8 and 1: the second weighted sum is 120, 120 mod 11 is
  // 10, and 11 - 10 = 1. Ending in 80, the number is wrong by its last digit alone. The other
  // required fields are filled so that the CNPJ is what stops the save.
  cnpj->setText(QStringLiteral("11222333000180"));
  Campo(*pagina, "edtIE")->setText(QStringLiteral("1"));
  Campo(*pagina, "edtSenha")->setText(QStringLiteral("2"));
  window.lines.clear();
  Clica(*pagina, "btnSalvar");
  EXPECT_THAT(Comandos("DefineProprietario"), IsEmpty());
  EXPECT_EQ(window.lines.front(), "-> Programando proprietário ...");
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_FALSE(Controle<QLabel>(*pagina, "lblCNPJInvalido")->isHidden());
}

TEST_F(PaginasProgramacaoTest, PartnerSealingSendsTheBuildersOrderAndWritesNoCallRecord) {
  sarvo.Always("Sarvo_CGC_IE", 1, {"", ""});
  // The blanks around the serial number must be trimmed, as it goes between quotes into the
  // command.
  sarvo.Always("Sarvo_NumeroSerieMemoriaMFD", 1, {" MFD0001 "});
  auto pagina = Abre("TfrmProgramarQVs");
  EXPECT_THAT(window.lines, ElementsAre("-> Obtendo dados do proprietário ...", kSucesso,
                                        "-> Lendo número de série da MFD ...", kSucesso));
  EXPECT_EQ(Campo(*pagina, "edtNumSerieMFD")->text(), QStringLiteral("MFD0001"));
  Campo(*pagina, "edtCNPJ")->setText(QStringLiteral("11222333000181"));
  Campo(*pagina, "edtIE")->setText(QStringLiteral("IE1"));
  Campo(*pagina, "edtIM")->setText(QStringLiteral("IM1"));
  Campo(*pagina, "edtSenha")->setText(QStringLiteral("777"));
  window.lines.clear();
  Clica(*pagina, "btnSalvarQV");
  ASSERT_EQ(window.questions.size(), 1u);
  EXPECT_THAT(window.questions[0], HasSubstr("Nº da série MFD: MFD0001\nCNPJ: 11.222.333/0001-81"));
  EXPECT_THAT(window.questions[0], Not(HasSubstr("777")));
  // The parameters are compared as one string, so their order and quoting count: the password
  // comes last and unquoted. Unlike the owner command, which is logged with a masked password,
  // this one must not appear in the call log at all.
  EXPECT_THAT(Comandos("IniciaFitaDetalhe"),
              ElementsAre("Sarvo_ExecutaComando(\"IniciaFitaDetalhe\",\"NumSerie=\"MFD0001\" "
                          "CNPJ=\"11.222.333/0001-81\" InscricaoEstadual=\"IE1\" "
                          "InscricaoMunicipal=\"IM1\" Senha=777\")"));
  EXPECT_THAT(window.lines, ElementsAre("-> Programando proprietário ...", kSucesso));
  EXPECT_THAT(LogDeChamadas(), Not(HasSubstr("IniciaFitaDetalhe")));
}

TEST_F(PaginasProgramacaoTest, AFailedClockReadingLeavesThePickersAndTheQuestionFollowsTheFrame) {
  sarvo.Always("Sarvo_FlagsFiscaisStr", 1, {"4"});  // daylight saving on
  sarvo.Answer("Sarvo_DataHoraImpressora", 0);
  auto pagina = Abre("TfrmProgramaDataHora");
  auto* data = Controle<nimbral::CampoData>(*pagina, "dtpData");
  auto* hora = Controle<QTimeEdit>(*pagina, "dtpHora");
  EXPECT_EQ(data->date(), QDate(2024, 3, 5));  // the computer's, untouched by the failure
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_EQ(Controle<QLabel>(*pagina, "lblHorarioVerao")->text(),
            QStringLiteral("Em de Horário de Verão"));
  EXPECT_EQ(Controle<QPushButton>(*pagina, "btnHorarioVerao")->text(),
            QStringLiteral("Desativar Horário de Verão"));

  // The answer is day, month, year and then hour, minute, second, two digits each: "311224" is 31
  // December 2024.
  sarvo.Answer("Sarvo_DataHoraImpressora", 1, {"311224", "235958"});
  Clica(*pagina, "btnCapturar");
  EXPECT_EQ(data->date(), QDate(2024, 12, 31));
  EXPECT_EQ(hora->time(), QTime(23, 59, 58));

  // Answering no still records the question, which is what is wanted here: with daylight saving
  // on, switching it off sets the clock back one hour. The answer returns to yes so that the next
  // command goes out.
  window.answer = false;
  Clica(*pagina, "btnHorarioVerao");
  EXPECT_THAT(window.questions.back(), HasSubstr("atrasará o relógio do ECF em uma hora"));
  window.answer = true;
  Clica(*pagina, "btnProgramaRelogio");
  EXPECT_THAT(Comandos("ProgramaRelogio"),
              ElementsAre("Sarvo_ExecutaComando(\"ProgramaRelogio\",\" Data=#31/12/24# "
                          "Hora=#23:59:58#\")"));
  EXPECT_EQ(window.lines.back(), kSucesso);
}

TEST_F(PaginasProgramacaoTest, TheDetailMemoryPrintSendsTheRangeOfItsMode) {
  auto pagina = Abre("TfrmImprimeMFD");
  auto* inicial = Campo(*pagina, "edtInicial");
  EXPECT_FALSE(inicial->isEnabled());
  Clica(*pagina, "btnImprimir");
  // The modes are picked by position among the page's radio buttons, 1 by date and 2 by COO, so a
  // change in their creation order changes what this test selects.
  auto botao = [&](int i) { return pagina->findChildren<QRadioButton*>()[i]; };
  botao(2)->click();  // Por COO
  EXPECT_TRUE(inicial->isEnabled());
  inicial->setText(QStringLiteral("10"));
  Campo(*pagina, "edtFinal")->setText(QStringLiteral("20"));
  Clica(*pagina, "btnImprimir");
  botao(1)->click();  // Por Data
  EXPECT_TRUE(inicial->isHidden());
  // The final date is left alone and goes out as 05/03/24, the run's fixed day.
  Controle<nimbral::CampoData>(*pagina, "dtpInicial")->setDate(QDate(2024, 3, 1));
  Clica(*pagina, "btnImprimir");
  // The three prints are checked together in the order sent. Without a chosen range the command
  // carries just COOInicial=0.
  EXPECT_THAT(Comandos("EmiteLeituraFitaDetalhe"),
              ElementsAre(HasSubstr("\"COOInicial=0\""),
                          HasSubstr("\"Destino=\"i\" COOInicial=10 COOFinal=20\""),
                          HasSubstr("\"Destino=\"i\" DataInicial=#01/03/24# "
                                    "DataFinal=#05/03/24#\"")));
  EXPECT_EQ(window.lines.back(), kSucesso);
}

TEST_F(PaginasProgramacaoTest, TheEquipmentPageOpensOnPaymentsAndCapturesEachTabInView) {
  auto pagina = Abre("TfrmProgramarEquipamento");
  auto* abas = Controle<nimbral::AbasProgEquip>(*pagina, "ContainerProgEquip");
  std::vector<std::string> titulos;
  for (int i = 0; i < abas->count(); ++i) titulos.push_back(abas->tabText(i).toStdString());
  EXPECT_THAT(titulos, ElementsAre("Dados do Proprietário", "Cabeçalho", "Relógio", "Alíquotas",
                                   "Formas de Pagamento", "Totalizadores Não Fiscais",
                                   "Relatórios Gerenciais"));
  EXPECT_EQ(abas->tabText(abas->currentIndex()), QStringLiteral("Formas de Pagamento"));
  EXPECT_EQ(QApplication::focusWidget(), abas->findChild<QPushButton*>(QStringLiteral("Aba4")));
  EXPECT_THAT(window.lines.front(), "-> Lendo Formas de Pagamento");

  // Indexed by tab position, so it must keep the order of the titles above.
  const std::vector<std::string> capturas = {
      "-> Obtendo dados do proprietário ...",   "-> Obtendo Dados do Cabeçalho",
      "-> Lendo data e hora da Impressora ...", "-> Obtendo Alíquotas Programáveis ...",
      "-> Lendo Formas de Pagamento",           "-> Obtendo Totalizadores Não Fiscais",
      "-> Lendo relatórios gerenciais"};
  // Payments, tab 4, comes last because the page opened on it: coming back must capture again. The
  // lines are cleared each time and checked for being non-empty, since front() on an empty vector
  // is undefined.
  for (int i : {0, 6, 3, 4}) {
    window.lines.clear();
    abas->findChild<QPushButton*>(QStringLiteral("Aba%1").arg(i))->click();
    ASSERT_FALSE(window.lines.empty()) << i;
    EXPECT_EQ(window.lines.front(), capturas[i]);
  }
}

// Records the address the desktop was asked to open.
class Navegador : public QObject {
  Q_OBJECT

 public slots:
  // QDesktopServices calls this by its name as a string, through the meta-object, which is why the
  // class needs Q_OBJECT and the .moc include at the end. Renaming it compiles but breaks the
  // call.
  void Abre(const QUrl& url) { enderecos.push_back(url.toString().toStdString()); }

 public:
  std::vector<std::string> enderecos;
};

TEST_F(PaginasProgramacaoTest, ApprovalDocsOpenThePortalOfTheSettingsOrSayThereIsNone) {
  Navegador navegador;
  QDesktopServices::setUrlHandler("https", &navegador, "Abre");
  sarvo.Always("Sarvo_CGC_IE", 1, {"", ""});
  auto pagina = Abre("TfrmProgramaProprietario");
  Clica(*pagina, "btnObterDocs");
  EXPECT_THAT(navegador.enderecos, IsEmpty());
  ASSERT_EQ(window.informations.size(), 1u);
  EXPECT_THAT(window.informations[0], HasSubstr("HostPortal"));

  // The same open page is used again, so the address has to be read at the click and not when the
  // page opens. The setting gives the host; scheme, path and query come from the program.
  host.WriteIni("[Nimbral]\r\nHostPortal=portal.example\r\n");
  Clica(*pagina, "btnObterDocs");
  EXPECT_THAT(navegador.enderecos,
              ElementsAre("https://portal.example/portalsarvo/Site/EstadosHomologados/"
                          "EstadosHomologados_mapa.aspx?Divisao=1&maincat=0"));
  // Handlers are registered for the whole process, and navegador is a local that ends with this
  // test.
  QDesktopServices::unsetUrlHandler("https");
}

}  // namespace

#include "PaginasProgramacao_test.moc"
