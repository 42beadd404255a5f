// "Desconto / Acréscimo em item": a discount or a surcharge on one item, of the fiscal coupon
// (Tag 1) or of the non-fiscal receipt (Tag 0); the two menu rows share the page.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QFormLayout;
class QLabel;

namespace nimbral {

class EnhEdit;
class GrupoOpcoes;

class AcresceItem : public PageLogic {
 public:
  // desconto: "D", else "A"; valor: "$", else "%". Tag 0 is the non-fiscal receipt's item
  // (ECF_AcrescimoItemNaoFiscalMFD); any other the fiscal coupon's (ECF_AcrescimoDescontoItemMFD).
  bool Aplica(int tag, const Texto1252& item, bool desconto, bool valor, const Texto1252& quantia);
};

class TfrmAcresceItem : public PageWidget {
  Q_OBJECT

 public:
  TfrmAcresceItem();
  void Abre() override;
  void btnAcresDescClick();

 private:
  // The value field follows the choice: an amount (8 digits) or a percentage (2 decimals).
  void AjustaValor();

  AcresceItem logica_;
  EnhEdit *edtNumItem_, *edtValorPerc_;
  GrupoOpcoes *rgDescAcres_, *rgValorPerc_;
  QLabel* lblObs_;
  QFormLayout* formulario_;
};

}  // namespace nimbral
