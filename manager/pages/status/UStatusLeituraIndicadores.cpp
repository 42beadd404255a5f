/*
 * Reads one indicator word and shows its bits in a panel. A capture empties the panel, has the
 * logic class fetch the word, and marks the matching boxes when the call succeeds.
 */
#include "manager/pages/status/UStatusLeituraIndicadores.h"

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/QuadroIndicadores.h"

namespace nimbral {

bool StatusLeituraIndicadores::Le(int32_t& indicadores) {
  return Executa("-> Lendo Indicadores", [&] { return ECF_LeIndicadores(indicadores); });
}

TfrmStatusLeituraIndicadores::TfrmStatusLeituraIndicadores()
    : PaginaCaptura("TfrmStatusLeituraIndicadores", QStringLiteral("Leitura de Indicadores"), 31) {
  Formulario f(this);
  // Each mask is a single bit and has to match the bit the printer reports. A word of 0x0440
  // covers two entries, 0x0400 (Documento Aberto) and 0x0040 (Dia Aberto).
  indicadores_ = new QuadroIndicadores(
      QStringLiteral("Indicadores ECF"),
      {{0x0001, "chkboxEquipInterv", "Equipamento em Intervenção Técnica"},
       {0x0002, "chkboxMFDNaoEncontrada", "MFD Nao Encontrada"},
       {0x0004, "chkboxRamInconsistente", "RAM Inconsistente"},
       {0x0008, "chkboxRelogioInconsistente", "Relógio Inconsistente"},
       {0x0010, "chkboxMFNaoEncontrada", "Memória Fiscal Não Encontrada"},
       {0x0020, "chkboxDiaFechado", "Dia Fechado"},
       {0x0040, "chkboxDiaAberto", "Dia Aberto"},
       {0x0080, "chkboxRedZPendente", "Redução Z Pendente"},
       {0x0100, "chkboxSemPapel", "Sem Papel"},
       {0x0200, "chkboxMecanismoNConfig", "Mecanismo impressor não configurado"},
       {0x0400, "chkboxDocAberto", "Documento Aberto"},
       {0x0800, "chkboxInscCarregadas", "Inscrições Carregadas"},
       {0x1000, "chkboxClicheCarregado", "Clichê Carregado"},
       {0x2000, "chkboxImpressoraOnLine", "Impressora em linha"},
       {0x4000, "chkboxMFDEsgotada", "MFD Esgotada"}},
      2, this);
  f.Bloco(indicadores_);
  BotaoCaptura(f, "Button1", QStringLiteral("Ler"));
}

void TfrmStatusLeituraIndicadores::Captura() {
  // Emptied before the read, so boxes from an earlier capture are not taken for the current state
  // when the call fails.
  indicadores_->Limpa();
  int32_t indicadores = 0;
  if (logica_.Le(indicadores)) indicadores_->Marca(static_cast<uint32_t>(indicadores));
}

}  // namespace nimbral
