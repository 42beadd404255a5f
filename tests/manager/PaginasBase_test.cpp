// The pages on dmQuadrel, with a real base.fdb in a temporary program folder: the sell-item page
// (what it sends to the printer, the double click, saving and deleting products) and the
// cheque-layout manager (saving, clearing, Cheques.ini export and import); then a sale on the
// emulator and a layout saved on the page printed by the library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/calls/ECF.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/main/Paginas.h"
#include "manager/pages/comandos/ChequesIni.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/pages/kit/EnhEdit.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::Clica;
using manager_testing::Controle;
using manager_testing::Layout;
using manager_testing::RecordingWindow;
using nimbral::LayoutCheque;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using manager_testing::kFalha;
using manager_testing::kSucesso;

// Each test gets its own database module over a temporary folder, and the pages reach that module
// through the global pointer set with DefineDmQuadrel. Tests seed rows with Produto or Cheque,
// open a page with Abre, drive its controls by object name, then compare what RecordingWindow
// recorded with the rows read back from the module. Seeding before Abre matters, since the pages
// select and show a row as soon as they open.
class PaginasBaseTest : public testing::Test {
 protected:
  PaginasBaseTest() {
    // The Firebird client takes default credentials from these two variables, so a value left in
    // the developer's shell could change how the module connects.
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
    std::string erro;
    // EXPECT and not ASSERT, because the fatal assertions return from the function and gtest does
    // not allow that in a constructor.
    EXPECT_TRUE(modulo.DataModuleCreate(erro)) << erro;
    nimbral::DefineDmQuadrel(&modulo);
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while modulo is still alive and never points at a dead module.
  ~PaginasBaseTest() override { nimbral::DefineDmQuadrel(nullptr); }

  // Builds a page from its registered class name and hands ownership to the caller. The page is a
  // local of the test body, so it is gone before the fixture clears the global module. Pending
  // events are processed before returning, so that the geometry and selection the tests rely on
  // have settled.
  std::unique_ptr<nimbral::PageWidget> Abre(const char* classe) {
    nimbral::FabricaPagina fabrica = nimbral::ProcuraPagina(classe);
    EXPECT_TRUE(fabrica) << classe;
    std::unique_ptr<nimbral::PageWidget> pagina(fabrica());
    pagina->resize(900, 700);
    pagina->show();
    pagina->Abre();
    QApplication::processEvents();
    return pagina;
  }

  // Sets the text from code, without key events, so whatever the page does on typed keys is not
  // exercised here.
  static void Poe(QWidget& pagina, const char* nome, const QString& texto) {
    Controle<QLineEdit>(pagina, nome)->setText(texto);
  }
  static QString Texto(QWidget& pagina, const char* nome) {
    return Controle<QLineEdit>(pagina, nome)->text();
  }

  // Stores the product through the module itself, not through the page, and passes the product
  // list as the one to refresh. A failed ASSERT here ends only this helper; the calling test or
  // constructor goes on with the failure recorded.
  void Produto(const QString& codigo, const QString& descricao, const QString& aliquota,
               const QString& unidade, int casas, const QString& valor) {
    ASSERT_TRUE(modulo.Grava("inserir produto", "SALVAR_PRODUTO",
                             {{"COD_PRODUTO", codigo},
                              {"DESCRICAO_PRODUTO", descricao},
                              {"ALIQUOTA_PRODUTO", aliquota},
                              {"UNIDADE_PRODUTO", unidade},
                              {"CASASDECIMAIS_PRODUTO", casas},
                              {"VALORUNITARIO_PRODUTO", valor}},
                             modulo.ibListaProdutos()));
  }

  // Uses the same SALVAR_CHEQUE statement for each seeded layout, with the parameters built by the
  // library of the pages, so a seeded row has the same form as one read back by Layouts.
  void Cheque(const LayoutCheque& layout) {
    ASSERT_TRUE(modulo.Grava("salvar layout", "SALVAR_CHEQUE", nimbral::ParametrosCheque(layout),
                             modulo.ibListaCheques()));
  }

  // Reads the codes in the order of the list model, so comparisons check the sorting as well as
  // the content.
  std::vector<std::string> Codigos() const {
    std::vector<std::string> codigos;
    const QSqlQueryModel* lista = modulo.ibListaProdutos();
    for (int i = 0; i < lista->rowCount(); ++i) {
      codigos.push_back(
          lista->record(i).value(QStringLiteral("COD_PRODUTO")).toString().toStdString());
    }
    return codigos;
  }

  // Reads the table back as layouts that can be compared as whole values. A failed read is
  // reported here, so an empty result with no failure really means an empty table.
  std::vector<LayoutCheque> Layouts() const {
    std::vector<LayoutCheque> layouts;
    std::string erro;
    EXPECT_TRUE(nimbral::LayoutsDaLista(modulo, layouts, erro)) << erro;
    return layouts;
  }

  // Forgets what the window recorded so far, so that the next exact comparison sees only the
  // following step. The prepared answer to questions is left as it was.
  void Limpa() {
    window.lines.clear();
    window.questions.clear();
    window.informations.clear();
    window.errors.clear();
  }

  // Members are built in this order and destroyed in reverse: the temporary folder exists before
  // the module opens its database in it and is removed only after the module is gone.
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::Application application;
  RecordingWindow window;
  nimbral::TdmQuadrel modulo;
};

// ---- The sell-item page on the scripted library ----

class VendeItemTest : public PaginasBaseTest {
 protected:
  // The decimals 2, 3 and 7 are chosen on purpose: 7 is a count for which the page has no radio
  // button. The base constructor has already opened the database when these rows are stored.
  VendeItemTest() {
    Produto("10", "Arroz", "T1", "KG", 2, "4,99");
    Produto("20", "Feij\u00e3o", "FF", "UN", 3, "7,125");
    Produto("30", "Sal", "II", "PC", 7, "1,000");
  }

