// The document, report and cheque pages on the scripted library: what each control makes them
// call and write; the complete receipt's steps; the detail-tape download's state across pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/main/Paginas.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "manager/pages/kit/CampoCpfCnpj.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::Clica;
using manager_testing::Controle;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using manager_testing::kFalha;
using manager_testing::kSucesso;

// Fixture for pages driven against the scripted library. A test opens a page with Abre, fills its
// controls with Poe or Digita, clicks, then compares the calls recorded in sarvo and the lines,
// errors, questions and informations recorded in window. Scripted answers have to be queued before
// the click that uses them.
class DocumentPageTest : public manager_testing::PaginaRoteirizadaTest {
 protected:
  // Creates the page registered under a class name and hands it to the caller. It is shown and
  // activated, and pending events are processed, before its own Abre runs, so that the focus a
  // page sets on opening can take effect. A missing page is reported with EXPECT because the
  // ASSERT macros cannot be used in a function that returns a value.
  std::unique_ptr<nimbral::PageWidget> Abre(const char* classe) {
    nimbral::FabricaPagina fabrica = nimbral::ProcuraPagina(classe);
    EXPECT_TRUE(fabrica) << classe;
    std::unique_ptr<nimbral::PageWidget> pagina(fabrica());
    pagina->show();
    pagina->activateWindow();
    QApplication::processEvents();
    pagina->Abre();
    return pagina;
  }

  // Sets a control by its name: a line edit or memo's text, a combo box's item, a radio group's
  // index.
  void Poe(nimbral::PageWidget& pagina, const std::string& nome, const QString& valor) {
    QWidget* controle = Controle<QWidget>(pagina, nome);
    if (auto* campo = qobject_cast<QLineEdit*>(controle)) {
      campo->setText(valor);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) {
      memo->setPlainText(valor);
    } else if (auto* lista = qobject_cast<QComboBox*>(controle)) {
      lista->setCurrentText(valor);
    } else if (auto* grupo = qobject_cast<nimbral::GrupoOpcoes*>(controle)) {
      // Clicks the button instead of checking it, so the page reacts as it does to the user. The
      // text is the button's index, and text that is no number becomes 0, the first button.
      grupo->Botao(valor.toInt())->click();
    } else {
      // Records a failure without ending the test, so a wrong name in a table row still shows the
      // later mismatches.
      ADD_FAILURE() << nome << " is no control this test can set";
    }
  }

  // Types text at the end of a field, key by key, as the user would.
  void Digita(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    // Moves the cursor to the end without selecting, so typing adds to the text and does not
    // replace it.
    campo->end(false);
    for (QChar c : texto) {
      // Only the event's text matters here, hence key code 0. sendEvent delivers at once and does
      // not take ownership, so an event on the stack is enough.
      QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(campo, &tecla);
    }
  }

  // The date in the log's name is the test clock's day, 5 March 2024.
  std::string LogDeChamadas() { return host.Read("cwd/logDLL-20240305.txt"); }
};

// One row of the table below: the page to open, the controls to set, the button to click, and the
// single library call and first window line expected. The call is written as the library gets it,
// with Latin-1 bytes and CRLF line ends.
struct Documento {
  const char* caso;
  const char* pagina;
  std::map<std::string, QString> controles;
  const char* botao;
  std::string chamada;
  std::string linhaInicial;
};

class DocumentPages : public DocumentPageTest, public testing::WithParamInterface<Documento> {};

TEST_P(DocumentPages, CallTheirWrapperWithTheControlsAndReport) {
  const Documento& caso = GetParam();
  auto pagina = Abre(caso.pagina);
  // The map yields its controls in the order of their names, not as the row lists them, so a row
  // cannot rely on one control being set before another.
  for (const auto& [nome, valor] : caso.controles) Poe(*pagina, nome, valor);
  Clica(*pagina, caso.botao);
  // ElementsAre also fails on an extra call, so a successful action must not ask the printer for
  // an error.
  EXPECT_THAT(sarvo.calls, ElementsAre(caso.chamada));
  EXPECT_THAT(window.lines, ElementsAre(caso.linhaInicial, kSucesso));
  // Searches for the function's name alone, the part before the parenthesis, as in
  // "Sarvo_AcionaGuilhotinaMFD" for "Sarvo_AcionaGuilhotinaMFD(4)".
  EXPECT_THAT(LogDeChamadas(), testing::HasSubstr(caso.chamada.substr(0, caso.chamada.find('('))))
      << "the call is in the call log";
}

