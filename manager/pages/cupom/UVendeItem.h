// "Vender Item Fiscal": sells an item on the printer from the edits, which the product list of
// dmQuadrel fills; saves the edits as a product and deletes the product of the grid's row.
#pragma once

#include <QString>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nimbral {

class EnhEdit;
class GradeLista;

// What the edits hold; the numeric ones with exactly their decimals ("5" with 2 -> "5,00").
struct ItemVenda {
  QString codigo, descricao, aliquota, unidade, quantidade, valorUnitario, desconto;
  bool duasCasas = true;     // rb2, else rb3
  bool porcentagem = false;  // rbPorcentagem, else rbValor
};

// The discount type: empty when the discount is 0 (an empty edit included), else "%" or "$".
Texto1252 TipoDesconto(const QString& desconto, bool porcentagem);

class VendeItem : public PageLogic {
 public:
  // ECF_VendeItem with the edits' texts and the decimals (2 or 3) of the unit value. An item sold
  // whose discount the printer refused says both, with the printer's text.
  bool Vende(const ItemVenda& item);
  // "Deseja realmente salvar o produto?", then SALVAR_PRODUTO; nothing goes to the user log.
  bool SalvaProduto(const ItemVenda& item);
  // "Deseja realmente excluir o produto?", then EXCLUIR_PRODUTO of the code given (the grid's).
  bool ExcluiProduto(const QString& codigo);
};

class TfrmVendeItem : public PageWidget {
  Q_OBJECT

 public:
  TfrmVendeItem();
  void Abre() override;

  // The grid's current product into the edits; quantity and discount stay as they are.
  void PreencheValores();
  void btnVenderItemClick();
  void grdProdutosDblClick();
  void btSalvarProdutoClick();
  void btExcluirProdutoClick();
  void edtValorDescontoChange();
  void edtRChange();

 private:
  ItemVenda Item() const;
  // The code of the grid's current row, whatever the code edit shows.
  QString CodigoDaLinha() const;
  void PrimeiraLinha();

  VendeItem logica_;
  QLineEdit *edtCodProduto_, *edtDescricao_, *edtAliquota_, *edtUnidade_;
  EnhEdit *edtQuantidade_, *edtValorDesconto_, *edtR_;
  QRadioButton *rbPorcentagem_, *rbValor_, *rb2_, *rb3_;
  GradeLista* grdProdutos_;
};

}  // namespace nimbral
