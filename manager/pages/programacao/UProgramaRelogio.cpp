/*
 * Shows the printer's clock and daylight-saving state on a page and sends back the date and time
 * chosen there. ProgramaDataHora makes the printer calls, each inside Operacao or Executa, while
 * TfrmProgramaDataHora moves values between it and the widgets. Opening the page reads the
 * printer, which replaces the computer's time that the constructor put in the pickers. The page
 * keeps the daylight-saving state only as the label's text: the toggle button reads it back to
 * choose its question, and a successful toggle reads the printer again so that label and button
 * follow.
 */
#include "manager/pages/programacao/UProgramaRelogio.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"
#include "platform/Clock.h"

namespace nimbral {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yy");
const QString kFormatoHora = QStringLiteral("HH:mm:ss");
const char kForaDoHorarioVerao[] = "Fora de Horário de Verão";

// A two-digit year of the printer's date in this century.
QDate DataDaImpressora(const std::string& ddmmaa) {
  // Qt places a "yy" year in the 1900s, hence the added century: "05/03/24" parses as 5 March 1924
  // and comes out as 5 March 2024.
  return QDate::fromString(QString::fromStdString(ddmmaa), kFormatoData).addYears(100);
}

}  // namespace

bool ProgramaDataHora::LeDataHoraImpressora(Leitura& l) {
  // Cleared first because the page looks at the fields, not at the result: a failed flags read
  // leaves them all empty, while a failed clock read still leaves horarioVerao set.
  l = {};
  return Operacao("-> Lendo data e hora da Impressora ...", [&] {
    bool b0, b1, verao, b3, b5, b7;
    if (!Verifica(ECF_LeFlagsFiscais(b0, b1, verao, b3, b5, b7))) return false;
    l.horarioVerao = verao;
    // Six characters each, without separators; the slashes and colons are put in afterwards, so
    // 050324 becomes 05/03/24.
    Texto1252 data = Texto1252::Brancos(6), hora = Texto1252::Brancos(6);
    if (!Verifica(ECF_DataHoraImpressora(data, hora))) return false;
    l.data = DataComBarras(Lido(data));
    l.hora = HoraComDoisPontos(Lido(hora));
    return true;
  });
}

bool ProgramaDataHora::ProgramaRelogio(const std::string& data, const std::string& hora) {
  if (!Confirma("Você tem certeza que a Data e a Hora estão corretas? Caso estejam incorretas "
                "esta operação poderá inutilizar o ECF.\nPara alterar o horário de verão utilize "
                "o botão ao lado do Programa Relógio.",
                "Confirmação!")) {
    return false;
  }
  return Executa("-> Programando data e hora ...", [&] {
    return ECF_ProgramaRelogio(Texto1252::DeUtf8(data), Texto1252::DeUtf8(hora));
  });
}

bool ProgramaDataHora::ProgramaHorarioVerao(bool emHorarioVerao) {
  if (!Confirma(emHorarioVerao ? "Essa operação atrasará o relógio do ECF em uma hora. Você deseja "
                                 "continuar?"
                               : "Essa operação adiantará o relógio do ECF em uma hora. Você "
                                 "deseja continuar?",
                "Confirmação!")) {
    return false;
  }
  // The call takes no argument: emHorarioVerao decides only which question the user sees, so it
  // has to match the state last read from the printer.
  return Executa("-> Programando horário de verão ...", [] { return ECF_ProgramaHorarioVerao(); });
}

TfrmProgramaDataHora::TfrmProgramaDataHora()
    : PageWidget("TfrmProgramaDataHora", QStringLiteral("Programação de Data e Hora"), 14) {
  Formulario f(this);
  dtpData_ = f.Data("dtpData", QStringLiteral("Data:"));
  dtpHora_ = new QTimeEdit(this);
  dtpHora_->setObjectName(QStringLiteral("dtpHora"));
  dtpHora_->setDisplayFormat(kFormatoHora);
  f.Linha(QStringLiteral("Hora:"), dtpHora_);
  lblHorarioVerao_ = f.Nota("lblHorarioVerao", QString::fromUtf8(kForaDoHorarioVerao));
  lblHorarioVerao_->setFrameShape(QFrame::StyledPanel);
  lblHorarioVerao_->hide();
  f.Nota("lblObs", QStringLiteral("Obs: Não é permitido alterar o relógio para uma data e hora "
                                  "inferior ao último cupom impresso."));
  btnCapturar_ = f.Botao("btnCapturar", QStringLiteral("Capturar da Impressora"));
  QPushButton* programa = f.Botao("btnProgramaRelogio", QStringLiteral("Programa Relógio"));
  QPushButton* pc = f.Botao("btnCapturarPC", QStringLiteral("Capturar do PC"));
  btnHorarioVerao_ = f.Botao("btnHorarioVerao", QStringLiteral("Ativar Horário de Verão"));
  connect(btnCapturar_, &QPushButton::clicked, this, &TfrmProgramaDataHora::LeDataHoraImpressora);
  connect(pc, &QPushButton::clicked, this, &TfrmProgramaDataHora::CapturaDoPC);
  // Gives both pickers a value before the printer is first asked; it stays there if that reading
  // brings no date.
  CapturaDoPC();
  connect(programa, &QPushButton::clicked, this, [this] {
    if (!DataPreenchida(dtpData_, QStringLiteral("Data"))) return;
    logica_.ProgramaRelogio(dtpData_->text().toStdString(),
                            dtpHora_->time().toString(kFormatoHora).toStdString());
  });
  connect(btnHorarioVerao_, &QPushButton::clicked, this, [this] {
    // The label holds this constant from the start, even while hidden, so until a flags read
    // succeeds the page counts as outside daylight saving. Both places must use the same constant;
    // with another wording fora would be false and the opposite question would be asked.
    bool fora = lblHorarioVerao_->text() == QString::fromUtf8(kForaDoHorarioVerao);
    if (logica_.ProgramaHorarioVerao(!fora)) LeDataHoraImpressora();
  });
}

void TfrmProgramaDataHora::CapturaDoPC() {
  const platform::LocalTime agora = platform::ToLocalTime(platform::CurrentClock().WallNow());
  dtpData_->setDate(QDate(agora.year, agora.month, agora.day));
  dtpHora_->setTime(QTime(agora.hour, agora.minute, agora.second));
}

void TfrmProgramaDataHora::Abre() {
  LeDataHoraImpressora();
  btnCapturar_->setFocus();
}

void TfrmProgramaDataHora::LeDataHoraImpressora() {
  ProgramaDataHora::Leitura l;
  // The result is ignored on purpose of the partial case: the flag is shown even when the date and
  // time could not be read.
  logica_.LeDataHoraImpressora(l);
  if (l.horarioVerao) {
    lblHorarioVerao_->setText(*l.horarioVerao ? QStringLiteral("Em de Horário de Verão")
                                              : QString::fromUtf8(kForaDoHorarioVerao));
    btnHorarioVerao_->setText(*l.horarioVerao ? QStringLiteral("Desativar Horário de Verão")
                                              : QStringLiteral("Ativar Horário de Verão"));
    lblHorarioVerao_->show();
  }
  // Without a date the pickers keep what they show, rather than being set from empty strings.
  if (l.data.empty()) return;
  dtpData_->setDate(DataDaImpressora(l.data));
  dtpHora_->setTime(QTime::fromString(QString::fromStdString(l.hora), kFormatoHora));
}

}  // namespace nimbral
