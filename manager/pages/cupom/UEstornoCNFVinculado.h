// "Estorna Comprovante Não Fiscal Vinculado": reverses the linked receipt, with the customer's
// CPF/CNPJ (or none), name and address.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;

namespace nimbral {

class CampoCpfCnpj;

class EstornoVinculado : public PageLogic {
 public:
  // Texts cp1252, the CPF/CNPJ as the field shows it.
  bool Estorna(const Texto1252& cpfCnpj, const Texto1252& nome, const Texto1252& endereco);
};

class TfrmEstornoVinculado : public PageWidget {
  Q_OBJECT

 public:
  TfrmEstornoVinculado();
  void Abre() override;
  void btnOkClick();

 private:
  EstornoVinculado logica_;
  CampoCpfCnpj* edtCGC_;
  QLineEdit *edtNome_, *edtEnd_;
};

}  // namespace nimbral
