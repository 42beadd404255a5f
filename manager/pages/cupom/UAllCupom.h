// "Emissão Completa de Cupom Fiscal": a whole coupon of N equal sales, timed, with the steps and
// the times written into the page's memo and the printer's errors shown in boxes.
#pragma once

#include <functional>
#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;
class QPlainTextEdit;

namespace nimbral {

class AllCupom : public PageLogic {
 public:
  // A quantity that is no integer says so and does nothing. Otherwise opens the coupon, sells
  // the item quantidade times (the first failure ends the sales) and closes it (also after a
  // failed sale; a failed opening skips both); memo gets the steps and times.
  bool Emite(const std::string& quantidade, const std::function<void(const std::string&)>& memo);
};

class TfrmAllCupom : public PageWidget {
  Q_OBJECT

 public:
  TfrmAllCupom();
  void btnIniciarClick();

 private:
  AllCupom logica_;
  QLineEdit* edtNumItem_;
  QPlainTextEdit* mmLogOperacoes_;
};

}  // namespace nimbral
