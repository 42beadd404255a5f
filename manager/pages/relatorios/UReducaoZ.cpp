/*
 * Sends the Z reduction to the printer and runs the page that asks for it. The tick box decides
 * everything: while it is ticked both edits are disabled and the call gets empty texts, and once
 * it is cleared both edits must pass their checks before anything is sent.
 */
#include "manager/pages/relatorios/UReducaoZ.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool ReducaoZ::Emite(bool naoAlterarHora, const std::string& data, const std::string& hora) {
  const Texto1252 dataZ = naoAlterarHora ? Texto1252() : Texto1252::DeUtf8(data);
  const Texto1252 horaZ = naoAlterarHora ? Texto1252() : Texto1252::DeUtf8(hora);
  return Executa("-> Emitindo Redução Z", [&] { return ECF_ReducaoZ(dataZ, horaZ); });
}

TfrmReducaoZ::TfrmReducaoZ() : PageWidget("TfrmReducaoZ", QStringLiteral("Redução Z"), 43) {
  Formulario f(this);
  edtData_ = f.Data("edtData", QStringLiteral("Data:"));
  edtHora_ = f.Hora("edtHora", QStringLiteral("Hora:"));
  chkAlteraHora_ = f.Marca("chkAlteraHora", QStringLiteral("Não alterar hora"));
  chkAlteraHora_->setChecked(true);
  // The signal is connected only afterwards, so the edits are disabled by hand here; otherwise
  // they would start enabled beside a ticked box.
  chkAlteraHoraClick();
  connect(chkAlteraHora_, &QCheckBox::toggled, this, &TfrmReducaoZ::chkAlteraHoraClick);
  Button1_ = f.Botao("Button1", QStringLiteral("&Imprimir"));
  connect(Button1_, &QPushButton::clicked, this, &TfrmReducaoZ::Button1Click);
}

void TfrmReducaoZ::Abre() {
  Button1_->setFocus();
  // One clock reading fills both edits, so date and time belong to the same instant even around
  // midnight.
  const platform::LocalTime agora = platform::ToLocalTime(platform::CurrentClock().WallNow());
  edtData_->setText(QString::fromStdString(FormataData(agora)));
  edtHora_->setText(QString::fromStdString(FormataHora(agora)));
}

void TfrmReducaoZ::chkAlteraHoraClick() {
  edtData_->setEnabled(!chkAlteraHora_->isChecked());
  edtHora_->setEnabled(!chkAlteraHora_->isChecked());
}

void TfrmReducaoZ::Button1Click() {
  // The ticked box skips both checks, and a date that fails ends the test before the time is
  // looked at.
  if (!chkAlteraHora_->isChecked() && (!DataPreenchida(edtData_, QStringLiteral("Data")) ||
                                       !HoraPreenchida(edtHora_, QStringLiteral("Hora")))) {
    return;
  }
  logica_.Emite(chkAlteraHora_->isChecked(), edtData_->text().toStdString(),
                edtHora_->text().toStdString());
}

}  // namespace nimbral
