// The parameter dialog and the command-sequence page on the offscreen platform: the item sale's
// decimal places, the owner's CNPJ, integer cells, output rows, "Finalizar"; the page's enabling
// rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/USeqComandos1.h"
#include "manager/sequences/uSequenciaParametros.h"
#include "platform/Folders.h"
#include "support/HostFolder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Builds a command without the catalogue. A name starting with "var " makes an output and loses
// the prefix: "var B" becomes Nome "B" with Entrada false. Values and Preenchido keep their
// defaults, so a test sets only what it needs.
std::unique_ptr<nimbral::TComando> Comando(const std::string& nome,
                                           std::vector<std::pair<std::string, std::string>> ps) {
  auto c = std::make_unique<nimbral::TComando>();
  c->Nome = nome;
  for (auto& [pnome, tipo] : ps) {
    auto p = std::make_unique<nimbral::TParametro>();
    // rfind with position 0 matches at the start only, so this is a prefix test, and it is
    // case-sensitive.
    p->Entrada = pnome.rfind("var ", 0) != 0;
    p->Nome = p->Entrada ? pnome : pnome.substr(4);
    p->Tipo = tipo;
    c->Parametros.push_back(std::move(p));
  }
  // The count is a field of its own beside the list, so it is set after the loop to agree with it.
  c->NumParametros = static_cast<int32_t>(c->Parametros.size());
  return c;
}

const std::string kMensagemCasas =
    "Verifique se o número de casas decimais (2 ou 3) está igual ao \n"
    "número de casas decimais do valor unitário. Ou se está \n"
    "utilizando virgula para separar a parte inteira da decimal.";

struct CasoCasas {
  const char* nome;
  const char* casas;
  const char* valor;
  // Whether Salvar must accept the pair; it also picks which of the two messages is expected.
  bool salva;
};

class DecimalPlaces : public testing::TestWithParam<CasoCasas> {
 protected:
  // Records the boxes shown during Salvar; each case gets a fresh one, so one message is all it
  // may hold.
  manager_testing::RecordingWindow janela;
};

// Salvar takes the values in parameter order. The price needs a comma followed by as many digits
// as CasasDecimais says, and that number must be 2 or 3: "10,5" has one digit for 2, "10.50" has
// no comma, and "10,5000" matches its 4 but is still refused. A dot for thousands, as in
// "1.234,500", does no harm.
TEST_P(DecimalPlaces, TheUnitPriceMustHaveAsManyDecimalsAsSaid) {
  auto c =
      Comando("Sarvo_VendeItem",
              {{"Codigo", "string"}, {"CasasDecimais", "integer"}, {"ValorUnitario", "string"}});
  nimbral::EdicaoParametros edicao(*c);
  EXPECT_EQ(edicao.Salvar({"1", GetParam().casas, GetParam().valor}), GetParam().salva);
  if (GetParam().salva) {
    EXPECT_THAT(janela.informations, ElementsAre("Parâmetros Salvos com sucesso!"));
  } else {
    EXPECT_THAT(janela.informations, ElementsAre(kMensagemCasas));
  }
  EXPECT_EQ(c->Parametros[2]->ValorTexto, GetParam().valor);  // copied either way
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalPlaces,
                         testing::Values(CasoCasas{"TwoAndTwo", "2", "10,50", true},
                                         CasoCasas{"TwoAndOne", "2", "10,5", false},
                                         CasoCasas{"DotInsteadOfComma", "2", "10.50", false},
                                         CasoCasas{"FourPlaces", "4", "10,5000", false},
                                         CasoCasas{"ThreeWithThousands", "3", "1.234,500", true}),
                         [](const testing::TestParamInfo<CasoCasas>& info) {
                           // The case name becomes the end of the test's name, so it must be
                           // unique and made of letters and digits only, as GoogleTest requires.
                           return std::string(info.param.nome);
                         });