// The rows also fix conversions and defaults. A line feed in a memo reaches the library as CRLF,
// and "João" as Jo, byte E3, o. With no cut type chosen the cutter gets 4, and index 1 gives 0. An
// authentication without line feeds chosen sends an empty string, and so does a reversal without
// CPF/CNPJ. The last argument names each test after its caso, which must therefore be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentPages,
    testing::Values(Documento{"ManagerialOpen",
                              "TfrmRelatorioGerencial",
                              {{"edtRelatorioGerencial", "3"}},
                              "btnAbrir",
                              "Sarvo_AbreRelatorioGerencialMFD(\"3\")",
                              "-> Abrindo relatório gerencial"},
                    Documento{"ManagerialPrint",
                              "TfrmRelatorioGerencial",
                              {{"mmTextoRelatorio", "Caixa\nFechado"}},
                              "btnImprimir",
                              "Sarvo_RelatorioGerencial(\"Caixa\r\nFechado\")",
                              "-> Imprimindo relatório gerencial"},
                    Documento{"ManagerialClose",
                              "TfrmRelatorioGerencial",
                              {},
                              "btnFechar",
                              "Sarvo_FechaRelatorioGerencial()",
                              "-> Fechando relatório gerencial"},
                    Documento{"PartialCut",
                              "TfrmCortarPapel",
                              {},
                              "btnCortar",
                              "Sarvo_AcionaGuilhotinaMFD(4)",
                              "-> Acionando Guilhotina"},
                    Documento{"TotalCut",
                              "TfrmCortarPapel",
                              {{"rgTipoCorte", "1"}},
                              "btnCortar",
                              "Sarvo_AcionaGuilhotinaMFD(0)",
                              "-> Acionando Guilhotina"},
                    Documento{"AuthenticationAfterLineFeeds",
                              "TfrmAutenticaDocumento",
                              {{"cbNumSaltoLinhas", "05"}, {"edtTextoAutenticacao", "Pago"}},
                              "btnAutenticar",
                              "Sarvo_AutenticacaoMFD(\"05\",\"Pago\")",
                              "-> Autenticando Documento"},
                    Documento{"AuthenticationWithoutAChoice",
                              "TfrmAutenticaDocumento",
                              {{"edtTextoAutenticacao", "Pago"}},
                              "btnAutenticar",
                              "Sarvo_AutenticacaoMFD(\"\",\"Pago\")",
                              "-> Autenticando Documento"},
                    Documento{"ReversalWithoutCpfCnpj",
                              "TfrmEstornoVinculado",
                              {{"edtNome", "João"}, {"edtEnd", "Rua B"}},
                              "btnOk",
                              "Sarvo_EstornoNaoFiscalVinculadoMFD(\"\",\"Jo\xE3o\",\"Rua B\")",
                              "-> Estornando cupom não fiscal vinculado"},
                    Documento{"FreeTextInTheLinkedReceipt",
                              "TfrmTextoLivre",
                              {{"mmTextoLivre", "Linha Livre\nSegunda"}},
                              "btnImprimir",
                              "Sarvo_UsaComprovanteNaoFiscalVinculado(\"Linha Livre\r\nSegunda\")",
                              "-> Imprimindo comprovante não fiscal vinculado"}),
    [](const testing::TestParamInfo<Documento>& info) { return std::string(info.param.caso); });

