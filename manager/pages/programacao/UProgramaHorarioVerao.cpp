/*
 * Shows the daylight-saving flag with the printer's date and time, and toggles the flag. Le makes
 * two independent readings and fills an Estado whose fields stay empty where a reading failed.
 * Mostra copies the fields that are present to the screen, so a partial result still updates what
 * it can. Alterna sends the switch and then reads through Le, which gives the page the printer's
 * own answer.
 */
#include "manager/pages/programacao/UProgramaHorarioVerao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool ProgramaHorarioVerao::Le(Estado& estado) {
  return Operacao("-> Lendo Status de Horário de Verão", [&] {
    bool b0, b1, verao, b3, b5, b7;
    const bool flag =
        Leitura(ECF_LeFlagsFiscais(b0, b1, verao, b3, b5, b7), "Status lido com sucesso!",
                "Falha ao ler Status de Horário de Verão!");
    // The locals start without a value, so verao may be used only after the call succeeded.
    if (flag) estado.ativado = verao;
    Log("-> Lendo Data/Hora");
    Texto1252 data, hora;
    const bool relogio = Leitura(ECF_DataHoraImpressora(data, hora),
                                 "Data / Hora lidos com sucesso!", "Falha ao ler Data / Hora!");
    if (relogio) {
      estado.data = DataComBarras(Lido(data));
      estado.hora = HoraComDoisPontos(Lido(hora));
    }
    return flag && relogio;
  });
}

bool ProgramaHorarioVerao::Alterna(Estado& estado) {
  // The command takes no target state: what it leads to depends on the printer's present state,
  // not on the button's text.
  if (!Executa("-> Programando Horário de Verão", [] { return ECF_ProgramaHorarioVerao(); })) {
    return false;
  }
  // The result of this reading is not passed on, since the switch has already been made. The
  // caller gets true and whatever could be read.
  Le(estado);
  return true;
}

TfrmProgramaHorarioVerao::TfrmProgramaHorarioVerao()
    : PaginaCaptura("TfrmProgramaHorarioVerao", QStringLiteral("Programa horário de verão"), 25) {
  Formulario f(this);
  edtData_ = f.Data("edtData", QStringLiteral("Data:"));
  edtHora_ = f.Hora("edtHora", QStringLiteral("Hora:"));
  edtData_->setEnabled(false);
  edtHora_->setEnabled(false);
  lblHorarioVerao_ = new QLabel(this);
  lblHorarioVerao_->setObjectName(QStringLiteral("lblHorarioVerao"));
  f.Linha(QStringLiteral("Horário de verão:"), lblHorarioVerao_);
  BotaoCaptura(f, "btnCapturar", QStringLiteral("Capturar"));
  btnProgramaHorarioVerao_ = f.Botao("btnProgramaHorarioVerao", QStringLiteral("Desativar"));
  connect(btnProgramaHorarioVerao_, &QPushButton::clicked, this,
          &TfrmProgramaHorarioVerao::btnProgramaHorarioVeraoClick);
}

// The label gives the state and the button the opposite action: on shows "Ativado" with
// "Desativar", off shows "Desativado" with "Ativar". Fields not read keep what they showed.
void TfrmProgramaHorarioVerao::Mostra(const ProgramaHorarioVerao::Estado& estado) {
  if (estado.ativado) {
    lblHorarioVerao_->setText(*estado.ativado ? QStringLiteral("Ativado")
                                              : QStringLiteral("Desativado"));
    btnProgramaHorarioVerao_->setText(*estado.ativado ? QStringLiteral("Desativar")
                                                      : QStringLiteral("Ativar"));
  }
  if (estado.data) edtData_->setText(QString::fromStdString(*estado.data));
  if (estado.hora) edtHora_->setText(QString::fromStdString(*estado.hora));
}

void TfrmProgramaHorarioVerao::Captura() {
  ProgramaHorarioVerao::Estado estado;
  logica_.Le(estado);
  Mostra(estado);
}

void TfrmProgramaHorarioVerao::btnProgramaHorarioVeraoClick() {
  ProgramaHorarioVerao::Estado estado;
  if (logica_.Alterna(estado)) Mostra(estado);
}

}  // namespace nimbral