  // Stands in for the printer library: it records each call as text and gives prepared answers. It
  // belongs to this fixture only, so the cheque tests run without it.
  manager_testing::ScriptedLibrary sarvo;
};

// One sale and the exact call it must cause. The case name becomes part of the test name, so it
// may hold only letters, digits and underscores. The row counts from 0, and the expected call
// holds the bytes sent to the library, not UTF-8.
struct Venda {
  const char* caso;
  int linha;
  bool porcentagem;
  const char* desconto;
  std::string chamada;
};

class VendeItemArgumentos : public VendeItemTest, public testing::WithParamInterface<Venda> {};

// The row is selected first, because that fills the product edits, and the radio button is clicked
// before the discount is set, because the click changes the digits and decimals that edit accepts.
TEST_P(VendeItemArgumentos, SendTheRowsEditsWithTheDiscountTypeAndDecimals) {
  const Venda& venda = GetParam();
  auto pagina = Abre("TfrmVendeItem");
  Controle<QTableView>(*pagina, "grdProdutos")->selectRow(venda.linha);
  Poe(*pagina, "edtQuantidade", QStringLiteral("2,500"));
  Controle<QRadioButton>(*pagina, venda.porcentagem ? "rbPorcentagem" : "rbValor")->click();
  Poe(*pagina, "edtValorDesconto", QString::fromUtf8(venda.desconto));
  Clica(*pagina, "btnVenderItem");
  // A sale with a discount reads the item counter around it.
  EXPECT_THAT(manager_testing::CallsWithout(sarvo.calls, "Sarvo_UltimoItemVendido"),
              ElementsAre(venda.chamada));
  EXPECT_THAT(window.lines, ElementsAre("-> Vendendo Item", kSucesso));
}

// The item counter is the only difference between the two cases: the sale call fails in both, and
// comparing the count before and after it tells whether the item itself went through.
struct DescontoRecusado {
  const char* caso;
  const char* depois;  // the item counter after the failed sale (before: 1)
  std::vector<std::string> linhas;
};

class VendeItemDescontoRecusado : public VendeItemTest,
                                  public testing::WithParamInterface<DescontoRecusado> {};

// The discount follows the item: a refused discount leaves the item sold, and the log says so.
TEST_P(VendeItemDescontoRecusado, TheLogSaysWhetherTheItemWasSold) {
  const DescontoRecusado& caso = GetParam();
  // The two answers are used in order: the first is the count read before the sale, the second the
  // count read after it. Going from 1 to 2 means the item was sold and only the discount refused;
  // staying at 1 means nothing was sold.
  sarvo.Answer("Sarvo_UltimoItemVendido", 1, {"1"});
  sarvo.Answer("Sarvo_UltimoItemVendido", 1, {caso.depois});
  sarvo.Answer("Sarvo_VendeItem", 0);
  // Given for every call, so the test does not depend on how many times the page asks for the
  // printer's error.
  sarvo.Always("Sarvo_RetornoImpressora", 1, {"8012", "Valor do desconto invalido"});
  // No row is selected here: the page opens on the first product, which is enough for a sale.
  auto pagina = Abre("TfrmVendeItem");
  Poe(*pagina, "edtQuantidade", QStringLiteral("1"));
  Poe(*pagina, "edtValorDesconto", QStringLiteral("50"));
  Clica(*pagina, "btnVenderItem");
  EXPECT_EQ(window.lines, caso.linhas);
}

// The sold case must name the refused discount in its last line and not report a failed operation,
// or the operator might sell the same item twice.
INSTANTIATE_TEST_SUITE_P(
    Table, VendeItemDescontoRecusado,
    testing::Values(
        DescontoRecusado{"ItemSold",
                         "2",
                         {"-> Vendendo Item", "  <- Item vendido",
                          "<- Desconto recusado: Erro n\u00ba: 8012 - Valor do desconto invalido"}},
        DescontoRecusado{
            "NothingSold",
            "1",
            {"-> Vendendo Item", "  <- Erro n\u00ba: 8012 - Valor do desconto invalido",
             "<- Opera\u00e7\u00e3o falhou!"}}),
    [](const testing::TestParamInfo<DescontoRecusado>& info) {
      return std::string(info.param.caso);
    });

// A zero in any spelling goes out as "0,00" with no discount type, whichever radio button is set,
// while an empty edit stays empty. The Percentage row writes the accented letter as the single
// Latin-1 byte E3; the escape ends there because the next letter, o, is not a hexadecimal digit.
// The Value row was stored with 7 decimals and is sent with 3.
INSTANTIATE_TEST_SUITE_P(
    Table, VendeItemArgumentos,
    testing::Values(
        Venda{"ZeroWithPercentage", 0, true, "0",
              R"(Sarvo_VendeItem("10","Arroz","T1","KG","2,500",2,"4,99","","0,00"))"},
        Venda{"ZeroWithValue", 0, false, "0",
              R"(Sarvo_VendeItem("10","Arroz","T1","KG","2,500",2,"4,99","","0,00"))"},
        Venda{"ZeroWithDecimals", 0, true, "0,00",
              R"(Sarvo_VendeItem("10","Arroz","T1","KG","2,500",2,"4,99","","0,00"))"},
        Venda{"Empty", 0, true, "",
              R"(Sarvo_VendeItem("10","Arroz","T1","KG","2,500",2,"4,99","",""))"},
        Venda{"Percentage", 1, true, "10,50",
              "Sarvo_VendeItem(\"20\",\"Feij\xE3o\",\"FF\",\"UN\",\"2,500\",3,\"7,125\",\"%\","
              "\"10,50\")"},
        // An amount has two decimals too: "150" once reached the printer as R$ 1,50.
        Venda{"Value", 2, false, "150",
              R"(Sarvo_VendeItem("30","Sal","II","PC","2,500",3,"1,000","$","150,00"))"}),
    [](const testing::TestParamInfo<Venda>& info) { return std::string(info.param.caso); });

// Opening shows row 0, whose 2 decimals check rb2. Row 2 was stored with 7 decimals and checks
// rb3. Quantity and discount belong to the sale and not to the product, so the values 3 and 5 must
// survive the change of row.
TEST_F(VendeItemTest, ARowFillsTheEditsButNotTheQuantityNorTheDiscount) {
  auto pagina = Abre("TfrmVendeItem");
  EXPECT_EQ(Texto(*pagina, "edtCodProduto"), QStringLiteral("10"));
  EXPECT_TRUE(Controle<QRadioButton>(*pagina, "rb2")->isChecked());
  Poe(*pagina, "edtQuantidade", QStringLiteral("3"));
  Poe(*pagina, "edtValorDesconto", QStringLiteral("5"));
  Controle<QTableView>(*pagina, "grdProdutos")->selectRow(2);
  EXPECT_EQ(Texto(*pagina, "edtCodProduto"), QStringLiteral("30"));
  EXPECT_EQ(Texto(*pagina, "edtDescricao"), QStringLiteral("Sal"));
  EXPECT_EQ(Texto(*pagina, "edtAliquota"), QStringLiteral("II"));
  EXPECT_EQ(Texto(*pagina, "edtUnidade"), QStringLiteral("PC"));
  EXPECT_EQ(Texto(*pagina, "edtR"), QStringLiteral("1,000"));
  EXPECT_TRUE(Controle<QRadioButton>(*pagina, "rb3")->isChecked());
  EXPECT_EQ(Texto(*pagina, "edtQuantidade"), QStringLiteral("3"));
  EXPECT_EQ(Texto(*pagina, "edtValorDesconto"), QStringLiteral("5"));
}

// The two radio pairs are independent: switching the discount type leaves the price at the 2
// decimals of row 0, and only rb2 and rb3 change it. Each state is reached by a click and not by
// setting the button directly, so the page's handlers run.
TEST_F(VendeItemTest, TheEditsFollowTheRadioButtons) {
  auto pagina = Abre("TfrmVendeItem");
  auto* desconto = Controle<nimbral::EnhEdit>(*pagina, "edtValorDesconto");
  auto* valor = Controle<nimbral::EnhEdit>(*pagina, "edtR");
  Controle<QRadioButton>(*pagina, "rbPorcentagem")->click();
  desconto->setText(QStringLiteral("1"));
  // A percentage of 2 integer digits, an amount of 8; nothing typed is cut (the kit refuses).
  EXPECT_EQ(desconto->maxDigits(), 2);
  EXPECT_TRUE(desconto->percentage());
  EXPECT_EQ(desconto->decimals(), 2);
  Controle<QRadioButton>(*pagina, "rbValor")->click();
  desconto->setText(QStringLiteral("2"));
  EXPECT_EQ(desconto->maxDigits(), 8);
  EXPECT_FALSE(desconto->percentage());
  EXPECT_EQ(desconto->decimals(), 2);
  EXPECT_EQ(valor->decimals(), 2);
  Controle<QRadioButton>(*pagina, "rb3")->click();
  EXPECT_EQ(valor->decimals(), 3);
  Controle<QRadioButton>(*pagina, "rb2")->click();
  EXPECT_EQ(valor->decimals(), 2);
}

// A double click on a row sells one of that row's product.
TEST_F(VendeItemTest, DoubleClickSellsOneOfTheRow) {
  auto pagina = Abre("TfrmVendeItem");
  auto* grade = Controle<QTableView>(*pagina, "grdProdutos");
  // Row 1, column 1, in viewport coordinates. The item view takes its mouse events through the
  // viewport, so the events must be sent there, and the point must be inside it to hit the row.
  const QPoint ponto = grade->visualRect(grade->model()->index(1, 1)).center();
  ASSERT_TRUE(grade->viewport()->rect().contains(ponto));
  const QPointF global = grade->viewport()->mapToGlobal(QPointF(ponto));
  // This is the sequence Qt delivers for a real double click: the second press arrives as a
  // MouseButtonDblClick. The first press moves the selection from row 0 to row 1, so the edits
  // already hold product 20 when the sale starts.
  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    // The buttons argument holds what is still pressed after the event, so it is empty on a
    // release.
    const Qt::MouseButtons botoes =
        tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent evento(tipo, QPointF(ponto), global, Qt::LeftButton, botoes, Qt::NoModifier);
    QApplication::sendEvent(grade->viewport(), &evento);
  }
  // The page writes the quantity itself. With no discount the item counter is not read, so the
  // calls are compared here without filtering.
  EXPECT_EQ(Texto(*pagina, "edtQuantidade"), QStringLiteral("1,000"));
  EXPECT_THAT(
      sarvo.calls,
      ElementsAre("Sarvo_VendeItem(\"20\",\"Feij\xE3o\",\"FF\",\"UN\",\"1,000\",3,\"7,125\","
                  "\"\",\"\")"));
  EXPECT_THAT(window.lines, ElementsAre("-> Vendendo Item", kSucesso));
}

