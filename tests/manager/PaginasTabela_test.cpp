// The printer-table pages on the scripted library: a page captures when it opens, a registration
// page writes back only after a Yes and keeps its capture as the reference, a status page builds a
// fresh loader for each capture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using manager_testing::kFalha;
using manager_testing::kSucesso;

// Fixture for grid pages driven without a printer. The members are built top to bottom and
// destroyed in reverse, so the scripted library, installed by its own constructor, is the last one
// in and the first one out. A page is a local of its test body and therefore dies before the
// objects it may call.
class PaginasTabelaTest : public testing::Test {
 protected:
  static QTableWidget* Grade(nimbral::PageWidget& pagina) {
    return pagina.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
  }

  // Returns the texts top to bottom with the header cell at index 0, so index n is grid row n.
  // Every cell read must hold an item, because item() gives null for an unset one.
  static std::vector<std::string> Coluna(nimbral::PageWidget& pagina, int coluna) {
    std::vector<std::string> celulas;
    QTableWidget* grade = Grade(pagina);
    for (int linha = 0; linha < grade->rowCount(); ++linha)
      celulas.push_back(grade->item(linha, coluna)->text().toStdString());
    return celulas;
  }

  // sendEvent delivers the press synchronously and straight to the target, whichever widget has
  // the focus.
  static void Enter(QWidget* alvo) {
    QKeyEvent aperta(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(alvo, &aperta);
  }

  static void Clica(nimbral::PageWidget& pagina, const char* botao) {
    pagina.findChild<QPushButton*>(QString::fromLatin1(botao))->click();
  }

  // Keeps the calls that start with this name and its parenthesis, so reads are left out. The list
  // covers everything since the fixture was built, in call order.
  std::vector<std::string> Comandos() const {
    std::vector<std::string> enviados;
    for (const std::string& chamada : sarvo.calls)
      if (chamada.rfind("Sarvo_ExecutaComando(", 0) == 0) enviados.push_back(chamada);
    return enviados;
  }

  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::Application application;
  RecordingWindow window;
  ScriptedLibrary sarvo;
};

TEST_F(PaginasTabelaTest, OpeningWithThePrinterOffShowsHeadersAndCodesAndEndsInFailure) {
  // An unscripted call answers 1, so the printer counts as off only because 0 is scripted here.
  sarvo.Always("Sarvo_VerificaImpressoraLigada", 0);
  auto pagina = AbrePagina("TfrmDefineAliquotas");
  EXPECT_THAT(window.lines, ElementsAre("-> Obtendo Alíquotas Programáveis ...", kFalha));
  std::vector<std::string> codigos = Coluna(*pagina, 0);
  EXPECT_EQ(codigos.size(), 17u);  // codes 0 to 15
  EXPECT_EQ(codigos[0], "Código");
  // The header takes index 0, which puts code n at index n + 1.
  EXPECT_EQ(codigos[16], "15");
  EXPECT_THAT(Coluna(*pagina, 1), Contains("Percentual"));
  EXPECT_EQ(window.operations, 0);
}

TEST_F(PaginasTabelaTest, RegistrationWritesBackOnlyAfterYesAndAgainOnEveryPress) {
  // Queued replies go out before the standing one: the first read yields code 0 with 18,00 and an
  // empty description, and the later reads fail with 0.
  sarvo.Answer("Sarvo_ExecutaLeitura", 1,
               {"AliquotaICMS=Y CodAliquotaProgramavel=0 DescricaoAliquota=\"\" "
                "PercentualAliquota=18,00"});
  sarvo.Always("Sarvo_ExecutaLeitura", 0);
  auto pagina = AbrePagina("TfrmDefineAliquotas");
  ASSERT_EQ(window.lines.back(), kSucesso);
  // Row 1 is code 0, as row 0 holds the headers. The edit makes the cell differ from the empty
  // description that was captured.
  Grade(*pagina)->item(1, 2)->setText(QStringLiteral("Geral"));

  // Drops the lines of the opening capture, so the checks below see only what the button causes.
  window.lines.clear();
  window.answer = false;
  Clica(*pagina, "btnCadastrar");
  EXPECT_THAT(window.questions,
              ElementsAre("Confirmação!: Você tem certeza que deseja efetuar o cadastro de "
                          "Alíquotas?"));
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(Comandos(), IsEmpty());

  window.answer = true;
  Clica(*pagina, "btnCadastrar");
  // The second press has no new edit. It still sends the command, because the row is compared with
  // the opening capture and not with what was last written.
  Clica(*pagina, "btnCadastrar");
  // The edited description goes out together with the captured rate, and the Y that was read is
  // sent as Yes. The codes that were not read produce no command.
  const std::string define =
      "Sarvo_ExecutaComando(\"DefineAliquota\",\" CodAliquotaProgramavel=0 "
      "PercentualAliquota=18,00 DescricaoAliquota=\"Geral\" AliquotaICMS=Yes\")";
  EXPECT_THAT(Comandos(), ElementsAre(define, define));
  EXPECT_THAT(
      window.lines,
      ElementsAre("-> Cadastrando alíquotas programáveis ...", " -> Alterando Alíquota 0 - 18,00",
                  "<- Operaçao finalizada.", "-> Cadastrando alíquotas programáveis ...",
                  " -> Alterando Alíquota 0 - 18,00", "<- Operaçao finalizada."));
  EXPECT_EQ(Grade(*pagina)->item(1, 2)->text(), QStringLiteral("Geral"));
}

TEST_F(PaginasTabelaTest, TheListOfAColumnWritesTheChosenItemIntoTheGrid) {
  sarvo.Always("Sarvo_ExecutaLeitura", 0);
  auto pagina = AbrePagina("TfrmDefineNaoFiscal");
  QTableWidget* grade = Grade(*pagina);
  grade->setFocus();
  grade->setCurrentCell(3, 3);
  Enter(grade);
  auto* lista = pagina->findChild<QComboBox*>(QStringLiteral("cmbLista"));
  ASSERT_TRUE(lista->isVisible());
  // The extra parentheses keep the preprocessor from splitting the macro arguments at the comma
  // inside the braces.
  EXPECT_THAT((std::vector{lista->itemText(0), lista->itemText(1)}),
              ElementsAre(QStringLiteral("Entrada"), QStringLiteral("Saída")));
  lista->setCurrentIndex(1);
  // This Enter goes to the list and not to the grid; afterwards the list is hidden and the cell
  // holds the item at index 1.
  Enter(lista);
  EXPECT_FALSE(lista->isVisible());
  EXPECT_EQ(grade->item(3, 3)->text(), QStringLiteral("Saída"));

  Clica(*pagina, "btnCadastrar");  // a type alone is no totalizer: the name is the key
  EXPECT_THAT(Comandos(), IsEmpty());
}

// The library refuses to redefine cash: its row takes no edit, by Enter, by list or by Delete.
TEST_F(PaginasTabelaTest, TheCashRowOfThePaymentMeansIsReadOnly) {
  sarvo.Always("Sarvo_ExecutaLeitura", 0);
  auto pagina = AbrePagina("TfrmDefMeioPgto");
  QTableWidget* grade = Grade(*pagina);
  // Stops the test if row 1 is not the cash row, since the checks below would then prove nothing.
  ASSERT_EQ(grade->item(1, 0)->text(), QStringLiteral("-2"));
  // setText works from code even on a cell without the editable flag, and it gives Delete a text
  // it could wrongly erase.
  grade->item(1, 1)->setText(QStringLiteral("Dinheiro"));
  grade->setFocus();
  for (int coluna : {1, 2}) {
    SCOPED_TRACE(coluna);
    EXPECT_FALSE(grade->item(1, coluna)->flags() & Qt::ItemIsEditable);
    grade->setCurrentCell(1, coluna);
    Enter(grade);
    // An open cell editor would be a QLineEdit below the grid, so null means Enter opened none.
    EXPECT_EQ(grade->findChild<QLineEdit*>(), nullptr);
    EXPECT_FALSE(pagina->findChild<QComboBox*>(QStringLiteral("cmbLista"))->isVisible());
  }
  // The loop left column 2 current; Delete has to meet the cell that holds the text.
  grade->setCurrentCell(1, 1);
  QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(grade, &apaga);
  EXPECT_EQ(grade->item(1, 1)->text(), QStringLiteral("Dinheiro"));
  // The next row is a means like any other.
  EXPECT_TRUE(grade->item(2, 1)->flags() & Qt::ItemIsEditable);
  // The counter-check: the same key does open an editor here, so its absence on the cash row comes
  // from the row and not from a lost event.
  grade->setCurrentCell(2, 1);
  Enter(grade);
  EXPECT_NE(grade->findChild<QLineEdit*>(), nullptr);
}

TEST_F(PaginasTabelaTest, AStatusPageCapturesWithAFreshLoaderEachTime) {
  // One fixed-width record: the name right-aligned in 16 characters, two numbers of 20 digits and
  // two single characters, 58 in all. The first number is 5 with two implied decimals, hence 0,05
  // below.
  const std::string registro = std::string(16 - 8, ' ') + "Dinheiro" + std::string(19, '0') + "5" +
                               std::string(20, '0') + "0" + " ";
  sarvo.Answer("Sarvo_VerificaFormasPagamento", 1, {registro});
  auto pagina = AbrePagina("TfrmMeiosPgto");
  EXPECT_EQ(Coluna(*pagina, 1)[1], "Dinheiro");
  EXPECT_EQ(Coluna(*pagina, 2)[1], "0,05");
  EXPECT_EQ(Coluna(*pagina, 4)[1], "Não");

  // Opening the page used up the first reply, so this failure meets the read started by the
  // button.
  sarvo.Answer("Sarvo_VerificaFormasPagamento", 0);
  window.lines.clear();
  Clica(*pagina, "btCapturar");
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_EQ(Coluna(*pagina, 1)[1], "");  // no earlier capture survives
  // The code stays although the read failed, so it does not depend on the printer's answer.
  EXPECT_EQ(Coluna(*pagina, 0)[1], "-2");
}

TEST_F(PaginasTabelaTest, StatusOfDepartmentsHasAThirdColumnWithoutHeader) {
  sarvo.Always("Sarvo_ExecutaLeitura", 1, {"CodDepartamento=0 NomeDepartamento=\"GERAL\""});
  auto pagina = AbrePagina("TfrmStatusDepartamentos");
  EXPECT_EQ(Coluna(*pagina, 1)[0], "Nome");
  EXPECT_EQ(Coluna(*pagina, 1)[1], "GERAL");
  // Each also covers index 0, so this proves the empty header as well as the empty cells.
  EXPECT_THAT(Coluna(*pagina, 2), testing::Each(""));
  EXPECT_EQ(window.lines.back(), kSucesso);
}

}  // namespace
