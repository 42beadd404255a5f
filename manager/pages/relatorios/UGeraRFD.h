// "Gera Ato Cotepe": the RFD file for a range of dates or of Z reductions, either from the
// printer's detail tape read as text by the library ("por Texto"), or through the binary reading
// of the printer's memories (libLeitura.so, libATO17.so).
#pragma once

#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/relatorios/GeraRFD.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace nimbral {

class CampoData;
class EmAndamento;
class GrupoOpcoes;

class TGeraRFD : public PageWidget {
  Q_OBJECT

 public:
  TGeraRFD();
  void Abre() override;

  // A run's tick and the animation's, as the timers call them (tests call them directly).
  void Passo();
  void timerEmAndamentoTimer();
  const GeraRFD& Logica() const { return logica_; }

 private:
  void rgIntervaloGeracaoClick();
  void rgTipoGeracaoClick();
  void btIniciarClick();
  void btExplorarClick();
  void Habilita(bool habilitada);
  void MostraProgresso();

  GeraRFD logica_;
  GrupoOpcoes* rgIntervaloGeracao_;
  QGroupBox* grbIntervalo_;
  QLineEdit* edtInicio_;
  QLineEdit* edtFim_;
  CampoData* dtpInicio_;
  CampoData* dtpFim_;
  GrupoOpcoes* rgTipoGeracao_;
  GrupoOpcoes* rgArquivoGerado_;
  QProgressBar* Progresso_;
  QPushButton* btIniciar_;
  QPushButton* btExplorar_;
  QPushButton* btParar_;
  EmAndamento* lblEmAndamento_;
  QTimer* timerPasso_;
};

}  // namespace nimbral