// Row 1 is product 20 while the edit says 30; the deletion must take 20. A refused question must
// leave all three rows, and the second run shows that the same action works once the answer is
// yes. Nothing goes to the log or the printer.
TEST_F(VendeItemTest, DeleteTakesTheGridsRowWhateverTheCodeEditShows) {
  auto pagina = Abre("TfrmVendeItem");
  Controle<QTableView>(*pagina, "grdProdutos")->selectRow(1);
  Poe(*pagina, "edtCodProduto", QStringLiteral("30"));
  auto* excluir = Controle<QAction>(*pagina, "btExcluirProduto");
  window.answer = false;
  excluir->trigger();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"10", "20", "30"}));
  window.answer = true;
  excluir->trigger();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"10", "30"}));
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente excluir o produto?",
                                            "Nimbral: Deseja realmente excluir o produto?"));
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(sarvo.calls, IsEmpty());
}

// Code 15 exists in no row and is inserted; code 10 exists and is replaced, so the row count grows
// only once. The list is ordered by code, which puts 15 at index 1 between 10 and 20.
TEST_F(VendeItemTest, SaveStoresTheEditsUnderTheirCodeAndReplacesAnExistingOne) {
  auto pagina = Abre("TfrmVendeItem");
  Poe(*pagina, "edtCodProduto", QStringLiteral("15"));
  Poe(*pagina, "edtDescricao", QStringLiteral("A\u00e7\u00facar"));
  Poe(*pagina, "edtAliquota", QStringLiteral("T2"));
  Poe(*pagina, "edtUnidade", QStringLiteral("KG"));
  Poe(*pagina, "edtR", QStringLiteral("3,459"));
  Controle<QRadioButton>(*pagina, "rb3")->click();
  Clica(*pagina, "btSalvarProduto");
  ASSERT_EQ(Codigos(), (std::vector<std::string>{"10", "15", "20", "30"}));
  QSqlRecord salvo = modulo.ibListaProdutos()->record(1);
  EXPECT_EQ(salvo.value(QStringLiteral("DESCRICAO_PRODUTO")).toString(),
            QStringLiteral("A\u00e7\u00facar"));
  EXPECT_EQ(salvo.value(QStringLiteral("ALIQUOTA_PRODUTO")).toString(), QStringLiteral("T2"));
  EXPECT_EQ(salvo.value(QStringLiteral("UNIDADE_PRODUTO")).toString(), QStringLiteral("KG"));
  EXPECT_EQ(salvo.value(QStringLiteral("CASASDECIMAIS_PRODUTO")).toInt(), 3);
  EXPECT_EQ(salvo.value(QStringLiteral("VALORUNITARIO_PRODUTO")).toString(),
            QStringLiteral("3,459"));

  // The list was read again: the saved product is still the one selected and shown.
  EXPECT_EQ(Controle<QTableView>(*pagina, "grdProdutos")->currentIndex().row(), 1);
  EXPECT_EQ(Texto(*pagina, "edtCodProduto"), QStringLiteral("15"));
  EXPECT_EQ(Texto(*pagina, "edtDescricao"), QStringLiteral("A\u00e7\u00facar"));
  // Selecting row 0 refills all the edits, so only the description differs from the stored product
  // when it is saved.
  Controle<QTableView>(*pagina, "grdProdutos")->selectRow(0);
  Poe(*pagina, "edtDescricao", QStringLiteral("Arroz integral"));
  Clica(*pagina, "btSalvarProduto");
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"10", "15", "20", "30"}));
  EXPECT_EQ(modulo.ibListaProdutos()->record(0).value(QStringLiteral("DESCRICAO_PRODUTO")),
            QStringLiteral("Arroz integral"));
  EXPECT_EQ(Texto(*pagina, "edtCodProduto"), QStringLiteral("10"));
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente salvar o produto?",
                                            "Nimbral: Deseja realmente salvar o produto?"));
  EXPECT_THAT(window.lines, IsEmpty());

  // The euro sign has no place in ISO8859_1, while the accented e has, so the message names only
  // the euro sign. The save must fail as a whole and leave the earlier description in the table.
  Poe(*pagina, "edtDescricao", QStringLiteral("Caf\u00e9 \u20ac"));
  Clica(*pagina, "btSalvarProduto");
  EXPECT_THAT(window.informations,
              ElementsAre("Erro ao inserir produto: Caractere fora do conjunto ISO8859_1: \u20ac"));
  EXPECT_EQ(modulo.ibListaProdutos()->record(0).value(QStringLiteral("DESCRICAO_PRODUTO")),
            QStringLiteral("Arroz integral"));
}

