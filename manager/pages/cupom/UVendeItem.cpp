/*
 * Sells items on the printer and maintains the product list that feeds the sale. Choosing or
 * clicking a grid row copies that product into the edits; Item() gathers the edits into an
 * ItemVenda, which the logic object sends either to the printer or to the database. Quantity and
 * discount are not part of a product, so they carry over when another row is chosen. The radio
 * buttons decide how the discount and unit value edits are formatted, through slots that also run
 * when the text changes.
 */
#include "manager/pages/cupom/UVendeItem.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/GradeLista.h"

namespace nimbral {

// Looks for a digit from 1 to 9 instead of converting the text, so the decimal separator does not
// matter: "", "0" and "0,00" count as no discount, while "0,05" gets a type.
Texto1252 TipoDesconto(const QString& desconto, bool porcentagem) {
  const bool zero = std::none_of(desconto.begin(), desconto.end(), [](QChar c) {
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
  });
  if (zero) return Texto1252();
  return porcentagem ? Texto1252("%") : Texto1252("$");
}

namespace {

// The coupon's item counter; nullopt when it cannot be read.
std::optional<long> UltimoItem() {
  Texto1252 numero;
  if (ECF_UltimoItemVendido(numero) != 1) return std::nullopt;
  const std::string texto = numero.Utf8();
  char* fim = nullptr;
  const long valor = std::strtol(texto.c_str(), &fim, 10);
  // strtol leaves fim at the start of the text when it finds no number, which tells an unreadable
  // reply from a real 0.
  if (texto.empty() || fim == texto.c_str()) return std::nullopt;
  return valor;
}

}  // namespace

// The discount goes to the printer after the item: when it is refused the item stays sold, and
// the item counter, read before and after, tells the two apart.
bool VendeItem::Vende(const ItemVenda& item) {
  const Texto1252 tipo = TipoDesconto(item.desconto, item.porcentagem);
  // The lambda writes its own closing log line on each way out, which goes with the
  // Fechamento::Nenhum passed at the end.
  return Operacao(
      "-> Vendendo Item",
      [&] {
        // The counter is read just for a sale with a discount, the one case where a refusal can
        // leave the item sold. Without a discount antes stays empty and the comparison below is
        // skipped.
        const std::optional<long> antes = tipo.Vazio() ? std::nullopt : UltimoItem();
        const int32_t resultado =
            ECF_VendeItem(Cp1252(item.codigo), Cp1252(item.descricao), Cp1252(item.aliquota),
                          Cp1252(item.unidade), Cp1252(item.quantidade), item.duasCasas ? 2 : 3,
                          Cp1252(item.valorUnitario), tipo, Cp1252(item.desconto));
        std::string erro;
        // The tests run in this order, so the printer's message is fetched only for a result of 0
        // with a known counter. If fetching it fails, the result goes to Verifica like that of a
        // sale without discount.
        if (resultado == 0 && antes && LeMensagemErro(erro)) {
          const std::optional<long> depois = UltimoItem();
          // A counter that went from 4 to 5 means the item was accepted and the discount refused.
          // A counter that did not grow, or cannot be read again, is logged as a plain failure
          // with the printer's text.
          if (depois && *depois > *antes) {
            Log("  <- Item vendido");
            Log("<- Desconto recusado: " + erro);
            // False here does not mean that nothing was sold: the item is on the coupon, without
            // its discount.
            return false;
          }
          Log("  <- " + erro);
        } else if (Verifica(resultado)) {
          Log("<- " + MsgSucesso);
          return true;
        }
        Log("<- " + MsgFalha);
        return false;
      },
      Fechamento::Nenhum);
}

// A refusal at the question returns false before the database is touched. The values travel as the
// edits' text, except for the decimal places, which go as the integer 2 or 3. The list handed to
// Grava is the one the grid is built on.
bool VendeItem::SalvaProduto(const ItemVenda& item) {
  if (!Confirma("Deseja realmente salvar o produto?")) return false;
  TdmQuadrel& dm = dmQuadrel();
  return dm.Grava("inserir produto", "SALVAR_PRODUTO",
                  {{"COD_PRODUTO", item.codigo},
                   {"DESCRICAO_PRODUTO", item.descricao},
                   {"ALIQUOTA_PRODUTO", item.aliquota},
                   {"UNIDADE_PRODUTO", item.unidade},
                   {"CASASDECIMAIS_PRODUTO", item.duasCasas ? 2 : 3},
                   {"VALORUNITARIO_PRODUTO", item.valorUnitario}},
                  dm.ibListaProdutos());
}

bool VendeItem::ExcluiProduto(const QString& codigo) {
  if (!Confirma("Deseja realmente excluir o produto?")) return false;
  TdmQuadrel& dm = dmQuadrel();
  return dm.Grava("excluir produto", "EXCLUIR_PRODUTO", {{"COD_PRODUTO", codigo}},
                  dm.ibListaProdutos());
}

namespace {

// The parent matters: radio buttons with the same parent exclude one another. The discount pair
// and the decimals pair stay independent because each has its own group box.
QRadioButton* Opcao(const char* nome, const QString& texto, QWidget* dono) {
  auto* botao = new QRadioButton(texto, dono);
  botao->setObjectName(QString::fromLatin1(nome));
  return botao;
}

// Makes a numeric edit for the group boxes that lay out their own row. caracteres counts the
// separator and the decimals too: 8 with 2 decimals has room for "99999,99".
EnhEdit* Numerico(const char* nome, int caracteres, int decimais, QWidget* dono) {
  auto* campo = new EnhEdit(dono);
  campo->setObjectName(QString::fromLatin1(nome));
  campo->setDecimals(decimais);
  campo->setMaxLength(caracteres);
  return campo;
}

}  // namespace

TfrmVendeItem::TfrmVendeItem()
    : PageWidget("TfrmVendeItem", QStringLiteral("Vender Item Fiscal"), 51) {
  Formulario f(this);

  // The fields in two columns and the two choices side by side, so that the product grid below
  // keeps room for its rows.
  auto* itens = new QGroupBox(QStringLiteral("Itens de Venda"), this);
  Formulario campos(itens);
  edtCodProduto_ = campos.Texto("edtCodProduto", QStringLiteral("Código do  Produto:"), 14);
  edtDescricao_ = campos.Texto("edtDescricao", QStringLiteral("Descrição:"), 200);
  edtAliquota_ = campos.Texto("edtAliquota", QStringLiteral("Alíquota:"), 5);
  auto* direita = new QWidget(itens);
  Formulario camposDireita(direita);
  // Without margins of its own, the right column lines up with the form beside it.
  camposDireita.coluna()->setContentsMargins(0, 0, 0, 0);
  edtQuantidade_ = camposDireita.Numero("edtQuantidade", QStringLiteral("Quantidade:"), 8, 3,
                                        QStringLiteral("0,000"));
  edtQuantidade_->setMaxLength(8);
  edtUnidade_ = camposDireita.Texto("edtUnidade", QStringLiteral("Unidade:"), 3);
  // A layout can have one parent only, so the form is taken out of its column before it joins
  // linhaCampos; removeItem does not delete it. The row then goes in at index 0, sharing its width
  // 3 to 2.
  campos.coluna()->removeItem(campos.form());
  auto* linhaCampos = new QHBoxLayout;
  linhaCampos->addLayout(campos.form(), 3);
  linhaCampos->addWidget(direita, 2, Qt::AlignTop);
  campos.coluna()->insertLayout(0, linhaCampos);

  auto* desconto = new QGroupBox(QStringLiteral("Desconto no Item"), itens);
  auto* linhaDesconto = new QHBoxLayout(desconto);
  rbPorcentagem_ = Opcao("rbPorcentagem", QStringLiteral("Porcentagem"), desconto);
  rbValor_ = Opcao("rbValor", QStringLiteral("Valor"), desconto);
  rbValor_->setChecked(true);
  edtValorDesconto_ = Numerico("edtValorDesconto", 8, 2, desconto);
  // Applied by hand, since the signals are connected further down; false matches rbValor_, checked
  // just above.
  ValorOuPercentual(edtValorDesconto_, false);
  linhaDesconto->addWidget(rbPorcentagem_);
  linhaDesconto->addWidget(rbValor_);
  linhaDesconto->addWidget(edtValorDesconto_, 1);

  auto* valor = new QGroupBox(QStringLiteral("Valor Unitário"), itens);
  auto* linhaValor = new QHBoxLayout(valor);
  edtR_ = Numerico("edtR", 8, 2, valor);
  rb2_ = Opcao("rb2", QStringLiteral("2 "), valor);
  rb3_ = Opcao("rb3", QStringLiteral("3"), valor);
  rb2_->setChecked(true);
  linhaValor->addWidget(new QLabel(QStringLiteral("R$"), valor));
  linhaValor->addWidget(edtR_, 1);
  linhaValor->addWidget(new QLabel(QStringLiteral("Casas Decimais:"), valor));
  linhaValor->addWidget(rb2_);
  linhaValor->addWidget(rb3_);
  auto* linhaEscolhas = new QHBoxLayout;
  linhaEscolhas->addWidget(desconto, 1);
  linhaEscolhas->addWidget(valor, 1);
  // Index 1 puts the two choices directly under the row of fields inserted at 0.
  campos.coluna()->insertLayout(1, linhaEscolhas);
  auto* btnVenderItem = camposDireita.Botao("btnVenderItem", QStringLiteral("Vender"));
  auto* btSalvarProduto = camposDireita.Botao("btSalvarProduto", QStringLiteral("Salvar"));
  f.Bloco(itens);

  auto* produtos = new QGroupBox(QStringLiteral("Produtos"), this);
  auto* colunaProdutos = new QVBoxLayout(produtos);
  grdProdutos_ =
      new GradeLista("grdProdutos", dmQuadrel().ibListaProdutos(),
                     {{QStringLiteral("COD_PRODUTO"), QStringLiteral("Código")},
                      {QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Descrição")},
                      {QStringLiteral("ALIQUOTA_PRODUTO"), QStringLiteral("Alíquota")},
                      {QStringLiteral("UNIDADE_PRODUTO"), QStringLiteral("Unidade")},
                      {QStringLiteral("CASASDECIMAIS_PRODUTO"), QStringLiteral("Casas Decimais")},
                      {QStringLiteral("VALORUNITARIO_PRODUTO"), QStringLiteral("Valor Unitário")}},
                     produtos);
  // Rows as tall as their text: the grid shows more products in the room it has.
  grdProdutos_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  colunaProdutos->addWidget(grdProdutos_);
  auto* excluir = new QAction(QStringLiteral("Excluir"), grdProdutos_);
  excluir->setObjectName(QStringLiteral("btExcluirProduto"));
  // With this policy the grid's own actions form its context menu, so adding the action is enough
  // to offer it on a right click.
  grdProdutos_->setContextMenuPolicy(Qt::ActionsContextMenu);
  grdProdutos_->addAction(excluir);
  f.Bloco(produtos, 1);

  connect(grdProdutos_, &GradeLista::linhaMudou, this, &TfrmVendeItem::PreencheValores);
  // clicked fires even on the row that is already current, so clicking it brings the product back
  // into edits that were altered.
  connect(grdProdutos_, &QTableView::clicked, this, &TfrmVendeItem::PreencheValores);
  connect(grdProdutos_, &QTableView::doubleClicked, this, &TfrmVendeItem::grdProdutosDblClick);
  connect(excluir, &QAction::triggered, this, &TfrmVendeItem::btExcluirProdutoClick);
  connect(btnVenderItem, &QPushButton::clicked, this, &TfrmVendeItem::btnVenderItemClick);
  connect(btSalvarProduto, &QPushButton::clicked, this, &TfrmVendeItem::btSalvarProdutoClick);
  connect(edtValorDesconto_, &QLineEdit::textChanged, this, &TfrmVendeItem::edtValorDescontoChange);
  connect(edtR_, &QLineEdit::textChanged, this, &TfrmVendeItem::edtRChange);
  // One button of a pair is enough: toggled fires both when it is checked and when it is
  // unchecked.
  connect(rb2_, &QRadioButton::toggled, this, &TfrmVendeItem::edtRChange);
  connect(rbPorcentagem_, &QRadioButton::toggled, this, &TfrmVendeItem::edtValorDescontoChange);
  // Shows the grid's current product at once, through the same path as a later change of row.
  PreencheValores();
}

void TfrmVendeItem::Abre() {
  grdProdutos_->setFocus();
}

// An empty record leaves the edits as they are. Decimal places other than the text "2", an empty
// value included, select rb3_.
void TfrmVendeItem::PreencheValores() {
  const QSqlRecord registro = grdProdutos_->Registro();
  if (registro.isEmpty()) return;
  auto valor = [&](const char* campo) {
    return registro.value(QString::fromLatin1(campo)).toString();
  };
  edtCodProduto_->setText(valor("COD_PRODUTO"));
  edtDescricao_->setText(valor("DESCRICAO_PRODUTO"));
  edtAliquota_->setText(valor("ALIQUOTA_PRODUTO"));
  edtR_->setText(valor("VALORUNITARIO_PRODUTO"));
  edtUnidade_->setText(valor("UNIDADE_PRODUTO"));
  (valor("CASASDECIMAIS_PRODUTO") == QLatin1String("2") ? rb2_ : rb3_)->setChecked(true);
}

ItemVenda TfrmVendeItem::Item() const {
  ItemVenda item;
  item.codigo = edtCodProduto_->text();
  item.descricao = edtDescricao_->text();
  item.aliquota = edtAliquota_->text();
  item.unidade = edtUnidade_->text();
  item.quantidade = ComDecimais(edtQuantidade_);
  item.valorUnitario = ComDecimais(edtR_);
  item.desconto = ComDecimais(edtValorDesconto_);
  item.duasCasas = rb2_->isChecked();
  item.porcentagem = rbPorcentagem_->isChecked();
  return item;
}

QString TfrmVendeItem::CodigoDaLinha() const {
  return grdProdutos_->Registro().value(QStringLiteral("COD_PRODUTO")).toString();
}

void TfrmVendeItem::btnVenderItemClick() {
  logica_.Vende(Item());
}

void TfrmVendeItem::grdProdutosDblClick() {
  // The first click of the pair has already put the row's product into the edits. The double click
  // then sells one unit without asking, with whatever discount the edit holds.
  edtQuantidade_->setText(QStringLiteral("1,000"));
  btnVenderItemClick();
}

// The list is read again after a save: the saved product stays the one shown.
void TfrmVendeItem::btSalvarProdutoClick() {
  // Copied before the save: reading the list again can move the current row and refill the edits,
  // so the code to select afterwards must come from this copy.
  const ItemVenda item = Item();
  if (logica_.SalvaProduto(item))
    grdProdutos_->SelecionaLinha(QStringLiteral("COD_PRODUTO"), item.codigo);
}

void TfrmVendeItem::btExcluirProdutoClick() {
  logica_.ExcluiProduto(CodigoDaLinha());
}

void TfrmVendeItem::edtValorDescontoChange() {
  ValorOuPercentual(edtValorDesconto_, rbPorcentagem_->isChecked());
}

// PreencheValores gets here too, since its setText and setChecked calls emit the connected signals
// when they change something.
void TfrmVendeItem::edtRChange() {
  edtR_->setDecimals(rb2_->isChecked() ? 2 : 3);
}

}  // namespace nimbral
