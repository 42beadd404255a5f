/*
 * Applies a discount or a surcharge to one item, by amount or by percentage. One page serves two
 * kinds of document: Tag decides both which fields Abre shows and which library call Aplica makes.
 * The positions of the radio options carry meaning, since the click handler turns index 0 of each
 * group into true.
 */
#include "manager/pages/cupom/UAcresceItem.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool AcresceItem::Aplica(int tag, const Texto1252& item, bool desconto, bool valor,
                         const Texto1252& quantia) {
  const Texto1252 tipo = Texto1252::DeUtf8(desconto ? "D" : "A");
  const Texto1252 forma = Texto1252::DeUtf8(valor ? "$" : "%");
  // With Tag 1, a surcharge by percentage sends "A" and "%" to ECF_AcrescimoDescontoItemMFD; with
  // Tag 0 the same pair goes to the other call.
  return Executa("-> Executando Desconto / Acréscimo", [&] {
    return tag == 0 ? ECF_AcrescimoItemNaoFiscalMFD(item, tipo, forma, quantia)
                    : ECF_AcrescimoDescontoItemMFD(item, tipo, forma, quantia);
  });
}

TfrmAcresceItem::TfrmAcresceItem()
    : PageWidget("TfrmAcresceItem", QStringLiteral("Desconto/Acréscimo Item Fiscal")) {
  Formulario f(this);
  edtNumItem_ = f.Numero("edtNumItem", QStringLiteral("Número Item: "), 8, 0, QStringLiteral("0"));
  rgDescAcres_ = f.Opcoes("rgDescAcres", QStringLiteral("Operação:"),
                          {QStringLiteral("Desconto "), QStringLiteral("Acréscimo")});
  rgDescAcres_->DefineIndice(0);
  rgValorPerc_ =
      f.Opcoes("rgValorPerc", QString(), {QStringLiteral("Valor"), QStringLiteral("Percentual")});
  rgValorPerc_->DefineIndice(0);
  edtValorPerc_ = f.Numero("edtValorPerc", QStringLiteral("Valor / Percentual"), 8);
  lblObs_ = f.Nota("lblObs",
                   QStringLiteral("Obs.: Só poderá ser executado se a operação for de entrada."));
  lblObs_->hide();
  formulario_ = f.form();
  connect(f.Botao("btnAcresDesc", QStringLiteral("&OK")), &QPushButton::clicked, this,
          &TfrmAcresceItem::btnAcresDescClick);
  connect(rgValorPerc_, &GrupoOpcoes::mudou, this, &TfrmAcresceItem::AjustaValor);
  // DefineIndice(0) ran before the signal was connected, so the field's first setup has to be
  // called by hand.
  AjustaValor();
}

void TfrmAcresceItem::AjustaValor() {
  ValorOuPercentual(edtValorPerc_, rgValorPerc_->Indice() == 1);
}

void TfrmAcresceItem::Abre() {
  // Tag is read here and not in the constructor, which builds the same fields for both uses.
  if (Tag == 0) {
    lblObs_->show();
    // The library applies it to the receipt's last item: no number to type.
    formulario_->setRowVisible(edtNumItem_, false);
  }
  rgDescAcres_->Botao(rgDescAcres_->Indice())->setFocus();
}

void TfrmAcresceItem::btnAcresDescClick() {
  // With Tag 0 the item field is hidden but its text is still passed on. Reordering the options of
  // either group would swap the meaning of these tests.
  logica_.Aplica(Tag, Cp1252(edtNumItem_), rgDescAcres_->Indice() == 0, rgValorPerc_->Indice() == 0,
                 Cp1252(edtValorPerc_));
}

}  // namespace nimbral
