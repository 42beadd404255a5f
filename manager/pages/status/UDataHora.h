// "Data e Hora": the printer's clock.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLineEdit;

namespace nimbral {

class DataHora : public PageLogic {
 public:
  // data dd/mm/yy and hora hh:mm:ss (UTF-8) on success.
  bool Le(std::string& data, std::string& hora);
};

class TfrmDataHora : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmDataHora();
  void Captura() override;

 private:
  DataHora logica_;
  QLineEdit *edtData_, *edtHora_;
};

}  // namespace nimbral
