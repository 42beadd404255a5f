// "Status de troco do dia": the change given today.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLineEdit;

namespace nimbral {

class Troco : public PageLogic {
 public:
  bool Le(Texto1252& troco);
};

class TfrmStatusTroco : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmStatusTroco();
  void Captura() override;

 private:
  Troco logica_;
  QLineEdit* edtTroco_;
};

}  // namespace nimbral