// ---- The cheque-layout manager ----

class GerenciaLayoutsTest : public PaginasBaseTest {
 protected:
  // The page's position edits in file order.
  static std::vector<QSpinBox*> Posicoes(QWidget& pagina) {
    // Index i here matches index i of LayoutCheque::posicoes, since both follow kPosicoesCheque;
    // the tests rely on it to compare edits with layouts. The pointers belong to the page and are
    // valid only while it lives.
    std::vector<QSpinBox*> posicoes;
    for (const char* chave : nimbral::kPosicoesCheque) {
      posicoes.push_back(Controle<QSpinBox>(pagina, ("edt" + std::string(chave)).c_str()));
    }
    return posicoes;
  }
};

TEST_F(GerenciaLayoutsTest, SaveTakesWholeNumbersOnlyThenStoresTheLayout) {
  auto pagina = Abre("TfrmGerenciaLayouts");
  Poe(*pagina, "edtNumeroBanco", QStringLiteral("237"));
  Poe(*pagina, "edtNomeBanco", QStringLiteral("Bradesco"));
  std::vector<QSpinBox*> posicoes = Posicoes(*pagina);
  // Consecutive values from 100 give every position its own number, so two swapped fields would
  // show up when compared with Layout(237, "Bradesco", 100).
  for (size_t i = 0; i < posicoes.size(); ++i) posicoes[i]->setValue(100 + int(i));

  // A letter in a position or in the bank number does nothing.
  for (QWidget* campo : {static_cast<QWidget*>(posicoes[3]),
                         static_cast<QWidget*>(Controle<QLineEdit>(*pagina, "edtNumeroBanco"))}) {
    campo->setFocus();
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(campo, &letra);
  }
  EXPECT_EQ(posicoes[3]->text(), QStringLiteral("103"));
  EXPECT_EQ(Texto(*pagina, "edtNumeroBanco"), QStringLiteral("237"));

  // Leaves the spin box without text. The page must refuse before it asks anything, hence the
  // empty list of questions. The value is put back to 114, which is 100 + 14, so the later
  // comparison holds.
  posicoes[14]->clear();
  Clica(*pagina, "btSalvarLayout");
  EXPECT_THAT(window.informations,
              ElementsAre("Digite apenas números nas posições e no número do banco"));
  EXPECT_THAT(window.questions, IsEmpty());
  posicoes[14]->setValue(114);
  Limpa();

  // Answering no must stop before the first log line. The list of questions is not cleared between
  // the two clicks, so it holds one entry for each.
  window.answer = false;
  Clica(*pagina, "btSalvarLayout");
  EXPECT_THAT(window.lines, IsEmpty());
  window.answer = true;
  Clica(*pagina, "btSalvarLayout");
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente salvar layout de cheque?",
                                            "Nimbral: Deseja realmente salvar layout de cheque?"));
  EXPECT_THAT(window.lines, ElementsAre("-> Salvando Layout de Cheque.", kSucesso));
  EXPECT_THAT(Layouts(), ElementsAre(Layout(237, "Bradesco", 100)));

  // The same bank again replaces it; a name the database cannot hold fails with its box.
  posicoes[0]->setValue(7);
  Clica(*pagina, "btSalvarLayout");
  LayoutCheque trocado = Layout(237, "Bradesco", 100);
  trocado.posicoes[0] = 7;
  EXPECT_THAT(Layouts(), ElementsAre(trocado));
  Limpa();
  // Unlike the product page, this save writes to the log, so the failure appears both in a box and
  // as the closing log line.
  Poe(*pagina, "edtNomeBanco", QStringLiteral("\u20ac"));
  Clica(*pagina, "btSalvarLayout");
  EXPECT_THAT(window.informations,
              ElementsAre("Erro ao salvar layout: Caractere fora do conjunto ISO8859_1: \u20ac"));
  EXPECT_THAT(window.lines, ElementsAre("-> Salvando Layout de Cheque.", kFalha));
  EXPECT_THAT(Layouts(), ElementsAre(trocado));
}

