// "Imprime Memória Fita Detalhe": the detail-memory reading printed whole, by date or by COO.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;

namespace nimbral {

class CampoData;

class GrupoOpcoes;

class ImprimeMFD : public PageLogic {
 public:
  enum Modo { Completa = 0, PorData = 1, PorCOO = 2 };
  // The question, then EmiteLeituraFitaDetalhe with the range of the mode (none for Completa).
  bool Imprime(Modo modo, const std::string& inicio, const std::string& fim);
};

class TfrmImprimeMFD : public PageWidget {
  Q_OBJECT

 public:
  TfrmImprimeMFD();
  void Abre() override;
  void btnImprimirClick();

 private:
  // The range controls of the chosen mode: pickers for dates, edits for COOs.
  void ModoMudou(int modo);

  ImprimeMFD logica_;
  GrupoOpcoes* rgTipo_;
  QLineEdit *edtInicial_, *edtFinal_;
  CampoData *dtpInicial_, *dtpFinal_;
};

}  // namespace nimbral
