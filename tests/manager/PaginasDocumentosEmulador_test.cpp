// End to end on the emulated printer through the real library and call layer: a cheque printed by
// the cheque page with a layout that the cheque-layout page exported from the local database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "emulator/ChequeCommands.h"
#include "manager/ManagerSupport.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/main/Paginas.h"
#include "manager/pages/comandos/ChequesIni.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::Controle;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::ElementsAre;
using testing::HasSubstr;

// Fixture that puts the emulated printer, a host folder, a fixed clock and a local database module
// under one test. Members are built in declaration order, so host exists before sarvo, which takes
// it. Nothing opens the database here: a test has to call DataModuleCreate, fill the layouts and
// publish modulo through DefineDmQuadrel before it opens a page that reads them.
class PaginasDocumentosEmuladorTest : public testing::Test {
 protected:
  PaginasDocumentosEmuladorTest() {
    // These variables give the Firebird client its default user and password, so they are cleared
    // to keep the developer's own environment out of the result.
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
  }
  // The body runs before the members are destroyed, so the shared pointer is reset while modulo
  // still exists and never dangles.
  ~PaginasDocumentosEmuladorTest() override { nimbral::DefineDmQuadrel(nullptr); }

  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  LibraryOnEmulator sarvo{host, "SARVO_QT4100RP"};
  manager_testing::Application application;
  RecordingWindow window;
  nimbral::TdmQuadrel modulo;
};

TEST_F(PaginasDocumentosEmuladorTest, AChequeWithALayoutExportedFromTheLocalDatabase) {
  nimbral::LayoutCheque bradesco{237, "Bradesco", {}};
  // A different number for each position, 10 for index 0, 11 for index 1 and so on, so that two
  // swapped positions would show in the printed cheque.
  for (std::size_t i = 0; i < bradesco.posicoes.size(); ++i) bradesco.posicoes[i] = 10 + int(i);
  std::string erro;
  ASSERT_TRUE(modulo.DataModuleCreate(erro)) << erro;
  ASSERT_TRUE(nimbral::SubstituiLayouts(modulo, {{1, "Banco do Brasil", {}}, bradesco}, erro))
      << erro;
  nimbral::DefineDmQuadrel(&modulo);
  // The cheque-layout page exports the list's layouts into Cheques.ini.
  auto layouts = AbrePagina("TfrmGerenciaLayouts");
  Controle<QPushButton>(*layouts, "btGerar")->click();
  EXPECT_THAT(window.lines,
              ElementsAre("-> Gerando arquivo cheques.ini", "<- Operação executada com Sucesso!"));
  EXPECT_THAT(manager_testing::ReadFile(nimbral::CaminhoChequesIni()),
              HasSubstr("[237]\r\nNomeBanco=Bradesco\r\n"));
  // Dropped so that the exact match after printing sees the cheque page's lines alone.
  window.lines.clear();
  {
    // The block ends the lock before the page prints, so the test does not hold the printer while
    // the print needs it.
    auto lock = sarvo.printer.Lock();
    emulator::InsertCheque(sarvo.printer.Model(), "<00100001<0000000001>");
  }

  auto pagina = AbrePagina("TfrmImprimeCheque");
  Controle<QComboBox>(*pagina, "edtdbNumBanco")->setCurrentText(QStringLiteral("Bradesco"));
  // Brazilian notation, with a dot for thousands and a comma for decimals; the printer must
  // receive it as 1234,50, without the dot and with two decimals.
  Controle<QLineEdit>(*pagina, "edtValor")->setText(QStringLiteral("1.234,5"));
  Controle<QLineEdit>(*pagina, "edtFavorecido")->setText(QStringLiteral("José da Silva"));
  Controle<QLineEdit>(*pagina, "edtCidade")->setText(QStringLiteral("Curitiba"));
  Controle<QPushButton>(*pagina, "btnImprimir")->click();
  EXPECT_THAT(window.lines,
              ElementsAre("-> Imprimindo Cheque", "<- Operação executada com Sucesso!"));

  // Held to the end of the test, because cheque below is a reference into the printer's model.
  auto lock = sarvo.printer.Lock();
  ASSERT_EQ(sarvo.printer.Model().cheques.size(), 1u);
  const std::string& cheque = sarvo.printer.Model().cheques[0];
  EXPECT_THAT(cheque, HasSubstr("Valor=1234,50"));
  // The name is UTF-8 in this source but reaches the printer in Latin-1, where é is the single
  // byte E9.
  EXPECT_THAT(cheque, HasSubstr("Favorecido=\"Jos\xE9 da Silva\""));
  // No date was entered on the page, so this one comes from the fixed clock.
  EXPECT_THAT(cheque, HasSubstr("Data=#05/03/2024#"));
  // 11 is 10 + 1, the position at index 1, and 24 below is 10 + 14, the one at index 14; both
  // prove that the exported layout was used.
  EXPECT_THAT(cheque, HasSubstr("HPosCidade=11"));
  EXPECT_THAT(cheque, HasSubstr("VPosValor=24"));
}

