// "Abrir Cupom Fiscal": opens a fiscal coupon, with the customer's CPF/CNPJ, name and address.
// The example page of the kit (manager/pages/README.md).
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;
class QPushButton;

namespace nimbral {

class CampoCpfCnpj;

class AbreCupom : public PageLogic {
 public:
  // Texts cp1252, the CPF/CNPJ as the field shows it.
  bool Abre(const Texto1252& cpfCnpj, const Texto1252& nome, const Texto1252& endereco);
};

class TfrmAbreCupom : public PageWidget {
  Q_OBJECT

 public:
  TfrmAbreCupom();
  void Abre() override;
  void btnOKClick();

 private:
  AbreCupom logica_;
  CampoCpfCnpj* edtCNPJ_CPF_;
  QLineEdit *edtNome_, *edtEndereco_;
  QPushButton* btnOK_;
};

}  // namespace nimbral