TEST_F(DocumentPageTest, AuthenticationTextIsLimitedWhileTypingTo50LessTheLineFeeds) {
  auto pagina = Abre("TfrmAutenticaDocumento");
  auto* texto = Controle<QLineEdit>(*pagina, "edtTextoAutenticacao");
  // With 30 line feeds there is room for 50 - 30 = 20 characters, so the last 5 of the 25 typed
  // are refused.
  Poe(*pagina, "cbNumSaltoLinhas", "30");
  Digita(texto, QString(25, 'a'));
  EXPECT_EQ(texto->text(), QString(20, 'a'));

  // Text set by the program is not held to the limit of 20.
  texto->setText(QString(40, 'b'));  // a longer text already there stays
  // The new key is refused and the 40 characters are kept; QLineEdit's own maximum length would
  // have cut them to 20.
  Digita(texto, QStringLiteral("c"));
  EXPECT_EQ(texto->text(), QString(40, 'b'));

  Poe(*pagina, "cbNumSaltoLinhas", "50");
  texto->clear();
  Digita(texto, QStringLiteral("abc"));
  EXPECT_EQ(texto->text(), QString()) << "50 line feeds leave no room for text";
}

TEST_F(DocumentPageTest, ReversalRefusesATenDigitCpfCnpjAndAcceptsNone) {
  auto pagina = Abre("TfrmEstornoVinculado");
  auto* campo = Controle<nimbral::CampoCpfCnpj>(*pagina, "edtCGC");
  EXPECT_TRUE(campo->hasFocus());
  // Ten digits fit neither a CPF, which has 11, nor a CNPJ, which has 14.
  campo->setText(QStringLiteral("1234567890"));
  EXPECT_FALSE(campo->Valida());
  campo->clear();
  EXPECT_TRUE(campo->Valida());
  // One message for two validations: the empty field passes without a word, since the document is
  // optional here.
  EXPECT_THAT(window.informations, ElementsAre("CPF / CNPJ Invalido!"));
}

TEST_F(DocumentPageTest, CompleteReceiptOfThreeItems) {
  auto pagina = Abre("TfrmAllCupom");
  Poe(*pagina, "edtNumItem", "3");
  Clica(*pagina, "btnIniciar");
  // The same fixed item is sold each time; the quantity on the page sets only how many times the
  // call is repeated.
  const std::string venda =
      "Sarvo_VendeItem(\"001\",\"Impressora KYT\",\"01\",\"I\",\"2\",2,\"0,05\",\"\",\"\")";
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_AbreCupom(\"\")", venda, venda, venda,
                                       "Sarvo_FechaCupomResumido(\"-2\",\"OBRIGADO\")"));
  // The page's log names the item once although it was sold three times. The fixed clock does not
  // advance, so start and end are equal and the duration is 0.
  EXPECT_EQ(Controle<QPlainTextEdit>(*pagina, "mmLogOperacoes")->toPlainText(),
            QStringLiteral("Início Venda: 14:07:09\nAbrindo Cupom Fiscal...\n"
                           "Vendendo Itens Solicitados\n"
                           "VendeItem('001','Impressora KYT','01','I','2','2','0,05','','')\n"
                           "Fechamento do Cupom....\nFim: 14:07:09\nDuração: 0 segundo(s)"));
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando emissão completa de cupom", kSucesso));
  EXPECT_THAT(window.errors, IsEmpty());
}

TEST_F(DocumentPageTest, CompleteReceiptClosesTheCouponAfterAFailedSale) {
  // Answers to the same function are used in the order they are queued: the first sale succeeds
  // and the second fails.
  sarvo.Answer("Sarvo_VendeItem", 1);
  sarvo.Answer("Sarvo_VendeItem", 0);
  // The error number and text the page fetches after the failed sale; they come back in the
  // message as "Erro Nº 8005" and the text below it.
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"8005", "Item invalido"});
  auto pagina = Abre("TfrmAllCupom");
  Poe(*pagina, "edtNumItem", "3");
  Clica(*pagina, "btnIniciar");
  // Two of the three sales asked for: the failure ends the loop before the third.
  EXPECT_EQ(std::count_if(sarvo.calls.begin(), sarvo.calls.end(),
                          [](const std::string& c) { return c.starts_with("Sarvo_VendeItem"); }),
            2);
  // The coupon is already open when a sale fails, so it must still be closed, and that is the last
  // call.
  EXPECT_EQ(sarvo.calls.back(), "Sarvo_FechaCupomResumido(\"-2\",\"OBRIGADO\")");
  EXPECT_THAT(window.errors, ElementsAre("Erro: Erro Nº 8005\r\nItem invalido"));
  // The end line stays a failure even though the close itself succeeded.
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando emissão completa de cupom",
                                        "  -> Erro ao vender item!", kFalha));
}

