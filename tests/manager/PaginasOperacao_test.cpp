// The coupon and non-fiscal operation pages on the scripted library: what each page, with its Tag
// and its controls, calls and writes; the payment page's amounts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using manager_testing::kSucesso;

// Sets a control of the page by its name: a line edit or memo's text, a combo box's text, a check
// box ("1" ticks it), a radio group's index.
void Poe(QWidget* pagina, const std::string& nome, const QString& valor) {
  QWidget* controle = pagina->findChild<QWidget*>(QString::fromStdString(nome));
  // An ASSERT in a helper leaves only the helper; the calling test goes on, though it is marked as
  // failed.
  ASSERT_NE(controle, nullptr) << nome;
  if (auto* campo = qobject_cast<QLineEdit*>(controle)) {
    campo->setText(valor);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) {
    memo->setPlainText(valor);
  } else if (auto* lista = qobject_cast<QComboBox*>(controle)) {
    // On a combo box that is not editable, a text missing from the list changes nothing and raises
    // no error here.
    lista->setCurrentText(valor);
  } else if (auto* marca = qobject_cast<QCheckBox*>(controle)) {
    marca->setChecked(valor == "1");
  } else if (auto* grupo = qobject_cast<nimbral::GrupoOpcoes*>(controle)) {
    // Text that is not a number gives 0, which picks the first option.
    grupo->DefineIndice(valor.toInt());
  } else {
    FAIL() << nome << " is no control this test can set";
  }
}

void Clica(QWidget* pagina, const char* botao) {
  auto* alvo = pagina->findChild<QPushButton*>(QString::fromLatin1(botao));
  ASSERT_NE(alvo, nullptr) << botao;
  // click() does nothing on a disabled button, so a page that keeps its button disabled shows up
  // as a missing call.
  alvo->click();
}

using PageTest = manager_testing::PaginaRoteirizadaTest;

struct Operacao {
  const char* caso;
  const char* pagina;
  // The Tag selects the variant of a page that serves two kinds of document; its meaning differs
  // from page to page.
  int tag;
  // A map is walked in key order, not in the order written: in the surcharge case edtValorPerc is
  // filled before rgDescAcres and rgValorPerc are chosen. The result must not depend on the order
  // in which a case lists its controls.
  std::map<std::string, QString> controles;
  const char* botao;
  // The one expected call, with its text in the library's single-byte encoding: é is \xE9 here,
  // while the expected log lines stay in UTF-8.
  std::string chamada;
  std::vector<std::string> linhas;
};

class OperationPages : public PageTest, public testing::WithParamInterface<Operacao> {};

TEST_P(OperationPages, CallTheirWrapperWithTheControlsAndReport) {
  const Operacao& op = GetParam();
  auto pagina = AbrePagina(op.pagina, op.tag);
  for (const auto& [nome, valor] : op.controles) Poe(pagina.get(), nome, valor);
  Clica(pagina.get(), op.botao);
  // The calls are not cleared after opening, so this also proves that these pages call nothing
  // until the button is pressed. The same holds for the log lines.
  EXPECT_THAT(sarvo.calls, ElementsAre(op.chamada));
  EXPECT_THAT(window.lines, ElementsAreArray(op.linhas));
  // The operation must be over once the click returns, or the window would still count as busy.
  EXPECT_FALSE(window.OperacaoEmAndamento());
}

