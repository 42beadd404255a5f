// The five status pages of the printer tables: each capture with a fresh loader.
#pragma once

#include "manager/pages/grades/TGridAliquotas.h"
#include "manager/pages/grades/TGridDepartamentos.h"
#include "manager/pages/grades/TGridMeiosPagto.h"
#include "manager/pages/grades/TGridRelatoriosGerenciais.h"
#include "manager/pages/grades/TGridTotalizadoresNF.h"
#include "manager/pages/tabelas/PaginaTabela.h"

namespace nimbral {

class TfrmAliquotas : public PaginaStatusTabela<TGridAliquotas> {
 public:
  TfrmAliquotas();
};

class TfrmMeiosPgto : public PaginaStatusTabela<TGridMeiosPagto> {
 public:
  TfrmMeiosPgto();
};

class TfrmTotalizadoresNF : public PaginaStatusTabela<TGridTotalizadoresNF> {
 public:
  TfrmTotalizadoresNF();
};

class TfrmStatusRelatGerenciais : public PaginaStatusTabela<TGridRelatoriosGerenciais> {
 public:
  TfrmStatusRelatGerenciais();
};

// Three columns: the third has no header and stays empty.
class TfrmStatusDepartamentos : public PaginaStatusTabela<TGridDepartamentos> {
 public:
  TfrmStatusDepartamentos();
};

}  // namespace nimbral
