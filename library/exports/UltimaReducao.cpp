// The reports of the last Z reduction: family 0 (Corbex) writes them into the Path folder; every
// other family reports -3 with " " + the export's name.
#include <cstdint>

#include "exports/Exporta.h"
#include "files/RelatoriosUltimaReducao.h"
#include "sarvo.h"

using namespace sarvo;

namespace {

// An alias takes the route of its export (and reports under the export's name) without calling
// the export's entry.
using RotaAnalitico = PorFamilia<RelatorioTipo60AnaliticoCorbex>;
using RotaMapaResumo = PorFamilia<MapaResumoCorbex>;

}  // namespace

extern "C" {

int32_t Sarvo_RelatorioTipo60Analitico() {
  return Executa<RotaAnalitico>(__func__);
}

int32_t Sarvo_RelatorioTipo60AnaliticoMFD() {
  return Executa<RotaAnalitico>("Sarvo_RelatorioTipo60Analitico");
}

int32_t Sarvo_RelatorioTipo60Mestre() {
  return Executa<PorFamilia<RelatorioTipo60MestreCorbex>>(__func__);
}

int32_t Sarvo_MapaResumo() {
  return Executa<RotaMapaResumo>(__func__);
}

int32_t Sarvo_MapaResumoMFD() {
  return Executa<RotaMapaResumo>("Sarvo_MapaResumo");
}

int32_t Sarvo_RegistrosTipo60() {
  return Executa<PorFamilia<RegistrosTipo60Corbex>>(__func__);
}

}  // extern "C"