// Tag 1 means the fiscal item on TfrmAcresceItem but the non-fiscal one on TfrmCancelarItem.
// Amounts typed without decimals gain them, "150" going out as "150,00", and a line break in the
// promotional text is sent as CR LF. The expected log lines are written out where a page departs
// from the usual form, such as the missing start line or the missing blank after the arrow.
INSTANTIATE_TEST_SUITE_P(
    Table, OperationPages,
    testing::Values(
        Operacao{"OpenCoupon",
                 "TfrmAbreCupom",
                 0,
                 {{"edtCNPJ_CPF", "529.982.247-25"},
                  {"edtNome", "José"},
                  {"edtEndereco", "Rua Ação, 1"}},
                 "btnOK",
                 "Sarvo_AbreCupomMFD(\"529.982.247-25\",\"Jos\xE9\",\"Rua A\xE7\xE3o, 1\")",
                 {"-> Abrindo Cupom", kSucesso}},
        Operacao{"OpenReceiptHasNoStartLine",
                 "TfrmAbreCNF",
                 0,
                 {{"edtCNPJ_CPF", "11.222.333/0001-81"}, {"edtNome", "Ana"}, {"edtEnd", "Rua"}},
                 "btnOk",
                 "Sarvo_AbreRecebimentoNaoFiscalMFD(\"11.222.333/0001-81\",\"Ana\",\"Rua\")",
                 {kSucesso}},
        Operacao{"FiscalItemSurchargeInPercent",
                 "TfrmAcresceItem",
                 1,
                 {{"edtNumItem", "2"},
                  {"rgDescAcres", "1"},
                  {"rgValorPerc", "1"},
                  {"edtValorPerc", "5,00"}},
                 "btnAcresDesc",
                 "Sarvo_AcrescimoDescontoItemMFD(\"2\",\"A\",\"%\",\"5,00\")",
                 {"-> Executando Desconto / Acréscimo", kSucesso}},
        Operacao{"NonFiscalItemDiscountUsesTheReceiptsCall",
                 "TfrmAcresceItem",
                 0,
                 {{"edtNumItem", "1"}, {"edtValorPerc", "100"}},
                 "btnAcresDesc",
                 "Sarvo_AcrescimoItemNaoFiscalMFD(\"1\",\"D\",\"$\",\"100,00\")",
                 {"-> Executando Desconto / Acréscimo", kSucesso}},
        Operacao{"FiscalItemCancel",
                 "TfrmCancelarItem",
                 0,
                 {{"edtNumItem", "3"}},
                 "btnConectar",
                 "Sarvo_CancelaItemGenerico(\"3\")",
                 {"-> Cancelando Item", kSucesso}},
        Operacao{"NonFiscalItemCancel",
                 "TfrmCancelarItem",
                 1,
                 {{"edtNumItem", "3"}},
                 "btnConectar",
                 "Sarvo_CancelaItemNaoFiscalMFD(\"3\")",
                 {"-> Cancelando Item", kSucesso}},
        Operacao{"SubtotalDiscount",
                 "TfrmAlterarSubtotal",
                 0,
                 {{"edtValorPerc", "150"}},
                 "btnOk",
                 "Sarvo_AcrescimoDescontoSubtotalMFD(\"D\",\"$\",\"150,00\")",
                 {"-> Acréscimo / Desconto no Subtotal", kSucesso}},
        Operacao{"SubtotalCancelOfASurcharge",
                 "TfrmAlterarSubtotal",
                 0,
                 {{"cbCancelar", "1"}, {"rgOperacao", "1"}},
                 "btnOk",
                 "Sarvo_CancelaAcrescimoDescontoSubtotalMFD(\"A\")",
                 {"-> Cancelando Acréscimo / Desconto no Subtotal", kSucesso}},
        Operacao{"CloseWithPromotionalTextAndNoBlankAfterTheArrow",
                 "TfrmEncerrarDoc",
                 0,
                 {{"mmTextoPromocional", "Volte sempre\nPromoção"}},
                 "btnConectar",
                 "Sarvo_TerminaFechamentoCupom(\"Volte sempre\r\nPromo\xE7\xE3o\")",
                 {"-> Finalizando Cupom", "<-Operação executada com Sucesso!"}},
        Operacao{"NonFiscalItem",
                 "TfrmEmiteItemNF",
                 0,
                 {{"edtCodNF", "3"}, {"edtValor", "12,50"}},
                 "btnConectar",
                 "Sarvo_EfetuaRecebimentoNaoFiscalMFD(\"3\",\"12,50\")",
                 {"<-Operação executada com Sucesso!"}},
        Operacao{"LinkedVoucher",
                 "TAbreCNFVinc",
                 0,
                 {{"edtPag", "Cartão"}, {"edtValor", "10,00"}, {"edtCOO", "123"}},
                 "btnOk",
                 "Sarvo_AbreComprovanteNaoFiscalVinculado(\"Cart\xE3o\",\"10,00\",\"123\")",
                 {kSucesso}}),
    [](const testing::TestParamInfo<Operacao>& info) { return std::string(info.param.caso); });

