/*
 * Opens a fiscal coupon, passing the customer's document, name and address from the page through
 * AbreCupom to the library as cp1252 text.
 */
#include "manager/pages/cupom/UAbreCupom.h"

#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/CampoCpfCnpj.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool AbreCupom::Abre(const Texto1252& cpfCnpj, const Texto1252& nome, const Texto1252& endereco) {
  return Executa("-> Abrindo Cupom", [&] { return ECF_AbreCupomMFD(cpfCnpj, nome, endereco); });
}

TfrmAbreCupom::TfrmAbreCupom()
    : PageWidget("TfrmAbreCupom", QStringLiteral("Abrir Cupom Fiscal"), 50) {
  Formulario f(this);
  edtCNPJ_CPF_ = f.CpfCnpj("edtCNPJ_CPF", QStringLiteral("CNPJ / CPF:"), 26);
  edtNome_ = f.Texto("edtNome", QStringLiteral("Nome:"), 30);
  edtEndereco_ = f.Texto("edtEndereco", QStringLiteral("Endereço:"), 80);
  btnOK_ = f.Botao("btnOK", QStringLiteral("&OK"));
  connect(btnOK_, &QPushButton::clicked, this, &TfrmAbreCupom::btnOKClick);
}

void TfrmAbreCupom::Abre() {
  // The focus goes to the button, not to the first field, so a coupon can be opened straight from
  // the keyboard with the customer fields left as they are.
  btnOK_->setFocus();
}

void TfrmAbreCupom::btnOKClick() {
  logica_.Abre(Cp1252(edtCNPJ_CPF_), Cp1252(edtNome_), Cp1252(edtEndereco_));
}

}  // namespace nimbral