TEST_F(DocumentPageTest, CompleteReceiptQuantityMustBeANumberAndMayBeZero) {
  auto pagina = Abre("TfrmAllCupom");
  Poe(*pagina, "edtNumItem", "x");
  Clica(*pagina, "btnIniciar");
  // The quantity is checked before anything starts, so neither a library call nor a window line
  // may appear.
  EXPECT_THAT(window.informations, ElementsAre("Digite um número na quantidade!"));
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());

  // Zero is a valid quantity: the coupon is opened and closed with no sale between, and here the
  // printer refuses the close.
  Poe(*pagina, "edtNumItem", "0");
  sarvo.Answer("Sarvo_FechaCupomResumido", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"8010", "Sem itens"});
  Clica(*pagina, "btnIniciar");
  EXPECT_THAT(sarvo.calls,
              ElementsAre("Sarvo_AbreCupom(\"\")", "Sarvo_FechaCupomResumido(\"-2\",\"OBRIGADO\")",
                          "Sarvo_RetornoImpressora()"));
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando emissão completa de cupom",
                                        "  -> Erro ao fechar cupom!", kFalha));
}

TEST_F(DocumentPageTest, CompleteReceiptAFailedOpeningSkipsTheSalesAndTheClose) {
  // A negative result counts as a failure just as 0 does.
  sarvo.Answer("Sarvo_AbreCupom", -5);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-5", "Erro Abertura Porta Serial"});
  auto pagina = Abre("TfrmAllCupom");
  Clica(*pagina, "btnIniciar");
  // No coupon was opened, so there is nothing to close; the only other call fetches the error.
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_AbreCupom(\"\")", "Sarvo_RetornoImpressora()"));
  EXPECT_THAT(window.lines, ElementsAre("-> Iniciando emissão completa de cupom",
                                        "  -> Erro ao abrir cupom!", kFalha));
  // Three line breaks make four lines, against the seven of a complete run, whose sale and closing
  // steps are not reached.
  EXPECT_EQ(Controle<QPlainTextEdit>(*pagina, "mmLogOperacoes")->toPlainText().count('\n'), 3);
}

TEST_F(DocumentPageTest, DownloadIsFormattedOnceEvenAfterThePageWasReopened) {
  const std::string pasta = host.Host() + "/";
  auto pagina = Abre("TfrmDownloadMFD");
  // With no download made yet, the button only informs and calls nothing.
  Clica(*pagina, "btnFormatar");
  EXPECT_THAT(window.informations, ElementsAre("É necessário previamente executar DownloadMFD!"));

  Poe(*pagina, "rgTipo", "2");
  Poe(*pagina, "editInicial", "10");
  Poe(*pagina, "editFinal", "12");
  Poe(*pagina, "editNumProprietario", "1");
  Clica(*pagina, "btnIniciar");
  // The first page is destroyed before the second is opened, so what formatting needs must be kept
  // outside the page.
  pagina.reset();
  auto outra = Abre("TfrmDownloadMFD");
  Clica(*outra, "btnFormatar");
  // The first click uses the download up; the second is refused as if there had been none.
  Clica(*outra, "btnFormatar");
  // One message from before the download and one from the second click on the new page.
  EXPECT_THAT(window.informations, ElementsAre("É necessário previamente executar DownloadMFD!",
                                               "É necessário previamente executar DownloadMFD!"));
  // The formatting call repeats the download's file, type, range and owner, 2, 10, 12 and 1,
  // although none of them was entered on the new page.
  EXPECT_THAT(
      sarvo.calls,
      ElementsAre("Sarvo_DownloadMFD(\"" + pasta + "DownloadMFD.txt\",\"2\",\"10\",\"12\",\"1\")",
                  "Sarvo_FormatoDadosMFD(\"" + pasta + "DownloadMFD.txt\",\"" + pasta +
                      "LeituraMFD.txt\",\"0\",\"2\",\"10\",\"12\",\"1\")"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Lendo Memória da Fita-Detalhe",
                          "-> Operação executada com Sucesso! Clique no botão formatar!",
                          "-> Formatando dados MFD",
                          "<- Operação executada com Sucesso! Arquivo LeituraMFD.txt gerado com "
                          "sucesso\""));
  // Both calls go through the call layer: the call log holds them.
  EXPECT_THAT(LogDeChamadas(),
              testing::AllOf(
                  testing::HasSubstr("> Sarvo_DownloadMFD(\"" + pasta +
                                     "DownloadMFD.txt\",\"2\",\"10\",\"12\",\"1\");"),
                  testing::HasSubstr("> Sarvo_FormatoDadosMFD(\"" + pasta + "DownloadMFD.txt\",")));
}

