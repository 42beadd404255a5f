// "Abrir Cupom Não Fiscal": opens a non-fiscal receipt for a customer.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;
class QPushButton;

namespace nimbral {

class CampoCpfCnpj;

class AbreCNF : public PageLogic {
 public:
  // No start line. Texts cp1252.
  bool Abre(const Texto1252& cpfCnpj, const Texto1252& nome, const Texto1252& endereco);
};

class TfrmAbreCNF : public PageWidget {
  Q_OBJECT

 public:
  TfrmAbreCNF();
  void Abre() override;
  void btnOkClick();

 private:
  AbreCNF logica_;
  CampoCpfCnpj* edtCNPJ_CPF_;
  QLineEdit *edtNome_, *edtEnd_;
};

}  // namespace nimbral
