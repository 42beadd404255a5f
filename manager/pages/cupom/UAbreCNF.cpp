/*
 * Opens a non-fiscal receipt from three typed fields. The page converts them to cp1252 and passes
 * them to AbreCNF, whose single library call runs inside Executa.
 */
#include "manager/pages/cupom/UAbreCNF.h"

#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/CampoCpfCnpj.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool AbreCNF::Abre(const Texto1252& cpfCnpj, const Texto1252& nome, const Texto1252& endereco) {
  return Executa("", [&] { return ECF_AbreRecebimentoNaoFiscalMFD(cpfCnpj, nome, endereco); });
}

TfrmAbreCNF::TfrmAbreCNF()
    : PageWidget("TfrmAbreCNF", QStringLiteral("Abrir Cupom Não Fiscal"), 60) {
  Formulario f(this);
  edtCNPJ_CPF_ = f.CpfCnpj("edtCNPJ_CPF", QStringLiteral("CNPJ:"), 29);
  edtNome_ = f.Texto("edtNome", QStringLiteral("Nome:"), 30);
  edtEnd_ = f.Texto("edtEnd", QStringLiteral("Endereço:"), 80);
  connect(f.Botao("btnOk", QStringLiteral("&Ok")), &QPushButton::clicked, this,
          &TfrmAbreCNF::btnOkClick);
}

// Showing the page only places the focus; the receipt is opened by the logic's own Abre, called
// from the button.
void TfrmAbreCNF::Abre() {
  edtCNPJ_CPF_->setFocus();
}

void TfrmAbreCNF::btnOkClick() {
  logica_.Abre(Cp1252(edtCNPJ_CPF_), Cp1252(edtNome_), Cp1252(edtEnd_));
}

}  // namespace nimbral
