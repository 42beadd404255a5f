// "Programa horário de verão": whether daylight saving is on, with the printer's clock, read on
// opening and on "Capturar"; the toggle switches it and reads everything again.
#pragma once

#include <optional>
#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbral {

class ProgramaHorarioVerao : public PageLogic {
 public:
  struct Estado {
    std::optional<bool> ativado;            // the daylight-saving flag, when read
    std::optional<std::string> data, hora;  // dd/mm/yy and hh:mm:ss, when read
  };
  // The flag, then the clock (read even after a failed flag); one failure fails the whole.
  bool Le(Estado& estado);
  // Switches the printer to the other state; on success runs Le into estado.
  bool Alterna(Estado& estado);
};

class TfrmProgramaHorarioVerao : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmProgramaHorarioVerao();
  void Captura() override;
  void btnProgramaHorarioVeraoClick();

 private:
  void Mostra(const ProgramaHorarioVerao::Estado& estado);

  ProgramaHorarioVerao logica_;
  QLineEdit *edtData_, *edtHora_;
  QLabel* lblHorarioVerao_;
  QPushButton* btnProgramaHorarioVerao_;
};

}  // namespace nimbral