// The bank number is stored as an integer and shown with three digits, so 1 becomes "001".
// Positions starting at 2000 also check that the spin boxes accept values that large.
TEST_F(GerenciaLayoutsTest, ARowFillsTheEdits) {
  Cheque(Layout(1, "Brasil", 10));
  Cheque(Layout(341, "Ita\u00fa", 2000));
  auto pagina = Abre("TfrmGerenciaLayouts");
  EXPECT_EQ(Texto(*pagina, "edtNumeroBanco"), QStringLiteral("001"));
  Controle<QTableView>(*pagina, "grdLayout")->selectRow(1);
  EXPECT_EQ(Texto(*pagina, "edtNumeroBanco"), QStringLiteral("341"));
  EXPECT_EQ(Texto(*pagina, "edtNomeBanco"), QStringLiteral("Ita\u00fa"));
  std::vector<QSpinBox*> posicoes = Posicoes(*pagina);
  for (size_t i = 0; i < posicoes.size(); ++i) EXPECT_EQ(posicoes[i]->value(), 2000 + int(i));
}

TEST_F(GerenciaLayoutsTest, ExportClearAndImportGiveTheSameRows) {
  const std::vector<LayoutCheque> layouts = {Layout(1, "Brasil", 10), Layout(341, "Ita\u00fa", 0)};
  for (const LayoutCheque& layout : layouts) Cheque(layout);
  // Old content is put in place first, so that the comparison after the export shows it was
  // replaced and not added to.
  host.Write("host/Cheques.ini", "antigo\r\n");
  auto pagina = Abre("TfrmGerenciaLayouts");

  Clica(*pagina, "btGerar");
  EXPECT_THAT(window.lines, ElementsAre("-> Gerando arquivo cheques.ini", kSucesso));
  // The result must be checked before it is read, since it is empty when the file cannot be
  // opened. The expected lines come from the same LinhasChequesIni the other tests use, so this
  // checks the writing and not the format.
  auto linhas = nimbral::LeLinhas(host.Host() + "/Cheques.ini");
  ASSERT_TRUE(linhas);
  EXPECT_EQ(*linhas, nimbral::LinhasChequesIni(layouts));
  Limpa();

  Clica(*pagina, "btLimparBase");
  EXPECT_THAT(window.questions, ElementsAre("Nimbral: Deseja realmente limpar a base de cheques?"));
  EXPECT_THAT(window.lines, ElementsAre("-> Limpando Base de Layouts", kSucesso));
  EXPECT_THAT(Layouts(), IsEmpty());
  Limpa();

  // The import clears the table on its own, as the log shows, but asks only its own question.
  // Afterwards the page must show the first row again and no operation may be left running.
  Clica(*pagina, "btImportar");
  EXPECT_THAT(window.questions,
              ElementsAre("Nimbral: Deseja realmente importar a base de cheques?"));
  EXPECT_THAT(
      window.lines,
      ElementsAre("-> Importando base do arquivo cheques.ini", "  -> Abrindo arquivo cheques.ini",
                  "  <- Arquivo aberto, informações lidas com sucesso!",
                  "-> Limpando Base de Layouts", kSucesso,
                  "  <- Layout do Banco:Brasil inserido com sucesso!",
                  "  <- Layout do Banco:Ita\u00fa inserido com sucesso!", kSucesso));
  EXPECT_EQ(Layouts(), layouts);
  EXPECT_EQ(Texto(*pagina, "edtNumeroBanco"), QStringLiteral("001"));
  EXPECT_FALSE(window.OperacaoEmAndamento());
}