TEST_F(DocumentPageTest, DownloadByDateAndItsFailures) {
  auto pagina = Abre("TfrmDownloadMFD");
  // The page opens in a mode that takes no range, so the field is off from the start.
  EXPECT_FALSE(Controle<QLineEdit>(*pagina, "editInicial")->isEnabled());
  Poe(*pagina, "rgTipo", "1");
  EXPECT_FALSE(Controle<QLineEdit>(*pagina, "editInicial")->isVisible());
  EXPECT_FALSE(Controle<QLineEdit>(*pagina, "editNumProprietario")->isEnabled());
  // Only the initial date is entered; the final one expected below, 05/03/24, is the clock's day.
  Poe(*pagina, "dtpDataInicial", "01/03/24");
  // Result 0 makes the download fail, and the page then fetches the error number and text queued
  // next.
  sarvo.Answer("Sarvo_DownloadMFD", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-1", "Falha"});
  Clica(*pagina, "btnIniciar");
  Clica(*pagina, "btnFormatar");  // a failed download cannot be formatted
  // Compares only the end of the call, which leaves out the host folder's path. The owner is empty
  // because its field is off in this mode.
  EXPECT_THAT(sarvo.calls[0],
              testing::EndsWith("DownloadMFD.txt\",\"1\",\"01/03/24\",\"05/03/24\",\"\")"));
  EXPECT_THAT(window.errors, ElementsAre("Erro: Erro Nº -1\r\nFalha"));
  EXPECT_THAT(window.lines, ElementsAre("-> Lendo Memória da Fita-Detalhe", kFalha));
  EXPECT_THAT(window.informations, ElementsAre("É necessário previamente executar DownloadMFD!"));

  Poe(*pagina, "rgTipo", "0");
  // Cleared so that calls[0] below is the second download and not the failed first one.
  sarvo.calls.clear();
  window.lines.clear();
  // This time the download succeeds, as nothing else is queued for it, and the formatting fails
  // instead.
  sarvo.Answer("Sarvo_FormatoDadosMFD", -8);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"-8", "Erro no Arquivo Destino"});
  Clica(*pagina, "btnIniciar");
  Clica(*pagina, "btnFormatar");
  // Type 0 sends empty limits, even though an initial date was entered earlier in the other mode.
  EXPECT_THAT(sarvo.calls[0], testing::EndsWith("DownloadMFD.txt\",\"0\",\"\",\"\",\"\")"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Lendo Memória da Fita-Detalhe",
                          "-> Operação executada com Sucesso! Clique no botão formatar!",
                          "-> Formatando dados MFD", kFalha));
}

