// "Status Cupom": six reads about the coupon in progress, each with its sub-line.
#pragma once

#include <optional>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLineEdit;

namespace nimbral {

class StatusCupom : public PageLogic {
 public:
  // What was read, as the library returns it; a failed read leaves its value empty.
  struct Valores {
    std::optional<Texto1252> caixa, cupom, dataHora, subtotal, grandeTotal, itens;
  };
  // "-> Lendo Status do Cupom", the six reads, then the failure text if any read failed.
  bool Le(Valores& valores);
};

class TfrmStatusCupom : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmStatusCupom();
  void Captura() override;

 private:
  StatusCupom logica_;
  QLineEdit *edtECF_, *edtNroCupom_, *edtData_, *edtHora_, *edtSubtotal_, *edtGT_, *edtQtdeItens_;
};

}  // namespace nimbral
