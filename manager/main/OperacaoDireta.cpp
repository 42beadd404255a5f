/*
 * Runs a menu operation that needs no page: its call is looked up, the user confirms, and the
 * start line and outcome go to the window's return list.
 */
#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/main/MenuQuadrel.h"
#include "manager/window/Janela.h"

namespace nimbral {

bool OperacaoDisponivel(const OperacaoDireta& operacao) {
  const ChamadaBase* chamada = ProcuraChamada(operacao.chamada);
  return chamada && chamada->SemArgumentos();
}

bool ExecutaOperacaoDireta(const OperacaoDireta& operacao, Janela& janela) {
  const ChamadaBase* chamada = ProcuraChamada(operacao.chamada);
  if (!chamada || !janela.Pergunta(operacao.pergunta, "Nimbral")) return false;
  OperacaoEmCurso emCurso(janela);
  janela.AdicionaRetorno(operacao.linhaInicial);
  int32_t resultado = chamada->ChamaSemArgumentos();
  if (VerificaRetorno(resultado)) {
    janela.AdicionaRetorno("<- " + MsgSucesso);
  } else if (operacao.fechaComFalha) {
    janela.AdicionaRetorno("<- " + MsgFalha);
  }
  // True means the call was made, even if it failed; a missing call or declined question gives
  // false.
  return true;
}

}  // namespace nimbral
