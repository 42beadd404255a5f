/*
 * Supplies the designs of the five registration pages; their behaviour lives in the base classes.
 * Small helpers build each design, and each constructor passes it on with the table that governs
 * the write-back, while the template argument picks the loader.
 */
#include "manager/pages/tabelas/UCadastros.h"

namespace nimbral {

namespace {

// A non-null pergunta is what makes the base page editable and gives it the Cadastrar button.
// Fields not set here keep their defaults, such as colunaLista = -1 for no list.
DesenhoTabela Cadastro(const char* classe, const char* legenda, int ajuda, int colunas, int linhas,
                       const char* nota, const char* pergunta) {
  DesenhoTabela d{classe, legenda, ajuda, colunas, linhas};
  d.nota = nota;
  d.pergunta = pergunta;
  d.botao = "btnCapturar";
  return d;
}

// Takes the design by value and returns the changed copy, so calls can be nested. Columns count
// from 0: on the four-column rate page, 3 is the last one.
DesenhoTabela ComLista(DesenhoTabela d, int coluna, const QStringList& itens) {
  d.colunaLista = coluna;
  d.itens = itens;
  return d;
}

DesenhoTabela Aliquotas() {
  DesenhoTabela d = ComLista(
      Cadastro("TfrmDefineAliquotas", "Cadastro de Alíquotas Programáveis", 15, 4, 17,
               "Obs.: Não é possível alterar ou excluir alíquotas fora de Intervenção técnica.",
               "Você tem certeza que deseja efetuar o cadastro de Alíquotas?"),
      3, {QStringLiteral("ICMS"), QStringLiteral("ISSQN")});
  // This puts the mask on column 1 of the grid, so the column order of this page cannot change
  // freely.
  d.percentual = true;
  return d;
}

}  // namespace

TfrmDefineAliquotas::TfrmDefineAliquotas() : PaginaCadastroDe(Aliquotas(), CadastroAliquotas()) {}

// The 17 rows fit a heading, the cash means and means 0 to 14 (1 + 1 + 15).
TfrmDefMeioPgto::TfrmDefMeioPgto()
    : PaginaCadastroDe(
          ComLista(
              Cadastro("TfrmDefMeioPgto", "Cadastrar Meio de Pagamento", 20, 3, 17,
                       "Obs.: Não é possível alterar ou excluir forma de pagamento fora de "
                       "Intervenção Técnica.",
                       "Você tem certeza que deseja efetuar o cadastro da Forma de Pagamento ?"),
              2, {QStringLiteral("Sim"), QStringLiteral("Não")}),
          CadastroMeiosPagto()) {}

TfrmDefRelatorioGerencial::TfrmDefRelatorioGerencial()
    : PaginaCadastroDe(
          Cadastro("TfrmDefRelatorioGerencial", "Cadastrar Relatorio Gerencial", 21, 2, 21,
                   "Obs.: Não é possível alterar ou excluir relatórios fora de Intervenção "
                   "Técnica.",
                   "Você tem certeza que deseja efetuar o cadastro do Relatório Gerencial ?"),
          CadastroRelatoriosGerenciais()) {}

// The 21 rows fit a heading and departments 0 to 19 (1 + 20).
TfrmDefDepartamento::TfrmDefDepartamento()
    : PaginaCadastroDe(
          Cadastro("TfrmDefDepartamento", "Cadastrar Departamento", 23, 2, 21,
                   "Obs.: Não é possível alterar ou excluir departamentos fora de Intervenção "
                   "Técnica.",
                   "Você tem certeza que deseja efetuar o cadastro do Departamento ?"),
          CadastroDepartamentos()) {}

TfrmDefineNaoFiscal::TfrmDefineNaoFiscal()
    : PaginaCadastroDe(
          ComLista(
              Cadastro("TfrmDefineNaoFiscal", "Cadastro de Totalizadores Não Fiscais", 16, 4, 16,
                       "Obs.: Não é possível alterar ou excluir totalizadores fora de "
                       "Intervenção técnica.",
                       "Você tem certeza que deseja efetuar o cadastro de Totalizadores Não "
                       "Fiscais?"),
              3, {QStringLiteral("Entrada"), QStringLiteral("Saída")}),
          CadastroTotalizadoresNF()) {}

}  // namespace nimbral