TEST_F(PageTest, AFailedCallEndsWithTheErrorAndTheFailureLine) {
  // A return of 0 leads to a second call that fetches the printer's code and text, so both answers
  // are needed for the middle line.
  sarvo.Answer("Sarvo_CancelaItemGenerico", 0);
  sarvo.Answer("Sarvo_RetornoImpressora", 1, {"8010", "ErroCMDSemDocumento"});
  auto pagina = AbrePagina("TfrmCancelarItem");
  Clica(pagina.get(), "btnConectar");
  EXPECT_THAT(window.lines,
              ElementsAre("-> Cancelando Item", "  <- Erro nº: 8010 - ErroCMDSemDocumento",
                          "<- Operação falhou!"));
}

TEST_F(PageTest, TheItemDiscountNoteShowsOnlyForTheNonFiscalItem) {
  // The page is a temporary that lives until the end of the statement, so its label has to be read
  // within the same expression.
  EXPECT_TRUE(AbrePagina("TfrmAcresceItem", 0)->findChild<QLabel*>("lblObs")->isVisible());
  EXPECT_FALSE(AbrePagina("TfrmAcresceItem", 1)->findChild<QLabel*>("lblObs")->isVisible());
}

// Payment: the page reads the subtotal 5000,00, then pays what the case types.
struct Pagamento {
  const char* digitado;
  const char* enviado;  // nullptr: nothing sent
  // What the payment call returns: 1 for accepted, 0 for refused.
  int32_t resultado;
  // The amount expected on the label afterwards; it equals the full 5000,00 when nothing was paid.
  const char* restante;
};

class PaymentPage : public PageTest, public testing::WithParamInterface<Pagamento> {};

// The typed text is checked and brought to two decimals before any call is made, and the remaining
// amount goes down only after the printer accepts the payment.
TEST_P(PaymentPage, SendsTwoDecimalsAndTakesThemFromTheRemainingAmount) {
  const Pagamento& p = GetParam();
  // The subtotal comes as 14 digits in cents: 00000000500000 is 5000,00. It has to be set before
  // the page opens, because opening reads it.
  sarvo.Answer("Sarvo_SubTotal", 1, {"00000000500000"});
  auto pagina = AbrePagina("TfrmPagamento");
  EXPECT_EQ(pagina->findChild<QLabel*>("edtValorCupom")->text(), QStringLiteral("5000,00"));
  // The whole remaining amount is proposed as the payment.
  EXPECT_EQ(pagina->findChild<QLineEdit*>("edtValor")->text(), QStringLiteral("5000,00"));
  EXPECT_EQ(pagina->findChild<QLineEdit*>("edtCodMeio")->text(), QStringLiteral("-2"));
  // Removes the subtotal reading, so that the payment is the first call and its start line the
  // first line.
  sarvo.calls.clear();
  window.lines.clear();
  sarvo.Answer("Sarvo_EfetuaFormaPagamento", p.resultado);
  Poe(pagina.get(), "edtValor", QString::fromUtf8(p.digitado));
  Clica(pagina.get(), "btnConectar");
  if (p.enviado) {
    // Only the first call is compared, since a refused payment may be followed by a query for the
    // error. at() throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(sarvo.calls.at(0),
              std::string("Sarvo_EfetuaFormaPagamento(\"-2\",\"") + p.enviado + "\")");
    EXPECT_EQ(window.lines.front(), "-> Efetuando Pagamento");
    EXPECT_EQ(window.lines.back(), p.resultado == 1 ? kSucesso : "<- Operação falhou!");
  } else {
    // A rejected amount stops before the operation starts: no call and no log line, only the
    // warning that names the field.
    EXPECT_THAT(sarvo.calls, IsEmpty());
    EXPECT_THAT(window.lines, IsEmpty());
    EXPECT_THAT(window.warnings,
                ElementsAre("Nimbral: O campo \"Valor Pagamento\" aceita só um valor positivo de "
                            "até 15 dígitos inteiros e 2 casas decimais, como 1.234,56."));
  }
  // Accepted amounts are subtracted, as in 5000,00 - 1234,50 = 3765,50; a refused or rejected one
  // leaves 5000,00.
  EXPECT_EQ(pagina->findChild<QLabel*>("edtValorCupom")->text().toStdString(), p.restante);
}

