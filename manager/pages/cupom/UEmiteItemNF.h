// "Emite Item Não Fiscal": registers one item of a non-fiscal receipt.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QComboBox;

namespace nimbral {

class EnhEdit;

class EmiteItemNF : public PageLogic {
 public:
  // No start line; the closing line has no blank after "<-".
  bool Emite(const Texto1252& codigo, const Texto1252& valor);
};

class TfrmEmiteItemNF : public PageWidget {
  Q_OBJECT

 public:
  TfrmEmiteItemNF();
  void btnConectarClick();

 private:
  EmiteItemNF logica_;
  QComboBox* edtCodNF_;
  EnhEdit* edtValor_;
};

}  // namespace nimbral
