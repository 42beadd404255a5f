/*
 * Opens a voucher tied to an earlier coupon, from the means of payment, the amount and the
 * coupon's number. The texts go to the library as typed, converted to cp1252 but not parsed into
 * numbers.
 */
#include "manager/pages/cupom/UAbreCNFVinc.h"

#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool AbreCNFVinc::Abre(const Texto1252& meio, const Texto1252& valor, const Texto1252& coo) {
  return Executa("", [&] { return ECF_AbreComprovanteNaoFiscalVinculado(meio, valor, coo); });
}

TAbreCNFVinc::TAbreCNFVinc()
    : PageWidget("TAbreCNFVinc", QStringLiteral("Abrir Cupom Não fiscal vinculado"), 61) {
  Formulario f(this);
  edtPag_ = f.Texto("edtPag", QStringLiteral("Meio de pagamento:"), 16);
  // The starting text matches the decimals asked for: "0,00" with 2, and "0" with 0 for the coupon
  // number below.
  edtValor_ = f.Numero("edtValor", QStringLiteral("Valor:"), 10, 2, QStringLiteral("0,00"));
  edtCOO_ = f.Numero("edtCOO", QStringLiteral("Número do Cupom:"), 6, 0, QStringLiteral("0"));
  connect(f.Botao("btnOk", QStringLiteral("&Ok")), &QPushButton::clicked, this,
          &TAbreCNFVinc::btnOkClick);
}

void TAbreCNFVinc::Abre() {
  edtPag_->setFocus();
}

void TAbreCNFVinc::btnOkClick() {
  logica_.Abre(Cp1252(edtPag_), Cp1252(edtValor_), Cp1252(edtCOO_));
}

}  // namespace nimbral
