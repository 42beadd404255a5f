// "Estado Fiscal": the document the printer has open, from the extended status code.
#pragma once

#include <cstdint>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

namespace nimbral {

class QuadroIndicadores;

class StatusEstadoFiscal : public PageLogic {
 public:
  bool Le(int32_t& codigo);
};

class TFrmStatusEstadoFiscal : public PaginaCaptura {
  Q_OBJECT

 public:
  TFrmStatusEstadoFiscal();
  void Captura() override;

 private:
  StatusEstadoFiscal logica_;
  QuadroIndicadores* estado_;
};

}  // namespace nimbral