// The check needs both parameters: without a CasasDecimais to compare with, even a well-formed
// "10,50" is refused.
TEST(ParameterDialog, AnItemSaleWithoutDecimalPlacesCanNeverBeSaved) {
  manager_testing::RecordingWindow janela;
  auto c = Comando("Sarvo_VendeItem", {{"Codigo", "string"}, {"ValorUnitario", "string"}});
  EXPECT_FALSE(nimbral::EdicaoParametros(*c).Salvar({"1", "10,50"}));
  // Another case of the name is not the item sale: no check.
  c->Nome = "sarvo_vendeitem";
  EXPECT_TRUE(nimbral::EdicaoParametros(*c).Salvar({"1", "10,50"}));
}

// Saving copies row by row, in order. A is copied, N fails because an empty text is no integer,
// and B is never reached, so the command ends up half updated while the grid still holds all that
// was typed.
TEST(ParameterDialog, AnIntegerErrorStopsTheCopyThereAndKeepsTheEntries) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  auto c = Comando("Sarvo_X", {{"A", "string"}, {"N", "integer"}, {"B", "string"}});
  nimbral::TfrmParametros dialogo(*c, nullptr);
  // Column 0 holds the parameter's name and type, column 1 its value.
  dialogo.grdParametros()->item(0, 1)->setText("abc");
  dialogo.grdParametros()->item(1, 1)->setText("");
  dialogo.grdParametros()->item(2, 1)->setText("xyz");
  dialogo.show();
  dialogo.btSalvar()->click();
  EXPECT_THAT(janela.errors,
              ElementsAre("Nimbral: O valor do parâmetro \"N\" deve ser um número inteiro"));
  // The dialog must stay open after the error, or the entries could not be corrected.
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_EQ(dialogo.grdParametros()->item(2, 1)->text(), "xyz");
  EXPECT_EQ(c->Parametros[0]->ValorTexto, "abc");
  EXPECT_TRUE(c->Parametros[0]->Preenchido);
  EXPECT_EQ(c->Parametros[2]->ValorTexto, "");
  EXPECT_FALSE(c->Parametros[2]->Preenchido);
}

// Outputs are filled by the run and not by the user, so their cells take no typing. Saving still
// marks them Preenchido, whereas an input left empty stays unfilled.
TEST(ParameterDialog, OutputRowsAreReadOnlyAndSaveAsFilled) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  auto c = Comando("Sarvo_X", {{"A", "string"}, {"var B", "integer"}, {"var C", "string"}});
  nimbral::TfrmParametros dialogo(*c, nullptr);
  QTableWidget* grade = dialogo.grdParametros();
  EXPECT_EQ(grade->item(0, 0)->text(), "A : string");
  EXPECT_TRUE(grade->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grade->item(0, 0)->flags() & Qt::ItemIsEditable);
  for (int linha : {1, 2}) {
    EXPECT_FALSE(grade->item(linha, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grade->item(linha, 1)->text(), "Variável de retorno de dados");
  }
  dialogo.btSalvar()->click();
  EXPECT_TRUE(c->Parametros[1]->Preenchido);
  // The cell shows the output text, which is no number, yet saving raises no integer error: an
  // output's cell is not parsed and the value is 0.
  EXPECT_EQ(c->Parametros[1]->ValorInteiro, 0);
  EXPECT_TRUE(c->Parametros[2]->Preenchido);
  EXPECT_FALSE(c->Parametros[0]->Preenchido);  // an empty text stays unfilled
}

// Closing with Finalizar copies nothing: the "depois" typed in the cell is dropped, the values set
// beforehand stay, and no message is shown.
TEST(ParameterDialog, FinalizarRightAfterOpeningLeavesEverything) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  auto c = Comando("Sarvo_X", {{"A", "string"}, {"N", "integer"}});
  // Values set without Preenchido, so that both a changed value and a changed flag would be
  // noticed below.
  c->Parametros[0]->ValorTexto = "antes";
  c->Parametros[1]->ValorInteiro = 7;
  nimbral::TfrmParametros dialogo(*c, nullptr);
  dialogo.show();
  dialogo.grdParametros()->item(0, 1)->setText("depois");
  dialogo.btnFinalizar()->click();
  EXPECT_FALSE(dialogo.isVisible());
  EXPECT_EQ(c->Parametros[0]->ValorTexto, "antes");
  EXPECT_FALSE(c->Parametros[0]->Preenchido);
  EXPECT_EQ(c->Parametros[1]->ValorInteiro, 7);
  EXPECT_THAT(janela.informations, IsEmpty());
}

