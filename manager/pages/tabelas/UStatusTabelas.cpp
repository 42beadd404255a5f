/*
 * Describes the five status pages and leaves capture and display to PaginaStatusTabela. No design
 * here sets a question, so the base page adds neither editing nor a Cadastrar button.
 */
#include "manager/pages/tabelas/UStatusTabelas.h"

namespace nimbral {

namespace {

// A null rotulo leaves out the label above the grid, as on the rate and totalizer pages. The
// button text stays at its default unless the caller changes the returned design.
DesenhoTabela Status(const char* classe, const char* legenda, int ajuda, int colunas, int linhas,
                     const char* botao, const char* rotulo = nullptr) {
  DesenhoTabela d{classe, legenda, ajuda, colunas, linhas};
  d.botao = botao;
  d.rotulo = rotulo;
  return d;
}

DesenhoTabela MeiosPgto() {
  DesenhoTabela d = Status("TfrmMeiosPgto", "Formas de Pagamento", 33, 5, 17, "btCapturar",
                           "Status das Formas de Pagamento:");
  d.linhasInteiras = true;
  return d;
}

DesenhoTabela Aliquotas() {
  DesenhoTabela d = Status("TfrmAliquotas", "Alíquotas", 32, 4, 17, "btnOK");
  // In Qt the ampersand makes the next letter the button's keyboard shortcut, here Alt+C.
  d.textoBotao = "&Capturar";
  return d;
}

}  // namespace

TfrmAliquotas::TfrmAliquotas() : PaginaStatusTabela(Aliquotas()) {}

TfrmMeiosPgto::TfrmMeiosPgto() : PaginaStatusTabela(MeiosPgto()) {}

TfrmTotalizadoresNF::TfrmTotalizadoresNF()
    : PaginaStatusTabela(
          Status("TfrmTotalizadoresNF", "Totalizadores Não Fiscais", 35, 4, 16, "btCapturar")) {}

TfrmStatusRelatGerenciais::TfrmStatusRelatGerenciais()
    : PaginaStatusTabela(Status("TfrmStatusRelatGerenciais", "Status dos Relatórios Gerenciais", 37,
                                2, 21, "Button1", "Relatórios Gerenciais")) {}

TfrmStatusDepartamentos::TfrmStatusDepartamentos()
    : PaginaStatusTabela(Status("TfrmStatusDepartamentos", "Status dos Departamentos", 0, 3, 21,
                                "Button1", "Departamentos")) {}

}  // namespace nimbral
