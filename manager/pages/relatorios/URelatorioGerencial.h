// "Relatório Gerencial": opens a managerial report by its code, prints text in it and closes it,
// each with its own button.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QPlainTextEdit;

namespace nimbral {

class EnhEdit;

class RelatorioGerencial : public PageLogic {
 public:
  bool Abre(const Texto1252& codigo);
  bool Imprime(const Texto1252& texto);
  bool Fecha();
};

class TfrmRelatorioGerencial : public PageWidget {
  Q_OBJECT

 public:
  TfrmRelatorioGerencial();
  void Abre() override;

 private:
  RelatorioGerencial logica_;
  EnhEdit* edtRelatorioGerencial_;
  QPlainTextEdit* mmTextoRelatorio_;
};

}  // namespace nimbral
