/*
 * Maps page class names to functions that create the pages. Cria turns a page type into a factory
 * without arguments, PaginasRegistradas keeps the factories beside their names in a single table,
 * and ProcuraPagina searches that table. Looking a name up creates no widget: a page comes into
 * being when the returned factory is called. A caller can therefore test a factory as a bool to
 * decide whether a menu item is enabled, and call it later to open the page.
 */
#include "manager/main/Paginas.h"

#include "manager/pages/comandos/UAutenticaDocumento.h"
#include "manager/pages/comandos/UGerenciarLayouts.h"
#include "manager/pages/comandos/UImprimeCheque.h"
#include "manager/pages/cupom/UAbreCNF.h"
#include "manager/pages/cupom/UAbreCNFVinc.h"
#include "manager/pages/cupom/UAbreCupom.h"
#include "manager/pages/cupom/UAcresceItem.h"
#include "manager/pages/cupom/UAcresceSubtotal.h"
#include "manager/pages/cupom/UAllCupom.h"
#include "manager/pages/cupom/UCancelaItem.h"
#include "manager/pages/cupom/UEmiteItemNF.h"
#include "manager/pages/cupom/UEncerrarDoc.h"
#include "manager/pages/cupom/UEstornoCNFVinculado.h"
#include "manager/pages/cupom/UPagamento.h"
#include "manager/pages/cupom/UTextoLivre.h"
#include "manager/pages/cupom/UVendeItem.h"
#include "manager/pages/ecf/UConfiguracoes.h"
#include "manager/pages/ecf/UCortarPapel.h"
#include "manager/pages/programacao/UAlterarFormaTot.h"
#include "manager/pages/programacao/UProgramaHorarioVerao.h"
#include "manager/pages/relatorios/UDownloadMFD.h"
#include "manager/pages/relatorios/ULeituraMFMFD.h"
#include "manager/pages/relatorios/ULeituraX.h"
#include "manager/pages/relatorios/UReducaoZ.h"
#include "manager/pages/relatorios/URelatorioGerencial.h"
#include "manager/pages/relatorios/URelatoriosSintegra.h"
#include "manager/pages/programacao/UImprimeMFD.h"
#include "manager/pages/programacao/UProgEquip.h"
#include "manager/pages/programacao/UProgramaCabecalho.h"
#include "manager/pages/programacao/UProgramaProprietario.h"
#include "manager/pages/programacao/UProgramaRelogio.h"
#include "manager/pages/programacao/UProgramarQVs.h"
#include "manager/pages/relatorios/UGeraRFD.h"
#include "manager/pages/status/UCNF.h"
#include "manager/pages/status/UDadosCliche.h"
#include "manager/pages/status/UDadosECF.h"
#include "manager/pages/status/UDadosUltimaRedZ.h"
#include "manager/pages/status/UDataHora.h"
#include "manager/pages/status/UStatusCupom.h"
#include "manager/pages/status/UStatusEstadoFiscal.h"
#include "manager/pages/status/UStatusImp.h"
#include "manager/pages/status/UStatusLeituraIndicadores.h"
#include "manager/pages/status/UTroco.h"
#include "manager/pages/tabelas/UCadastros.h"
#include "manager/pages/tabelas/UStatusTabelas.h"
#include "manager/sequences/USeqComandos1.h"