// A bank typed "001" on the layout page stays "001" in its field and its grid, Cheques.ini keeps
// the plain number, and the cheque page's print finds that layout.
TEST_F(PaginasDocumentosEmuladorTest, ABankTypedWithLeadingZerosStaysSoAndFindsItsLayout) {
  std::string erro;
  ASSERT_TRUE(modulo.DataModuleCreate(erro)) << erro;
  // Starts from an empty list, so the bank typed below is the grid's row 0.
  ASSERT_TRUE(nimbral::SubstituiLayouts(modulo, {}, erro)) << erro;
  nimbral::DefineDmQuadrel(&modulo);
  auto layouts = AbrePagina("TfrmGerenciaLayouts");
  layouts->activateWindow();
  // Keyboard focus needs an active window, so the typing waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(layouts.get()));
  auto* numero = Controle<QLineEdit>(*layouts, "edtNumeroBanco");
  numero->setFocus();
  QTest::keyClicks(numero, "001");
  auto* nome = Controle<QLineEdit>(*layouts, "edtNomeBanco");
  nome->setFocus();
  QTest::keyClicks(nome, "Banco do Brasil");
  for (std::size_t i = 0; i < nimbral::kPosicoesCheque.size(); ++i) {
    // Each spin box is named "edt" plus its position's name, and gets 30 plus its index.
    Controle<QSpinBox>(*layouts, ("edt" + std::string(nimbral::kPosicoesCheque[i])).c_str())
        ->setValue(30 + int(i));
  }
  Controle<QPushButton>(*layouts, "btSalvarLayout")->click();
  Controle<QPushButton>(*layouts, "btGerar")->click();
  EXPECT_EQ(numero->text(), QStringLiteral("001"));
  auto* grade = Controle<QTableView>(*layouts, "grdLayout");
  // Looked up by field name, so the test does not depend on the order of the query's columns.
  const int coluna = modulo.ibListaCheques()->record().indexOf(QStringLiteral("NUM_BANCO"));
  const QModelIndex celula = grade->model()->index(0, coluna);
  const auto* delegado =
      qobject_cast<const QStyledItemDelegate*>(grade->itemDelegateForIndex(celula));
  ASSERT_NE(delegado, nullptr);
  // Asks the delegate for the text it would draw, since the leading zeros may exist only there and
  // not in the model's value.
  EXPECT_EQ(delegado->displayText(celula.data(), QLocale()), QStringLiteral("001"));
  EXPECT_THAT(manager_testing::ReadFile(nimbral::CaminhoChequesIni()),
              HasSubstr("[1]\r\nNomeBanco=Banco do Brasil\r\n"));

  {
    auto lock = sarvo.printer.Lock();
    emulator::InsertCheque(sarvo.printer.Model(), "<00100001<0000000001>");
  }
  auto pagina = AbrePagina("TfrmImprimeCheque");
  Controle<QLineEdit>(*pagina, "edtValor")->setText(QStringLiteral("10"));
  Controle<QPushButton>(*pagina, "btnImprimir")->click();
  auto lock = sarvo.printer.Lock();
  ASSERT_EQ(sarvo.printer.Model().cheques.size(), 1u);
  // 38 is 30 + 8, the value typed for index 8, so the layout was found although the file's section
  // is "[1]".
  EXPECT_THAT(sarvo.printer.Model().cheques[0], HasSubstr("HPosValor=38"));
}

}  // namespace