// "Parar" during the download: the stop asked, what the download did, the end; nothing is left to
// format.
TEST_F(DocumentPageTest, StopDuringTheDownloadSaysWhatTheCallDidThenEnds) {
  auto pagina = Abre("TfrmDownloadMFD");
  auto* parar = Controle<QPushButton>(*pagina, "btnParar");
  EXPECT_FALSE(parar->isEnabled());
  bool habilitado = false;
  manager_testing::CliqueDuranteChamada clique(parar);
  // Runs while a library call is in progress, the only time the stop button can be pressed. Its
  // state is read before the click, because the click may change it.
  sarvo.duringCall = [&](const std::string&) {
    habilitado = parar->isEnabled();
    clique();
  };
  Clica(*pagina, "btnIniciar");
  // The lambda refers to locals of this test, and sarvo outlives them, so it is removed once the
  // download is over.
  sarvo.duringCall = nullptr;
  EXPECT_TRUE(habilitado);
  EXPECT_FALSE(parar->isEnabled());
  // The stop does not cut the running call short: its result, the file written, is still reported
  // before the closing line.
  EXPECT_THAT(window.lines,
              ElementsAre("-> Lendo Memória da Fita-Detalhe", nimbral::PageLogic::kParadaSolicitada,
                          "  <- Arquivo " + host.Host() + "/DownloadMFD.txt gerado.",
                          "<- Operação interrompida"));
  // A stopped download leaves its file but counts as none for formatting.
  Clica(*pagina, "btnFormatar");
  EXPECT_THAT(window.informations, ElementsAre("É necessário previamente executar DownloadMFD!"));
}

TEST_F(DocumentPageTest, DownloadShowsOnlyTheFieldsOfTheChosenMode) {
  auto pagina = Abre("TfrmDownloadMFD");
  struct {
    const char* tipo;
    bool datas, coos;
  } casos[] = {{"0", false, false}, {"1", true, false}, {"2", false, true}, {"0", false, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tipo);
    Poe(*pagina, "rgTipo", caso.tipo);
    for (const char* data : {"dtpDataInicial", "dtpDataFinal"}) {
      // isVisibleTo asks whether the field would show within the page, so the answer does not
      // depend on the window itself being on screen.
      EXPECT_EQ(Controle<QLineEdit>(*pagina, data)->isVisibleTo(pagina.get()), caso.datas);
    }
    for (const char* coo : {"editInicial", "editFinal"}) {
      EXPECT_EQ(Controle<QLineEdit>(*pagina, coo)->isVisibleTo(pagina.get()), caso.coos);
    }
    // Dates and COO numbers share these two labels, which must therefore show in both modes.
    for (const char* rotulo : {"Data/COO Inicial:", "Data/COO Final:"}) {
      bool visivel = false;
      for (const QLabel* label : pagina->findChildren<QLabel*>()) {
        // The labels are found by their text. One that is missing leaves visivel false and so
        // fails in the modes that need it.
        if (label->text() == QString::fromUtf8(rotulo)) visivel = label->isVisibleTo(pagina.get());
      }
      EXPECT_EQ(visivel, caso.datas || caso.coos) << rotulo;
    }
  }
}

TEST_F(DocumentPageTest, FreeTextPageKeepsItsCannedLinesInItsFile) {
  // Written before the page is opened, since the page loads its list from this file.
  host.Write("cwd/NaoFiscalVinculado.txt", "Garantia\r\nTroca em 30 dias\r\n");
  auto pagina = Abre("TfrmTextoLivre");
  auto* lista = Controle<QListWidget>(*pagina, "lstLinhasCadastradas");
  ASSERT_EQ(lista->count(), 2);
  lista->setCurrentRow(1);
  // Answers are given in the order of the questions: add the line, yes; first delete, no; second
  // delete, yes. The question on saving comes fourth, after these are used up.
  window.answers = {true, false, true};
  // Emits the list's signal directly, which saves working out where a mouse double click would
  // have to land.
  emit lista->itemDoubleClicked(lista->item(1));
  // The memo already holds "Linha Livre", which this test did not enter, and the chosen line is
  // added below it.
  EXPECT_EQ(Controle<QPlainTextEdit>(*pagina, "mmTextoLivre")->toPlainText(),
            QStringLiteral("Linha Livre\nTroca em 30 dias"));
  lista->findChild<QAction*>(QStringLiteral("Excluir"))->trigger();  // answered No
  // Row 0 is "Garantia", the line that the confirmed delete removes.
  lista->setCurrentRow(0);
  lista->findChild<QAction*>(QStringLiteral("Excluir"))->trigger();
  Clica(*pagina, "btSalvar");
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente adicionar a linha?",
                                            "Nimbral: Deseja realmente excluir a linha?",
                                            "Nimbral: Deseja realmente excluir a linha?",
                                            "Nimbral: Deseja realmente salvar as linhas?"));
  // Only the line whose delete was refused is left, still ended by CRLF.
  EXPECT_EQ(host.Read("cwd/NaoFiscalVinculado.txt"), "Troca em 30 dias\r\n");
}

