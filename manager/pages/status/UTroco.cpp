/*
 * Reads the day's change total into a text buffer and shows it decoded from cp1252; after a failed
 * read the field keeps its earlier text.
 */
#include "manager/pages/status/UTroco.h"

#include <QLineEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool Troco::Le(Texto1252& troco) {
  // The buffer is replaced before the call, so the caller's old text is gone even on failure.
  troco = Texto1252::Brancos(14);
  return Executa("-> Lendo valor de troco do dia", [&] { return ECF_TotalDiaTroco(troco); });
}

TfrmStatusTroco::TfrmStatusTroco()
    : PaginaCaptura("TfrmStatusTroco", QStringLiteral("Status de troco do dia"), 34) {
  Formulario f(this);
  edtTroco_ = f.Mostrador("edtTroco", QStringLiteral("Valor do troco do dia: R$"));
  BotaoCaptura(f, "btnOK", QStringLiteral("&Capturar "));
}

void TfrmStatusTroco::Captura() {
  Texto1252 troco;
  if (logica_.Le(troco)) edtTroco_->setText(DeCp1252(troco));
}

}  // namespace nimbral
