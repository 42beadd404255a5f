// "Status Impressora": the bits of ST1 and ST2, one box each.
#pragma once

#include <cstdint>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

namespace nimbral {

class QuadroIndicadores;

class StatusImp : public PageLogic {
 public:
  // "-> Verificando Status Impressora"; a failure ends with VerificaRetorno's error line only.
  bool Le(int32_t& st1, int32_t& st2);
};

class TfrmStatusImp : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmStatusImp();
  void Captura() override;

 private:
  StatusImp logica_;
  QuadroIndicadores* indicadores_;
};

}  // namespace nimbral
