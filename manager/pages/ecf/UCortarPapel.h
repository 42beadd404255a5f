// "Cortar Papel": a partial or a total cut of the paper.
#pragma once

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

namespace nimbral {

class GrupoOpcoes;

class CortarPapel : public PageLogic {
 public:
  enum Corte { Parcial = 0, Total = 1 };
  // Partial cuts with 4, total with 0.
  bool Corta(Corte corte);
};

class TfrmCortarPapel : public PageWidget {
  Q_OBJECT

 public:
  TfrmCortarPapel();
  void Abre() override;
  void btnCortarClick();

 private:
  CortarPapel logica_;
  GrupoOpcoes* rgTipoCorte_;
};

}  // namespace nimbral