// The dialog shows every row of the command with most parameters.
TEST(ParameterDialog, EveryRowOfTheItemSaleShows) {
  manager_testing::Application application;
  auto venda = Comando("Sarvo_VendeItem", {{"Codigo", "string"},
                                           {"Descricao", "string"},
                                           {"Aliquota", "string"},
                                           {"TipoQuantidade", "string"},
                                           {"Quantidade", "string"},
                                           {"CasasDecimais", "integer"},
                                           {"ValorUnitario", "string"},
                                           {"TipoDesconto", "string"},
                                           {"Desconto", "string"}});
  nimbral::TfrmParametros nove(*venda, nullptr);
  nove.show();
  // Lets the pending layout work run, so that the heights measured below are the final ones.
  QApplication::processEvents();
  QTableWidget* linhas = nove.grdParametros();
  ASSERT_EQ(linhas->rowCount(), 9);
  // Row 8 is the ninth and last. Its top plus its height is its lower edge, which must fall within
  // the viewport, or the user would have to scroll to reach it.
  EXPECT_LE(linhas->rowViewportPosition(8) + linhas->rowHeight(8), linhas->viewport()->height());
}

// The check runs when the current cell moves away from the CNPJ. An invalid number gives one
// warning box and shows the label; a valid one hides the label again. Each move to row 1 below
// stands for the user leaving the cell.
TEST(ParameterDialog, TheOwnersCnpjIsCheckedOnItsDigitsWhenItsCellIsLeft) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  auto c = Comando("Sarvo_ProgramaProprietario", {{"Cnpj", "string"}, {"IE", "string"}});
  nimbral::TfrmParametros dialogo(*c, nullptr);
  dialogo.show();
  QTableWidget* grade = dialogo.grdParametros();
  grade->setCurrentCell(0, 1);
  grade->setCurrentCell(1, 1);  // passing through unedited asks nothing
  EXPECT_THAT(janela.warnings, IsEmpty());
  grade->setCurrentCell(0, 1);
  // Fourteen ones have the right length but wrong check digits: the first twelve weigh 58, 58
  // modulo 11 leaves 3, and so the first check digit would have to be 8.
  grade->item(0, 1)->setText("11.111.111/1111-11");
  grade->setCurrentCell(1, 1);
  EXPECT_THAT(janela.warnings,
              ElementsAre("Atenção!: CNPJ Inválido. Por favor, entre com um CNPJ válido"));
  EXPECT_TRUE(dialogo.lblCNPJInvalido()->isVisible());

  // A number whose check digits, 8 and 1, do fit. Setting the text alone is not leaving the cell,
  // so the current cell goes there and away again.
  grade->item(0, 1)->setText("11.222.333/0001-81");
  grade->setCurrentCell(0, 1);
  grade->setCurrentCell(1, 1);
  EXPECT_FALSE(dialogo.lblCNPJInvalido()->isVisible());
  // Still the one warning from before: a valid number adds none.
  EXPECT_EQ(janela.warnings.size(), 1u);
  dialogo.btSalvar()->click();
  EXPECT_THAT(janela.informations, ElementsAre("Parâmetros Salvos com sucesso!"));

  // Saving with an invalid one shows only the CNPJ box and stays open.
  auto d = Comando("Sarvo_ProgramaProprietario", {{"Cnpj", "string"}});
  nimbral::TfrmParametros outro(*d, nullptr);
  outro.show();
  // An empty CNPJ is refused on saving, although passing through the untouched empty cell asked
  // nothing.
  outro.grdParametros()->item(0, 1)->setText("");
  outro.btSalvar()->click();
  EXPECT_TRUE(outro.isVisible());
  // The recorder is shared with the first dialog, so the counts add up: one warning from each
  // dialog, and one success message, from the first only.
  EXPECT_EQ(janela.warnings.size(), 2u);
  EXPECT_EQ(janela.informations.size(), 1u);
}