namespace nimbral {

namespace {

// The type must have a constructor callable without arguments and must convert to PageWidget*, or
// its row does not compile. The lambda captures nothing, so a factory can be copied and called
// repeatedly.
template <class Pagina>
FabricaPagina Cria() {
  // Each call makes a new page without a parent, so the caller owns it until it hands the page to
  // another widget.
  return [] { return new Pagina; };
}

}  // namespace

// One row per page, by menu group.
const std::vector<std::pair<std::string_view, FabricaPagina>>& PaginasRegistradas() {
  // Built on the first call and kept until the program ends, so it does not depend on the
  // initialisation order of other static objects. The names are views of string literals, which
  // live as long. A new page needs its header above and a row here; the compiler does not compare
  // the quoted name with the template argument, so the two must be kept equal by hand.
  static const std::vector<std::pair<std::string_view, FabricaPagina>> tabela = {
      // ECF
      {"TfrmCortarPapel", Cria<TfrmCortarPapel>()},
      {"TfrmConfiguracoes", Cria<TfrmConfiguracoes>()},
      // Programações
      {"TfrmAlterarFormaTotalizacao", Cria<TfrmAlterarFormaTotalizacao>()},
      {"TfrmProgramaHorarioVerao", Cria<TfrmProgramaHorarioVerao>()},
      // Operações and Intervenção Técnica
      {"TfrmProgramarEquipamento", Cria<TfrmProgramarEquipamento>()},
      {"TfrmProgramarQVs", Cria<TfrmProgramarQVs>()},
      {"TfrmProgramaProprietario", Cria<TfrmProgramaProprietario>()},
      {"TfrmProgramaCabecalho", Cria<TfrmProgramaCabecalho>()},
      {"TfrmProgramaDataHora", Cria<TfrmProgramaDataHora>()},
      {"TfrmImprimeMFD", Cria<TfrmImprimeMFD>()},
      // Status
      {"TfrmStatusImp", Cria<TfrmStatusImp>()},
      {"TfrmStatusCupom", Cria<TfrmStatusCupom>()},
      {"TFrmStatusEstadoFiscal", Cria<TFrmStatusEstadoFiscal>()},
      {"TfrmDataHora", Cria<TfrmDataHora>()},
      {"TfrmStatusLeituraIndicadores", Cria<TfrmStatusLeituraIndicadores>()},
      {"TfrmStatusTroco", Cria<TfrmStatusTroco>()},
      {"TfrmCNF", Cria<TfrmCNF>()},
      {"TfrmDadosUltimaRedZ", Cria<TfrmDadosUltimaRedZ>()},
      {"TfrmDadosCliche", Cria<TfrmDadosCliche>()},
      {"TfrmDadosECF", Cria<TfrmDadosECF>()},
      // Relatórios
      {"TFrmLeituraX", Cria<TFrmLeituraX>()},
      {"TfrmReducaoZ", Cria<TfrmReducaoZ>()},
      {"TfrmLeituraMFMFD", Cria<TfrmLeituraMFMFD>()},
      {"TfrmDownloadMFD", Cria<TfrmDownloadMFD>()},
      {"TfrmRelatorioGerencial", Cria<TfrmRelatorioGerencial>()},
      {"TfrmRelatoriosSintegra", Cria<TfrmRelatoriosSintegra>()},
      {"TfrmAliquotas", Cria<TfrmAliquotas>()},
      {"TfrmMeiosPgto", Cria<TfrmMeiosPgto>()},
      {"TfrmTotalizadoresNF", Cria<TfrmTotalizadoresNF>()},
      {"TfrmStatusRelatGerenciais", Cria<TfrmStatusRelatGerenciais>()},
      {"TfrmStatusDepartamentos", Cria<TfrmStatusDepartamentos>()},
      // Programações
      {"TfrmDefineAliquotas", Cria<TfrmDefineAliquotas>()},
      {"TfrmDefMeioPgto", Cria<TfrmDefMeioPgto>()},
      {"TfrmDefRelatorioGerencial", Cria<TfrmDefRelatorioGerencial>()},
      {"TfrmDefDepartamento", Cria<TfrmDefDepartamento>()},
      {"TfrmDefineNaoFiscal", Cria<TfrmDefineNaoFiscal>()},
      {"TGeraRFD", Cria<TGeraRFD>()},
      // Cupom Fiscal and Cupom Não Fiscal
      {"TfrmAbreCupom", Cria<TfrmAbreCupom>()},
      {"TfrmVendeItem", Cria<TfrmVendeItem>()},
      {"TfrmAcresceItem", Cria<TfrmAcresceItem>()},
      {"TfrmCancelarItem", Cria<TfrmCancelarItem>()},
      {"TfrmAlterarSubtotal", Cria<TfrmAlterarSubtotal>()},
      {"TfrmPagamento", Cria<TfrmPagamento>()},
      {"TfrmEncerrarDoc", Cria<TfrmEncerrarDoc>()},
      {"TfrmAllCupom", Cria<TfrmAllCupom>()},
      {"TfrmAbreCNF", Cria<TfrmAbreCNF>()},
      {"TAbreCNFVinc", Cria<TAbreCNFVinc>()},
      {"TfrmEmiteItemNF", Cria<TfrmEmiteItemNF>()},
      {"TfrmTextoLivre", Cria<TfrmTextoLivre>()},
      {"TfrmEstornoVinculado", Cria<TfrmEstornoVinculado>()},
      // Comandos
      {"TfrmGerenciaLayouts", Cria<TfrmGerenciaLayouts>()},
      {"TfrmImprimeCheque", Cria<TfrmImprimeCheque>()},
      {"TfrmAutenticaDocumento", Cria<TfrmAutenticaDocumento>()},
      // Operações
      {"TfrmSeqComandos", Cria<TfrmSeqComandos>()},
  };
  // Returned by reference: callers share this table and cannot change it.
  return tabela;
}

// Walks the rows in order and compares names exactly, including case. "TFrmLeituraX" finds its
// page, while "TfrmLeituraX" matches no row and gives an empty factory.
FabricaPagina ProcuraPagina(std::string_view classe) {
  for (const auto& [nome, fabrica] : PaginasRegistradas()) {
    // The caller gets its own copy of the factory. If two rows had the same name, the first would
    // win.
    if (nome == classe) return fabrica;
  }
  // An empty function tests as false, but calling it throws std::bad_function_call, so the result
  // has to be tested before use.
  return {};
}

}  // namespace nimbral
