// End to end on the emulated printer through the real library and call layer: a coupon opened,
// discounted, paid and closed through the pages; then the status pages show what the printer
// model holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/calls/ECF.h"
#include "manager/main/Paginas.h"
#include "manager/pages/cupom/UVendeItem.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/kit/QuadroIndicadores.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::Controle;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::Contains;

using manager_testing::kSucesso;

// These tests keep real state in the printer model, so the order of steps matters: both open a
// coupon before they sell an item, and the second pays before it closes.
class PaginasEmuladorTest : public manager_testing::PaginaNoEmuladorTest {
 protected:
  void Executa(nimbral::PageWidget& pagina, const char* botao) {
    manager_testing::ExecutaComSucesso(window, pagina, botao);
  }

  // The text comes back as UTF-8, so it can be compared with a plain char buffer.
  std::string Texto(nimbral::PageWidget& pagina, const char* nome) {
    return Controle<QLineEdit>(pagina, nome)->text().toStdString();
  }
};

// A discount larger than the item is refused by the printer after the item was sold: the log
// says the item is sold and gives the printer's text for the discount.
TEST_F(PaginasEmuladorTest, ASoldItemWhoseDiscountIsRefusedSaysBoth) {
  auto abre = AbrePagina("TfrmAbreCupom");
  Executa(*abre, "btnOK");
  nimbral::ItemVenda item;
  item.codigo = QStringLiteral("1");
  item.descricao = QStringLiteral("Arroz");
  item.aliquota = QStringLiteral("FF");
  item.unidade = QStringLiteral("I");
  item.quantidade = QStringLiteral("1");
  item.valorUnitario = QStringLiteral("5,00");
  // One unit at 5,00 makes the item worth 5,00, so 9,00 off cannot be granted.
  item.desconto = QStringLiteral("9,00");
  // Drops the lines logged while the coupon was opened; the count of three below is for the sale
  // alone.
  window.lines.clear();
  nimbral::VendeItem venda;
  EXPECT_FALSE(venda.Vende(item));
  // Must be an ASSERT: with fewer lines the indexing below would run past the end of the vector.
  ASSERT_EQ(window.lines.size(), 3u) << testing::PrintToString(window.lines);
  EXPECT_EQ(window.lines[0], "-> Vendendo Item");
  EXPECT_EQ(window.lines[1], "  <- Item vendido");
  EXPECT_THAT(window.lines[2], testing::StartsWith("<- Desconto recusado: Erro n\u00ba: "));
  // The refused discount does not undo the sale: the printer still counts one item sold.
  EXPECT_EQ(Inteiro("ContadorDocUltimoItemVendido"), 1);
}

TEST_F(PaginasEmuladorTest, ACouponThroughThePagesThenTheStatusPagesShowTheModel) {
  auto abre = AbrePagina("TfrmAbreCupom");
  Executa(*abre, "btnOK");
  // With 2 decimals "1000" is a unit price of 10,00, and "0000" gives no discount, so the coupon
  // starts at 10,00.
  ASSERT_EQ(nimbral::ECF_VendeItem("1", "Arroz", "FF", "I", "1", 2, "1000", "%", "0000"), 1);

  auto item = AbrePagina("TfrmAcresceItem", 1);
  Controle<QLineEdit>(*item, "edtNumItem")->setText(QStringLiteral("1"));
  // Typed as money: R$ 1,00 off the item ("100" once meant that).
  Controle<QLineEdit>(*item, "edtValorPerc")->setText(QStringLiteral("1"));
  Executa(*item, "btnAcresDesc");

  auto subtotal = AbrePagina("TfrmAlterarSubtotal");
  Controle<QLineEdit>(*subtotal, "edtValorPerc")->setText(QStringLiteral("0,50"));
  Executa(*subtotal, "btnOk");

  auto pagamento = AbrePagina("TfrmPagamento");
  // 10,00 less 1,00 on the item and 0,50 on the subtotal leaves 8,50, so both earlier pages must
  // have reached the printer.
  EXPECT_EQ(Controle<QLabel>(*pagamento, "edtValorCupom")->text(), QStringLiteral("8,50"));
  Controle<QLineEdit>(*pagamento, "edtValor")->setText(QStringLiteral("8.5"));
  Executa(*pagamento, "btnConectar");
  EXPECT_EQ(Controle<QLabel>(*pagamento, "edtValorCupom")->text(), QStringLiteral("0,00"));

  auto encerra = AbrePagina("TfrmEncerrarDoc");
  Controle<QPlainTextEdit>(*encerra, "mmTextoPromocional")->setPlainText(QStringLiteral("Volte"));
  Executa(*encerra, "btnConectar");
  EXPECT_EQ(Inteiro("TipoDocEmEmissao"), 0);

  auto status = AbrePagina("TfrmStatusCupom");
  // No button is pressed here: the page reads the printer while it opens.
  EXPECT_EQ(window.lines.back(), kSucesso);
  char coo[8];
  // Pads to six digits, as the page shows the number. The expected value is taken from the
  // printer, so the test does not depend on how many documents came before.
  std::snprintf(coo, sizeof coo, "%06lld", static_cast<long long>(Inteiro("COO")));
  EXPECT_EQ(Texto(*status, "edtNroCupom"), coo);
  EXPECT_EQ(Texto(*status, "edtECF"), "0001");

  auto indicadores = AbrePagina("TfrmStatusLeituraIndicadores");
  EXPECT_THAT(indicadores->findChild<nimbral::QuadroIndicadores*>()->Marcados(),
              Contains("Dia Aberto"));
  EXPECT_FALSE(Controle<QCheckBox>(*indicadores, "chkboxDocAberto")->isChecked());

  {
    // The model is changed under its lock, and the block releases the lock before the next page
    // reads the printer.
    auto lock = sarvo.printer.Lock();
    // The model holds 100 times the number the page shows: 123400 here appears as 00000000001234
    // below.
    sarvo.printer.Model().SetMoney("TotalDiaNaoFiscal[1]", 1234 * 100);
  }
  auto cnf = AbrePagina("TfrmCNF");
  EXPECT_EQ(window.lines.back(), kSucesso);
  // Skips the first 17 characters of the memo and compares only the 14 digits that follow.
  EXPECT_EQ(Controle<QPlainTextEdit>(*cnf, "mmVendas")->toPlainText().mid(17, 14),
            QStringLiteral("00000000001234"));
}

}  // namespace