// The mask covers what is drawn and what the editor shows, while the item and the editor keep the
// real text. Masking the data itself would save the bullets as the password.
TEST(ParameterDialog, ThePasswordIsMaskedOnScreenAndWhileTyped) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  auto c = Comando("Sarvo_ProgramaProprietario", {{"Cnpj", "string"}, {"Senha", "string"}});
  c->Parametros[1]->ValorTexto = "segredo";
  nimbral::TfrmParametros dialogo(*c, nullptr);
  dialogo.show();
  QTableWidget* grade = dialogo.grdParametros();
  // One bullet (U+25CF) for each of the seven letters.
  EXPECT_EQ(dialogo.TextoMostrado(1, 1), QString(7, QChar(0x25CF)));
  EXPECT_EQ(dialogo.TextoMostrado(1, 0), "Senha : string");  // the name stays readable
  // The unfilled value of the other row stays empty, so the mask adds no characters of its own.
  EXPECT_EQ(dialogo.TextoMostrado(0, 1), "");
  grade->setCurrentCell(1, 1);
  grade->editItem(grade->item(1, 1));
  QLineEdit* campo = nullptr;  // the password's editor (the first value's may still be there)
  for (QLineEdit* editor : grade->findChildren<QLineEdit*>()) {
    // The editor is recognised by its text, which also proves that it was loaded with the real
    // value and not with the bullets.
    if (editor->text() == "segredo") campo = editor;
  }
  ASSERT_NE(campo, nullptr);
  // Password mode changes only the display; text() still returns what was typed.
  EXPECT_EQ(campo->echoMode(), QLineEdit::Password);
  EXPECT_EQ(campo->text(), "segredo");
}

// The dialog opens editing its first value the user can type: typing goes straight into it.
TEST(ParameterDialog, OpensWithTheFirstTypableValueInEdit) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  // The output comes first on purpose: row 0 cannot be typed in, so editing has to start at row 1.
  auto c = Comando("Sarvo_X", {{"var A", "string"}, {"B", "string"}, {"C", "string"}});
  nimbral::TfrmParametros dialogo(*c, nullptr);
  dialogo.show();
  QApplication::processEvents();
  QTableWidget* grade = dialogo.grdParametros();
  EXPECT_EQ(grade->currentRow(), 1);
  EXPECT_EQ(grade->currentColumn(), 1);
  // The focus must be in a cell editor and not in the grid itself; the cast gives null for a
  // widget of another class.
  auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(campo, nullptr);
  QTest::keyClicks(campo, "xyz");
  // Leaving the editor with Tab commits its text to the item, which is read next.
  QTest::keyClick(campo, Qt::Key_Tab);
  EXPECT_EQ(grade->item(1, 1)->text(), "xyz");
}