// A dot separates thousands when a comma follows, as in "1.234,50", but serves as the decimal sign
// on its own, as in "12.5". "12,345" has three decimals and is rejected rather than rounded. The
// last row is valid text that the printer refuses.
INSTANTIATE_TEST_SUITE_P(Table, PaymentPage,
                         testing::Values(Pagamento{"10", "10,00", 1, "4990,00"},
                                         Pagamento{"1.234,50", "1234,50", 1, "3765,50"},
                                         Pagamento{"12.5", "12,50", 1, "4987,50"},
                                         Pagamento{"12,5", "12,50", 1, "4987,50"},
                                         Pagamento{"12,345", nullptr, 1, "5000,00"},
                                         Pagamento{"10", "10,00", 0, "5000,00"}));

TEST_F(PageTest, PaymentShowsTheSubtotalInCentsWithACommaAndKeepsItsFieldsWhenTheReadFails) {
  // 1234 cents must show as 12,34, with the comma placed before the last two digits.
  sarvo.Answer("Sarvo_SubTotal", 1, {"00000000001234"});
  EXPECT_EQ(AbrePagina("TfrmPagamento")->findChild<QLabel*>("edtValorCupom")->text(),
            QStringLiteral("12,34"));
  EXPECT_THAT(window.lines, ElementsAre("-> Lendo Subtotal", kSucesso));
  window.lines.clear();
  // The new page has no subtotal to show, so both fields stay empty instead of showing a zero that
  // could be taken for a real amount.
  sarvo.Answer("Sarvo_SubTotal", 0);
  auto pagina = AbrePagina("TfrmPagamento");
  EXPECT_EQ(pagina->findChild<QLabel*>("edtValorCupom")->text(), QString());
  EXPECT_EQ(pagina->findChild<QLineEdit*>("edtValor")->text(), QString());
  EXPECT_EQ(window.lines.back(), "<- Operação falhou!");
}

TEST_F(PageTest, ClosingPageKeepsItsCannedLinesInItsFile) {
  auto pagina = AbrePagina("TfrmEncerrarDoc");
  auto* lista = pagina->findChild<QListWidget*>("lstLinhasCadastradas");
  EXPECT_EQ(lista->count(), 0);
  Poe(pagina.get(), "mmTextoPromocional", QStringLiteral("Volte sempre\nObrigado"));
  // One Yes for each of the two questions, in the order of the clicks: first to add the lines,
  // then to save them.
  window.answers = {true, true};
  // Each line of the memo becomes an entry of its own in the list; the file is written only by the
  // next button.
  Clica(pagina.get(), "btCadastrar");
  Clica(pagina.get(), "btSalvar");
  // Every entry ends with CR LF, the last one included.
  EXPECT_EQ(manager_testing::ReadFile(host.Cwd() + "/EncerraDocumento.txt"),
            "Volte sempre\r\nObrigado\r\n");
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente cadastrar as linhas?",
                                            "Nimbral: Deseja realmente salvar as linhas?"));
  // A double click adds the selected line to the memo after a Yes.
  Poe(pagina.get(), "mmTextoPromocional", QString());
  // Row 1 is the second entry, "Obrigado", as rows count from 0.
  lista->setCurrentRow(1);
  // The signal is emitted directly in place of a real mouse event, so the row is selected first,
  // as a double click would have done.
  emit lista->itemDoubleClicked(lista->item(1));
  // The memo was emptied before, so the added line stands alone, with no line break in front of
  // it.
  EXPECT_EQ(pagina->findChild<QPlainTextEdit*>("mmTextoPromocional")->toPlainText(),
            QStringLiteral("Obrigado"));
}

}  // namespace