// The cheque page on a real local database holding two layouts.
class ChequePageTest : public DocumentPageTest {
 protected:
  // Clears the Firebird client's default user and password before AbreBase opens the database, so
  // the environment cannot change the result.
  ChequePageTest() {
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
  }
  // Withdraws the shared pointer while modulo is still alive, so no later test finds a destroyed
  // module.
  ~ChequePageTest() override { nimbral::DefineDmQuadrel(nullptr); }

  // Opens the database, replaces its layouts with the given ones and publishes it to the pages; to
  // be called before Abre. The module is published only if both steps succeed. A failed ASSERT
  // returns from this helper alone, and the test goes on.
  void AbreBase(const std::vector<nimbral::LayoutCheque>& layouts) {
    std::string erro;
    ASSERT_TRUE(modulo.DataModuleCreate(erro)) << erro;
    ASSERT_TRUE(nimbral::SubstituiLayouts(modulo, layouts, erro)) << erro;
    nimbral::DefineDmQuadrel(&modulo);
  }

  nimbral::TdmQuadrel modulo;
};

TEST_F(ChequePageTest, PrintsWithTheChosenBanksNumberInTheLibrarysOrder) {
  AbreBase({{1, "Banco do Brasil", {}}, {237, "Bradesco", {}}});
  auto pagina = Abre("TfrmImprimeCheque");
  auto* bancos = Controle<QComboBox>(*pagina, "edtdbNumBanco");
  // One entry for each stored layout, shown by bank name.
  EXPECT_EQ(bancos->count(), 2);
  EXPECT_TRUE(bancos->hasFocus());
  Poe(*pagina, "edtdbNumBanco", "Bradesco");
  Poe(*pagina, "edtValor", "150");
  Poe(*pagina, "edtFavorecido", "José");
  Poe(*pagina, "edtCidade", "São Paulo");
  Poe(*pagina, "mmMensagem", "Aluguel");
  Clica(*pagina, "btnImprimir");
  // Printing also rewrites the field in its full form, so 150 now reads 150,00.
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtValor")->text(), QStringLiteral("150,00"));
  // A bank's number as banks are numbered, three digits at least.
  Poe(*pagina, "edtdbNumBanco", "Banco do Brasil");
  Clica(*pagina, "btnImprimir");
  // The two calls differ only in the bank: 237 is sent as it is, and 1 is padded to "001". The
  // accented letters arrive as single Latin-1 bytes, E9 for é and E3 for ã.
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_ImprimeChequeMFD(\"237\",\"150,00\",\"Jos\xE9\","
                                       "\"S\xE3o Paulo\",\"05/03/24\",\"Aluguel\",\"0\",\"0\")",
                                       "Sarvo_ImprimeChequeMFD(\"001\",\"150,00\",\"Jos\xE9\","
                                       "\"S\xE3o Paulo\",\"05/03/24\",\"Aluguel\",\"0\",\"0\")"));
  EXPECT_THAT(window.lines,
              ElementsAre("-> Imprimindo Cheque", kSucesso, "-> Imprimindo Cheque", kSucesso));
}

TEST_F(ChequePageTest, PrintIsDisabledWhileThereIsNoLayout) {
  // The database is open but holds no layout, which is a different case from having no database at
  // all.
  AbreBase({});
  auto pagina = Abre("TfrmImprimeCheque");
  EXPECT_FALSE(Controle<QPushButton>(*pagina, "btnImprimir")->isEnabled());
}

}  // namespace
