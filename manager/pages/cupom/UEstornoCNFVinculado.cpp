/*
 * Ties a three-field form to one printer call. The button's slot converts the CPF/CNPJ, name and
 * address to cp1252 and hands them to the page's logic object, which runs the reversal inside
 * Executa.
 */
#include "manager/pages/cupom/UEstornoCNFVinculado.h"

#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/CampoCpfCnpj.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool EstornoVinculado::Estorna(const Texto1252& cpfCnpj, const Texto1252& nome,
                               const Texto1252& endereco) {
  // The lambda holds references to the caller's three texts, so it must have run by the time
  // Estorna returns.
  return Executa("-> Estornando cupom não fiscal vinculado",
                 [&] { return ECF_EstornoNaoFiscalVinculadoMFD(cpfCnpj, nome, endereco); });
}

TfrmEstornoVinculado::TfrmEstornoVinculado()
    : PageWidget("TfrmEstornoVinculado", QStringLiteral("Estorna Comprovante Não Fiscal Vinculado"),
                 68) {
  Formulario f(this);
  edtCGC_ = f.CpfCnpj("edtCGC", QStringLiteral("CPF/CNPJ:"), 29);
  edtNome_ = f.Texto("edtNome", QStringLiteral("Nome:"), 30);
  edtEnd_ = f.Texto("edtEnd", QStringLiteral("Endereço:"), 80);
  connect(f.Botao("btnOk", QStringLiteral("&Ok")), &QPushButton::clicked, this,
          &TfrmEstornoVinculado::btnOkClick);
}

void TfrmEstornoVinculado::Abre() {
  edtCGC_->setFocus();
}

void TfrmEstornoVinculado::btnOkClick() {
  logica_.Estorna(Cp1252(edtCGC_), Cp1252(edtNome_), Cp1252(edtEnd_));
}

}  // namespace nimbral
