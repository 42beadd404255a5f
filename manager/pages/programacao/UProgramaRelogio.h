// "Programação de Data e Hora": the printer's clock and its daylight-saving state.
#pragma once

#include <optional>
#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLabel;
class QPushButton;
class QTimeEdit;

namespace nimbral {

class CampoData;

class ProgramaDataHora : public PageLogic {
 public:
  struct Leitura {
    std::optional<bool> horarioVerao;  // the daylight-saving flag, when the flags were read
    std::string data, hora;            // "dd/mm/yy", "hh:mm:ss"; empty when not read
  };
  // "-> Lendo data e hora da Impressora ...": the fiscal flags, then the date and time.
  bool LeDataHoraImpressora(Leitura& leitura);
  // The question, then ProgramaRelogio(date "dd/mm/yy", time "hh:nn:ss").
  bool ProgramaRelogio(const std::string& data, const std::string& hora);
  // The question that the framed text chooses, then ProgramaHorarioVerao.
  bool ProgramaHorarioVerao(bool emHorarioVerao);
};

class TfrmProgramaDataHora : public PageWidget {
  Q_OBJECT

 public:
  TfrmProgramaDataHora();
  void Abre() override;
  void LeDataHoraImpressora();
  // "Capturar do PC": the computer's date and time (also the pickers' first values).
  void CapturaDoPC();

 private:
  ProgramaDataHora logica_;
  CampoData* dtpData_;
  QTimeEdit* dtpHora_;
  QLabel* lblHorarioVerao_;
  QPushButton *btnCapturar_, *btnHorarioVerao_;
};

}  // namespace nimbral
