// "Alterar Subtotal": a discount or a surcharge on the subtotal, or the cancelling of one.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QCheckBox;

namespace nimbral {

class EnhEdit;
class GrupoOpcoes;

class AcresceSubtotal : public PageLogic {
 public:
  // desconto: "D", else "A"; valor: "$", else "%".
  bool Aplica(bool desconto, bool valor, const Texto1252& quantia);
  bool Cancela(bool desconto);
};

class TfrmAlterarSubtotal : public PageWidget {
  Q_OBJECT

 public:
  TfrmAlterarSubtotal();
  void Abre() override;
  void btnOkClick();

 private:
  void AjustaValor();

  AcresceSubtotal logica_;
  QCheckBox* cbCancelar_;
  GrupoOpcoes *rgOperacao_, *rgValorPerc_;
  EnhEdit* edtValorPerc_;
};

}  // namespace nimbral
