// "Leitura de Indicadores": the printer's indicator word, one box per bit.
#pragma once

#include <cstdint>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

namespace nimbral {

class QuadroIndicadores;

class StatusLeituraIndicadores : public PageLogic {
 public:
  bool Le(int32_t& indicadores);
};

class TfrmStatusLeituraIndicadores : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmStatusLeituraIndicadores();
  void Captura() override;

 private:
  StatusLeituraIndicadores logica_;
  QuadroIndicadores* indicadores_;
};

}  // namespace nimbral
