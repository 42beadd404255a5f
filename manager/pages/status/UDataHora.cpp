/*
 * Reads the date and time with one call and shows them in two fields. The logic class turns the
 * raw digits into separated text, and the page fills the fields after a successful read, so a
 * failed capture leaves the earlier values on screen.
 */
#include "manager/pages/status/UDataHora.h"

#include <QLineEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool DataHora::Le(std::string& data, std::string& hora) {
  Texto1252 ddmmaa, hhmmss;
  if (!Executa("-> Lendo Data / Hora do ECF",
               [&] { return ECF_DataHoraImpressora(ddmmaa, hhmmss); })) {
    return false;
  }
  // Past the failure return, so a failed call leaves the caller's strings as they were.
  data = DataComBarras(Lido(ddmmaa));
  hora = HoraComDoisPontos(Lido(hhmmss));
  return true;
}

TfrmDataHora::TfrmDataHora() : PaginaCaptura("TfrmDataHora", QStringLiteral("Data e Hora"), 30) {
  Formulario f(this);
  edtData_ = f.Mostrador("edtData", QStringLiteral("Data:"));
  edtHora_ = f.Mostrador("edtHora", QStringLiteral("Hora:"));
  BotaoCaptura(f, "Button1", QStringLiteral("Capturar"));
}

void TfrmDataHora::Captura() {
  std::string data, hora;
  if (!logica_.Le(data, hora)) return;
  edtData_->setText(QString::fromStdString(data));
  edtHora_->setText(QString::fromStdString(hora));
}

}  // namespace nimbral