TEST_F(GerenciaLayoutsTest, ExportOfARowWithoutAPositionWritesNothing) {
  Cheque(Layout(1, "Brasil", 10));
  std::string erro;
  // The row is written in a transaction of its own, outside the page, because the spin boxes
  // always give a number. The list is read again after the commit so that the page sees the new
  // row.
  ASSERT_TRUE(modulo.Inicia(erro)) << erro;
  // HPOSFAVORECIDO is the one position the table lets be empty.
  nimbral::Parametros parametros = nimbral::ParametrosCheque(Layout(2, "Caixa", 0));
  for (auto& [nome, valor] : parametros) {
    // A QVariant built from a type alone is null, which stores NULL and not 0; a 0 would be a
    // valid position and the export would succeed.
    if (nome == "HPOSFAVORECIDO") valor = QVariant(QMetaType::fromType<int>());
  }
  ASSERT_TRUE(modulo.Executa("SALVAR_CHEQUE", parametros, erro)) << erro;
  ASSERT_TRUE(modulo.Confirma(erro)) << erro;
  modulo.ReabreCheques();
  auto pagina = Abre("TfrmGerenciaLayouts");
  Clica(*pagina, "btGerar");
  EXPECT_THAT(window.informations,
              ElementsAre("Erro ao salvar arquivo: o banco 2 não tem HPosFavorecido"));
  EXPECT_THAT(window.lines, ElementsAre("-> Gerando arquivo cheques.ini", kFalha));
  // Bank 1 is complete, yet no file may be left: one bad row stops the export of all of them.
  EXPECT_FALSE(host.Exists("host/CHEQUES.INI"));
}

