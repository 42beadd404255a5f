// The five registration pages of the printer tables.
#pragma once

#include "manager/pages/grades/TGridAliquotas.h"
#include "manager/pages/grades/TGridDepartamentos.h"
#include "manager/pages/grades/TGridMeiosPagto.h"
#include "manager/pages/grades/TGridRelatoriosGerenciais.h"
#include "manager/pages/grades/TGridTotalizadoresNF.h"
#include "manager/pages/tabelas/PaginaTabela.h"

namespace nimbral {

// Tax rates 0 to 15; "Tipo" through the list ICMS / ISSQN, "Percentual" through its mask.
class TfrmDefineAliquotas : public PaginaCadastroDe<TGridAliquotas> {
 public:
  TfrmDefineAliquotas();
};

// The cash means (never written back) and means 0 to 14; "Vinculado?" through the list.
class TfrmDefMeioPgto : public PaginaCadastroDe<TGridDefMeiosPagto> {
 public:
  TfrmDefMeioPgto();
};

// Report names 0 to 19.
class TfrmDefRelatorioGerencial : public PaginaCadastroDe<TGridRelatoriosGerenciais> {
 public:
  TfrmDefRelatorioGerencial();
};

// Departments 0 (shown, never written back) to 19.
class TfrmDefDepartamento : public PaginaCadastroDe<TGridDepartamentos> {
 public:
  TfrmDefDepartamento();
};

// Non-fiscal totalizers 0 to 14; "Tipo" through the list Entrada / Saída.
class TfrmDefineNaoFiscal : public PaginaCadastroDe<TGridTotalizadoresNF> {
 public:
  TfrmDefineNaoFiscal();
};

}  // namespace nimbral
