/*
 * Applies a discount or a surcharge to the coupon's subtotal, or cancels one, from a single
 * button. The check box picks between the two library calls, and the chosen operation matters to
 * both, because a cancellation must also say which kind it undoes.
 */
#include "manager/pages/cupom/UAcresceSubtotal.h"

#include <QCheckBox>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool AcresceSubtotal::Aplica(bool desconto, bool valor, const Texto1252& quantia) {
  return Executa("-> Acréscimo / Desconto no Subtotal", [&] {
    return ECF_AcrescimoDescontoSubtotalMFD(Texto1252::DeUtf8(desconto ? "D" : "A"),
                                            Texto1252::DeUtf8(valor ? "$" : "%"), quantia);
  });
}

bool AcresceSubtotal::Cancela(bool desconto) {
  return Executa("-> Cancelando Acréscimo / Desconto no Subtotal", [&] {
    // Only the kind is sent, "D" or "A"; no amount is needed to cancel.
    return ECF_CancelaAcrescimoDescontoSubtotalMFD(Texto1252::DeUtf8(desconto ? "D" : "A"));
  });
}

TfrmAlterarSubtotal::TfrmAlterarSubtotal()
    : PageWidget("TfrmAlterarSubtotal", QStringLiteral("Alterar Subtotal"), 55) {
  Formulario f(this);
  cbCancelar_ =
      f.Marca("cbCancelar", QStringLiteral("Cancelar Operação de Acréscimo/Desconto no Subtotal"));
  rgOperacao_ = f.Opcoes("rgOperacao", QStringLiteral("Operação"),
                         {QStringLiteral("Desconto"), QStringLiteral("Acréscimo")});
  rgOperacao_->DefineIndice(0);
  rgValorPerc_ = f.Opcoes("rgValorPerc", QStringLiteral("Operação por"),
                          {QStringLiteral("Valor"), QStringLiteral("Percentual")});
  rgValorPerc_->DefineIndice(0);
  edtValorPerc_ = f.Numero("edtValorPerc", QStringLiteral("Valor / Percentual:"), 8);
  connect(f.Botao("btnOk", QStringLiteral("&OK")), &QPushButton::clicked, this,
          &TfrmAlterarSubtotal::btnOkClick);
  connect(rgValorPerc_, &GrupoOpcoes::mudou, this, &TfrmAlterarSubtotal::AjustaValor);
  // The option was set before the connection above, so this call gives the value field its first
  // format.
  AjustaValor();
}

void TfrmAlterarSubtotal::AjustaValor() {
  // Index 1 is "Percentual", the second option of the group.
  ValorOuPercentual(edtValorPerc_, rgValorPerc_->Indice() == 1);
}

void TfrmAlterarSubtotal::Abre() {
  cbCancelar_->setFocus();
}

void TfrmAlterarSubtotal::btnOkClick() {
  const bool desconto = rgOperacao_->Indice() == 0;
  // When the box is checked, the amount and the choice between value and percentage are ignored.
  // Unchecked, "Acréscimo" with "Percentual" gives desconto false and valor false, hence "A" and
  // "%".
  if (cbCancelar_->isChecked()) {
    logica_.Cancela(desconto);
  } else {
    logica_.Aplica(desconto, rgValorPerc_->Indice() == 0, Cp1252(edtValorPerc_));
  }
}

}  // namespace nimbral
