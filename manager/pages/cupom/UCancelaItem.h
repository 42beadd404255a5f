// "Cancelar item": cancels one item of the fiscal coupon (Tag 0) or of the non-fiscal receipt
// (Tag not 0); the two menu rows share the page.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

namespace nimbral {

class EnhEdit;

class CancelaItem : public PageLogic {
 public:
  bool Cancela(int tag, const Texto1252& item);
};

class TfrmCancelarItem : public PageWidget {
  Q_OBJECT

 public:
  TfrmCancelarItem();
  void Abre() override;
  void btnConectarClick();

 private:
  CancelaItem logica_;
  EnhEdit* edtNumItem_;
};

}  // namespace nimbral