// What a bad import shows and writes; the table keeps its layout every time.
struct ImportacaoRuim {
  const char* caso;
  std::vector<std::string> arquivo;  // none: no file
  std::vector<std::string> linhas;   // after the start line and "  -> Abrindo arquivo cheques.ini"
  std::vector<std::string> erros;
  const char* informacao;  // the start of the box's text; none when null
};

// One bank's lines as the export writes them, with positions counting up from 0, so a case needs
// to change only the line it is about.
std::vector<std::string> Bloco(int banco, const std::string& nome) {
  return nimbral::LinhasChequesIni({Layout(banco, nome, 0)});
}

// The first list is taken by value, so the result can be built in it without touching the
// caller's.
std::vector<std::string> Junta(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The index counts from the start of the block: 0 is the section line, 1 the bank name, and the
// positions follow from 2. Index 6 is therefore the fifth position, HPosExtensoLinha2.
std::vector<std::string> ComPosicao(std::vector<std::string> linhas, size_t indice,
                                    const std::string& linha) {
  linhas[indice] = linha;
  return linhas;
}

class ImportacoesRuins : public GerenciaLayoutsTest,
                         public testing::WithParamInterface<ImportacaoRuim> {};

TEST_P(ImportacoesRuins, LeaveTheTableAsItWas) {
  const ImportacaoRuim& caso = GetParam();
  // Bank 999 appears in none of the files, so finding it alone at the end proves both that it was
  // not cleared and that no imported row stayed.
  Cheque(Layout(999, "Antigo", 5));
  if (!caso.arquivo.empty()) {
    ASSERT_TRUE(nimbral::GravaLinhas(host.Host() + "/CHEQUES.INI", caso.arquivo));
  }
  auto pagina = Abre("TfrmGerenciaLayouts");
  Clica(*pagina, "btImportar");
  EXPECT_THAT(window.lines, ElementsAreArray(Junta({"-> Importando base do arquivo cheques.ini",
                                                    "  -> Abrindo arquivo cheques.ini"},
                                                   caso.linhas)));
  EXPECT_THAT(window.errors, ElementsAreArray(caso.erros));
  // Box texts are compared only by their start, so the part after the prefix may vary.
  if (caso.informacao) {
    EXPECT_THAT(window.informations, ElementsAre(testing::StartsWith(caso.informacao)));
  } else {
    EXPECT_THAT(window.informations, IsEmpty());
  }
  EXPECT_THAT(Layouts(), ElementsAre(Layout(999, "Antigo", 5)));
  EXPECT_FALSE(window.OperacaoEmAndamento());
}

// Logged once the file has been read, so it is expected in every case but the missing file.
const std::string kAberto = "  <- Arquivo aberto, informações lidas com sucesso!";

// Where there is a file, its first block is good and the fault comes in the second, so an import
// that kept the rows before the fault would be caught. The bad number and the short block end in
// an error message with no further log line; the repeated bank reads well and fails on insertion,
// which gives two failure lines and a box.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportacoesRuins,
    testing::Values(
        ImportacaoRuim{
            "MissingFile", {}, {"  <- Arquivo cheques.ini não encontrado!"}, {}, nullptr},
        ImportacaoRuim{"NotAWholeNumber",
                       Junta(Bloco(1, "A"), ComPosicao(Bloco(2, "B"), 6, "HPosExtensoLinha2=4,5")),
                       {kAberto},
                       {"Nimbral: '4,5' não é um valor inteiro válido"},
                       nullptr},
        ImportacaoRuim{"ShortBlock",
                       Junta(Bloco(1, "A"), {"[2]", "NomeBanco=B", "HPosAno=1"}),
                       {kAberto},
                       {"Nimbral: Layout do banco 2 incompleto no fim do arquivo"},
                       nullptr},
        ImportacaoRuim{"RepeatedBank",
                       Junta(Bloco(1, "A"), Bloco(1, "B")),
                       {kAberto, "  <- Operação falhou!", kFalha},
                       {},
                       "Erro ao inserir layout: "}),
    [](const testing::TestParamInfo<ImportacaoRuim>& info) {
      return std::string(info.param.caso);
    });

