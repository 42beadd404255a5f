// "Abrir Cupom Não fiscal vinculado": opens the credit or debit voucher linked to a payment.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;

namespace nimbral {

class EnhEdit;

class AbreCNFVinc : public PageLogic {
 public:
  // No start line.
  bool Abre(const Texto1252& meio, const Texto1252& valor, const Texto1252& coo);
};

class TAbreCNFVinc : public PageWidget {
  Q_OBJECT

 public:
  TAbreCNFVinc();
  void Abre() override;
  void btnOkClick();

 private:
  AbreCNFVinc logica_;
  QLineEdit* edtPag_;
  EnhEdit *edtValor_, *edtCOO_;
};

}  // namespace nimbral
