// The weighing scale.
#include "core/Balanca.h"

#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"
#include "exports/LeituraLimpa.h"
#include "sarvo.h"

using sarvo::ComoLido;
using sarvo::LeituraLimpa;
using sarvo::TodaFamilia;

extern "C" {

// Emptied first, so a port that cannot be opened hands back no value an earlier reader left.
SARVO_API int32_t Sarvo_LeBalanca(const char* porta, const char* velocidade, char* peso) {
  return LeituraLimpa<TodaFamilia<sarvo::LeBalanca>>(
      __func__, ComoLido(SARVO_MAX_PESO_BALANCA, peso), porta, velocidade);
}

}  // extern "C"