// ---- On the emulated printer, through the real library ----

class NaImpressoraTest : public PaginasBaseTest {
 protected:
  // Built from host, which the base class has already constructed, and destroyed before it.
  manager_testing::LibraryOnEmulator sarvo{host};
};

TEST_F(NaImpressoraTest, TheSellPageSellsTheRowsProduct) {
  // This fixture stores no products of its own, so this one is the only row and is selected when
  // the page opens.
  Produto("789", "Caf\u00e9", "FF", "UN", 2, "4,50");
  // An item can only be sold inside an open receipt, so one is opened through the library before
  // the page is used.
  ASSERT_EQ(nimbral::ECF_AbreCupomMFD("", "", ""), 1);
  auto pagina = Abre("TfrmVendeItem");
  Poe(*pagina, "edtQuantidade", QStringLiteral("2"));
  Clica(*pagina, "btnVenderItem");
  EXPECT_THAT(window.lines, ElementsAre("-> Vendendo Item", kSucesso));
  // Taken after the sale has ended and held while both values are read, so they come from the same
  // state of the printer.
  auto lock = sarvo.printer.Lock();
  EXPECT_EQ(sarvo.printer.Model().Integer("ContadorDocUltimoItemVendido"), 1);
  // Two at 4,50 make 9,00, or 900 cents; the model counts money in hundredths of a cent, hence
  // 90000.
  EXPECT_EQ(sarvo.printer.Model().Money("TotalDocLiquido"), 900 * 100);
}

// A layout saved on the page and exported reaches the frame of the library's cheque printing.
TEST_F(PaginasBaseTest, ALayoutSavedOnThePagePrintsTheCheque) {
  auto pagina = Abre("TfrmGerenciaLayouts");
  Poe(*pagina, "edtNumeroBanco", QStringLiteral("237"));
  Poe(*pagina, "edtNomeBanco", QStringLiteral("Bradesco"));
  // Each key gets 50 plus its index, so a value in the printed frame tells which position it came
  // from: HPosCidade is index 1 and gives 51, VPosValor is index 14 and gives 64.
  for (size_t i = 0; i < nimbral::kPosicoesCheque.size(); ++i) {
    Controle<QSpinBox>(*pagina, ("edt" + std::string(nimbral::kPosicoesCheque[i])).c_str())
        ->setValue(50 + int(i));
  }
  Clica(*pagina, "btSalvarLayout");
  // The export reads the saved table, so it must come after the save. The library then takes the
  // positions from the exported file, which is why both log pairs are asserted before printing.
  Clica(*pagina, "btGerar");
  ASSERT_THAT(window.lines, ElementsAre("-> Salvando Layout de Cheque.", kSucesso,
                                        "-> Gerando arquivo cheques.ini", kSucesso));

  EXPECT_THAT(manager_testing::FrameDoCheque(host),
              testing::HasSubstr("HPosCidade=51 HPosDia=52 HPosExtensoLinha1=53 "
                                 "HPosExtensoLinha2=54 HPosFavorecido=55 HPosMes=56 "
                                 "HPosMsgLinha1=57 HPosValor=58 VPosCidade=59 "
                                 "VPosExtensoLinha1=60 VPosExtensoLinha2=61 "
                                 "VPosFavorecido=62 VPosMsgLinha1=63 VPosValor=64;"));
}

}  // namespace
