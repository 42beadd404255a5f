// "Redução Z": the Z reduction, with the printer's clock set to the date and time given unless
// "Não alterar hora" is ticked.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nimbral {

class ReducaoZ : public PageLogic {
 public:
  // naoAlterarHora sends two empty texts, whatever data (dd/mm/yy) and hora (hh:nn:ss) hold.
  bool Emite(bool naoAlterarHora, const std::string& data, const std::string& hora);
};

class TfrmReducaoZ : public PageWidget {
  Q_OBJECT

 public:
  TfrmReducaoZ();
  void Abre() override;
  void Button1Click();
  void chkAlteraHoraClick();

 private:
  ReducaoZ logica_;
  QLineEdit *edtData_, *edtHora_;
  QCheckBox* chkAlteraHora_;
  QPushButton* Button1_;
};

}  // namespace nimbral
