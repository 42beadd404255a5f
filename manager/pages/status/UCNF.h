// "Comprovantes Não Fiscais - CNF's": the non-fiscal totals of the day, with their increases,
// discounts and cancellations.
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLineEdit;
class QPlainTextEdit;

namespace nimbral {

class CNF : public PageLogic {
 public:
  struct Valores {
    Texto1252 vendas;  // the memo line: fifteen 14-character totals, each followed by " , "
    Texto1252 acrescimos, descontos, cancelamentos;
  };
  bool Le(Valores& valores);

  // The 210-character text cut into 14-character groups, each followed by " , ".
  static Texto1252 LinhaDasVendas(const Texto1252& totais);
};

class TfrmCNF : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmCNF();
  void Captura() override;

 private:
  CNF logica_;
  QPlainTextEdit* mmVendas_;
  QLineEdit *edtAcrescNF_, *edtDescNF_, *edtCancNF_;
};

}  // namespace nimbral
