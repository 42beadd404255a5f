/*
 * Queries the printer state, which arrives as two status values, and shows sixteen bits of it in
 * one panel. The page clears the panel, reads both values through the logic class, and packs them
 * into a single word whose bit positions match the masks given to the panel in the constructor.
 */
#include "manager/pages/status/UStatusImp.h"

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/QuadroIndicadores.h"

namespace nimbral {

bool StatusImp::Le(int32_t& st1, int32_t& st2) {
  return Executa(
      "-> Verificando Status Impressora",
      [&] {
        // The call needs a place for this value, but it goes no further: the page gets just st1
        // and st2.
        int32_t ack = 0;
        return ECF_VerificaEstadoImpressora(ack, st1, st2);
      },
      Fechamento::SoNoSucesso);
}

TfrmStatusImp::TfrmStatusImp()
    : PaginaCaptura("TfrmStatusImp", QStringLiteral("Status Impressora"), 27) {
  Formulario f(this);
  // ST1 in the low byte and ST2 in the next, so that one box of each column answers each bit.
  indicadores_ = new QuadroIndicadores(
      QStringLiteral("Indicadores"),
      {{0x80, "cbFimPapel", "Fim do papel"},
       {0x40, "cbPoucoPapel", "Pouco papel"},
       {0x20, "cbErroRelogio", "Erro no relógio"},
       {0x10, "cbImpressoraEmErro", "Impressora em erro"},
       {0x08, "cbCmdSemEsc", "Primeiro dado do CMD não foi ESC (1Bh)"},
       {0x04, "cbCmdInexistente", "Comando inexistente"},
       {0x02, "cbCupomFiscalAberto", "Cupom Fiscal aberto"},
       {0x01, "cbNumParametrosInvalido", "Número de parâmetros do CMD inválido"},
       {0x8000, "cbTipoParametroInvalido", "Tipo do parâmetro do CMD inválido"},
       {0x4000, "cbMemoriaLotada", "Memória fiscal lotada"},
       {0x2000, "cbErroCMOS", "Erro na RAM CMOS não volátil"},
       {0x1000, "cbAliquotaNaoProgramada", "Alíquota não programada"},
       {0x0800, "cbAliquotasEsgotadas", "Capacidade de alíquotas esgotada"},
       {0x0400, "cbCancelamentoNaoPermitido", "Cancelamento não permitido"},
       {0x0200, "cbCNPJ_IE_NaoProgramados", "CNPJ/IE não programados"},
       {0x0100, "cbComandoNaoExecutado", "Comando não executado"}},
      2, this);
  f.Bloco(indicadores_);
  BotaoCaptura(f, "btnOK", QStringLiteral("&Capturar"));
}

void TfrmStatusImp::Captura() {
  indicadores_->Limpa();
  int32_t st1 = 0, st2 = 0;
  if (!logica_.Le(st1, st2)) return;
  // Masking keeps each value to its low byte, so a negative or wider st1 cannot spill into the
  // bits of st2. The shift binds tighter than the OR: st1 = 0x40 and st2 = 0x01 give 0x0140, the
  // entries 0x40 and 0x0100.
  indicadores_->Marca((static_cast<uint32_t>(st1) & 0xFF) | (static_cast<uint32_t>(st2) & 0xFF)
                                                                << 8);
}

}  // namespace nimbral
