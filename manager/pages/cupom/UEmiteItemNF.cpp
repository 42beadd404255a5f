/*
 * Registers one item of a non-fiscal receipt, given a code picked from a fixed list and a typed
 * amount, both sent to the library as text.
 */
#include "manager/pages/cupom/UEmiteItemNF.h"

#include <QComboBox>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool EmiteItemNF::Emite(const Texto1252& codigo, const Texto1252& valor) {
  return Executa(
      "", [&] { return ECF_EfetuaRecebimentoNaoFiscalMFD(codigo, valor); }, Fechamento::SemEspaco);
}

TfrmEmiteItemNF::TfrmEmiteItemNF()
    : PageWidget("TfrmEmiteItemNF", QStringLiteral("Emite Item Não Fiscal"), 62) {
  Formulario f(this);
  QStringList codigos;
  // The upper bound is included, giving sixteen codes from "0" to "15". They have no leading zero,
  // and the text shown is what gets sent.
  for (int i = 0; i <= 15; ++i) codigos << QString::number(i);
  edtCodNF_ = f.Lista("edtCodNF", QStringLiteral("Código Não Fiscal:"), codigos);
  edtValor_ = f.Numero("edtValor", QStringLiteral("Valor:"), 12, 2);
  connect(f.Botao("btnConectar", QStringLiteral("&OK")), &QPushButton::clicked, this,
          &TfrmEmiteItemNF::btnConectarClick);
}

void TfrmEmiteItemNF::btnConectarClick() {
  logica_.Emite(Cp1252(edtCodNF_), Cp1252(edtValor_));
}

}  // namespace nimbral