// Tab goes from value to value, over the names and the output rows (a value typed on a name was
// lost), and Enter in a cell commits it before saving.
TEST(ParameterDialog, TabMovesBetweenValuesAndEnterSavesTheCellInEdit) {
  manager_testing::Application application;
  manager_testing::RecordingWindow janela;
  // B is an output between two inputs, so Tab from row 0 has to land on row 2.
  auto c =
      Comando("Sarvo_X", {{"A", "string"}, {"var B", "string"}, {"C", "string"}, {"D", "string"}});
  nimbral::TfrmParametros dialogo(*c, nullptr);
  dialogo.show();
  dialogo.activateWindow();
  QApplication::processEvents();
  for (const char* valor : {"um", "dois"}) {
    // The focused widget is looked up anew for each key, because every move to another cell can
    // bring another editor.
    QTest::keyClicks(QApplication::focusWidget(), valor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QTest::keyClicks(QApplication::focusWidget(), "tres");
  // The cell is still in edit here. Enter has to commit "tres" first and save afterwards, or D
  // would be saved without it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_THAT(janela.informations, ElementsAre("Parâmetros Salvos com sucesso!"));
  EXPECT_EQ(c->Parametros[0]->ValorTexto, "um");
  EXPECT_EQ(c->Parametros[2]->ValorTexto, "dois");
  EXPECT_EQ(c->Parametros[3]->ValorTexto, "tres");

  // Shift+Tab goes back the same way.
  nimbral::TfrmParametros outro(*c, nullptr);
  outro.show();
  outro.activateWindow();
  QApplication::processEvents();
  // Rows visited: from 0 Tab goes to 2, then to 3, and Shift+Tab returns to 2. Row 1, the output,
  // is skipped.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(outro.grdParametros()->currentRow(), 2);
  EXPECT_EQ(outro.grdParametros()->currentColumn(), 1);
}

// --- The page ---

class SequencePage : public testing::Test {
 protected:
  // The catalogue and um.seq are written before Abre, which reads both. The page itself is already
  // built at this point, as a member, but its lists are filled only by Abre.
  SequencePage() {
    EXPECT_TRUE(nimbral::GravaCatalogo(platform::HostProgramFolder()));
    std::filesystem::create_directory(host.Host() + "/Sequencias");
    host.Write("host/Sequencias/um.seq", "Sarvo_LeituraX();0\r\n");
    // An empty hook in place of the parameter dialog, so that commands with parameters can be
    // added without one opening.
    pagina.logica().EditaParametros = [](nimbral::TComando&) {};
    pagina.show();
    pagina.Abre();
  }
  template <class T>
  T* Controle(const char* nome) {
    // Controls are found by object name and class, so renaming one on the page breaks these tests
    // here. A miss is reported with the name and returns null.
    T* controle = pagina.findChild<T*>(nome);
    EXPECT_NE(controle, nullptr) << nome;
    return controle;
  }
  // Asks as a QWidget, so one helper serves buttons, lists and fields alike. In Qt a control
  // inside a disabled parent also counts as disabled.
  bool Habilitado(const char* nome) { return Controle<QWidget>(nome)->isEnabled(); }

  // Members are built in this order and destroyed in reverse: the page comes last and goes first,
  // so the application, the folder, the recorder and the library outlast it.
  manager_testing::Application application;
  testing_support::HostFolder host;
  manager_testing::RecordingWindow janela;
  manager_testing::ScriptedLibrary sarvo;
  nimbral::TfrmSeqComandos pagina;
};

// Follows one session: empty page, category chosen, two commands added, moved and removed, then a
// saved file opened and cleared. Each step relies on the state the one before it left.
TEST_F(SequencePage, EnablingFollowsTheSequence) {
  for (const char* nome : {"btAdicionarComando", "btRemoverComando", "btLerParametros",
                           "btLimparSequencia", "btUp", "btDown"}) {
    EXPECT_FALSE(Habilitado(nome)) << nome;
  }
  // These four do not depend on the sequence, so they are enabled even while it is empty.
  for (const char* nome :
       {"btExcluirArquivo", "btAbrirSequencia", "btExecutarSequencia", "btSalvarSequencia"}) {
    EXPECT_TRUE(Habilitado(nome)) << nome;
  }
  EXPECT_FALSE(Controle<QLineEdit>("edtNomeArquivo")->isVisible());
  EXPECT_THAT(janela.errors, IsEmpty());
  auto* salvas = Controle<QListWidget>("List_SequenciasSalvas");
  ASSERT_EQ(salvas->count(), 1);

  auto* tipos = Controle<QListWidget>("List_TipoComandos");
  // One row for each category of the catalogue.
  ASSERT_EQ(tipos->count(), 11);
  Controle<QPushButton>("btAdicionarComando")->click();  // nothing chosen: nothing happens
  tipos->setCurrentRow(3);
  // setCurrentRow does not emit itemClicked, so the click is emitted by hand; the commands of the
  // category are listed in answer to it.
  emit tipos->itemClicked(tipos->item(3));
  EXPECT_TRUE(Habilitado("btAdicionarComando"));
  Controle<QPushButton>("btAdicionarComando")->click();  // no command selected: nothing
  auto* sequencia = Controle<QListWidget>("ListSequenciaAtual");
  EXPECT_EQ(sequencia->count(), 0);

  auto* comandos = Controle<QListWidget>("List_Comandos");
  comandos->setCurrentRow(0);
  Controle<QPushButton>("btAdicionarComando")->click();
  comandos->setCurrentRow(1);
  Controle<QPushButton>("btAdicionarComando")->click();
  // Two commands are the least that lets one of them have a neighbour below and none above.
  ASSERT_EQ(sequencia->count(), 2);
  for (const char* nome : {"btRemoverComando", "btLerParametros", "btLimparSequencia"}) {
    EXPECT_TRUE(Habilitado(nome)) << nome;
  }
  sequencia->setCurrentRow(0);
  emit sequencia->itemClicked(sequencia->item(0));
  // The first command cannot go up, and the last cannot go down.
  EXPECT_FALSE(Habilitado("btUp"));
  EXPECT_TRUE(Habilitado("btDown"));
  Controle<QAbstractButton>("btDown")->click();
  // The selection follows the moved command to row 1, and the two buttons swap their states with
  // it.
  EXPECT_EQ(sequencia->currentRow(), 1);
  EXPECT_TRUE(Habilitado("btUp"));
  EXPECT_FALSE(Habilitado("btDown"));

  // Answers yes to questions from here on, so that the removals go through.
  janela.answer = true;
  Controle<QPushButton>("btRemoverComando")->click();
  // Selects the remaining command explicitly, so the second removal does not depend on where the
  // first left the selection.
  sequencia->setCurrentRow(0);
  Controle<QPushButton>("btRemoverComando")->click();
  EXPECT_EQ(sequencia->count(), 0);
  // Back to the starting state: the three buttons enabled by the first command are disabled when
  // the last one goes.
  for (const char* nome : {"btRemoverComando", "btLerParametros", "btLimparSequencia"}) {
    EXPECT_FALSE(Habilitado(nome)) << nome;
  }

  salvas->setCurrentRow(0);
  Controle<QPushButton>("btAbrirSequencia")->click();
  EXPECT_EQ(sequencia->count(), 1);
  // Opening also puts the file's name, extension included, in the name field, though the field was
  // hidden at the start.
  EXPECT_EQ(Controle<QLineEdit>("edtNomeArquivo")->text(), "um.seq");
  EXPECT_TRUE(Habilitado("btLimparSequencia"));
  Controle<QPushButton>("btLimparSequencia")->click();
  EXPECT_EQ(sequencia->count(), 0);
  EXPECT_FALSE(Habilitado("btLimparSequencia"));
}

// Saving takes two buttons: the first only reveals the name field, the second writes the file and
// hides it again. No command was added here, so an empty sequence can be saved as well.
TEST_F(SequencePage, SavingShowsTheNameAndHidesItOnceSaved) {
  Controle<QPushButton>("btSalvarSequencia")->click();
  auto* nome = Controle<QLineEdit>("edtNomeArquivo");
  EXPECT_TRUE(nome->isVisible());
  nome->setText(" dois ");
  Controle<QPushButton>("btExecSalvar")->click();
  EXPECT_FALSE(nome->isVisible());
  // The name is trimmed, and the trimmed form is written back to the field.
  EXPECT_EQ(nome->text(), "dois");
  EXPECT_TRUE(host.Exists("host/Sequencias/dois.seq"));
  // The list of saved files is refreshed by the save: um.seq from the fixture and the new
  // dois.seq.
  EXPECT_EQ(Controle<QListWidget>("List_SequenciasSalvas")->count(), 2);
  EXPECT_THAT(janela.informations, ElementsAre("Sequência salva com sucesso!"));
}

}  // namespace
