/*
 * Cancels one item by its typed number, with Tag choosing between the fiscal and the non-fiscal
 * library call.
 */
#include "manager/pages/cupom/UCancelaItem.h"

#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool CancelaItem::Cancela(int tag, const Texto1252& item) {
  return Executa("-> Cancelando Item", [&] {
    // Here 0 means the fiscal coupon, the reverse of AcresceItem::Aplica, where 0 is the
    // non-fiscal receipt; do not carry a Tag from one page to the other.
    return tag != 0 ? ECF_CancelaItemNaoFiscalMFD(item) : ECF_CancelaItemGenerico(item);
  });
}

TfrmCancelarItem::TfrmCancelarItem()
    : PageWidget("TfrmCancelarItem", QStringLiteral("Cancelar Item Fiscal")) {
  Formulario f(this);
  edtNumItem_ = f.Numero("edtNumItem", QStringLiteral("Número Item: "), 8, 0, QStringLiteral("0"));
  connect(f.Botao("btnConectar", QStringLiteral("&OK")), &QPushButton::clicked, this,
          &TfrmCancelarItem::btnConectarClick);
}

void TfrmCancelarItem::Abre() {
  edtNumItem_->setFocus();
}

void TfrmCancelarItem::btnConectarClick() {
  logica_.Cancela(Tag, Cp1252(edtNumItem_));
}

}  // namespace nimbral
