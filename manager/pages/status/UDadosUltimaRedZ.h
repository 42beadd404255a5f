// "Dados da ultima redução Z": the 37 fields of the last Z reduction in a key/value grid.
#pragma once

#include <vector>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QTableWidget;

namespace nimbral {

class DadosUltimaRedZ : public PageLogic {
 public:
  // The grid's keys, in order.
  static const std::vector<const char*>& Chaves();
  // The reading split at every ',' (up to the zero byte), each piece trimmed of blanks; pieces
  // beyond the 37th are dropped, fewer fill the first rows.
  static std::vector<Texto1252> Campos(const Texto1252& leitura);

  bool Le(std::vector<Texto1252>& campos);
};

class TfrmDadosUltimaRedZ : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmDadosUltimaRedZ();
  void Captura() override;

 private:
  DadosUltimaRedZ logica_;
  QTableWidget* grdDadosReducao_;
};

}  // namespace nimbral
