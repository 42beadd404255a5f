// The reports of the last Z reduction: family 0 (Corbex) writes them into the Path folder; the
// classic families report -3 under the export's name, every other family with " " + the name.
#include "files/UltimaReducao.h"

#include <cstdint>

#include "commands/Classico.h"
#include "exports/Exporta.h"
#include "sarvo.h"

using namespace sarvo;

extern "C" {

int32_t Sarvo_RelatorioTipo60Analitico() {
  return Executa<PorFamilia<RelatorioTipo60AnaliticoCorbex, RelatorioTipo60AnaliticoClassico>>(
      __func__);
}

int32_t Sarvo_RelatorioTipo60AnaliticoMFD() {
  return Sarvo_RelatorioTipo60Analitico();
}

int32_t Sarvo_RelatorioTipo60Mestre() {
  return Executa<PorFamilia<RelatorioTipo60MestreCorbex, RelatorioTipo60MestreClassico>>(__func__);
}

int32_t Sarvo_MapaResumo() {
  return Executa<PorFamilia<MapaResumoCorbex, MapaResumoClassico>>(__func__);
}

int32_t Sarvo_MapaResumoMFD() {
  return Sarvo_MapaResumo();
}

int32_t Sarvo_RegistrosTipo60() {
  return Executa<PorFamilia<RegistrosTipo60Corbex, RegistrosTipo60Classico>>(__func__);
}

}  // extern "C"
