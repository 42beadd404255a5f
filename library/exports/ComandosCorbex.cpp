// Raw Corbex commands from the host program, whatever the printer family.
#include "core/Corbex.h"
#include "core/Resultados.h"
#include "exports/Exporta.h"
#include "sarvo.h"

using sarvo::Argumento;
using sarvo::Biblioteca;

extern "C" {

SARVO_API int32_t Sarvo_ExecutaComando(const char* comando, const char* parametros) {
  return sarvo::Exporta([&](Biblioteca& b) {
    return sarvo::EnviaComandoCorbex(b, Argumento(comando), Argumento(parametros));
  });
}

// The data of the last complete reply goes back also when this exchange failed.
SARVO_API int32_t Sarvo_ExecutaLeitura(const char* comando, const char* parametros,
                                       char* resposta) {
  return sarvo::Exporta([&](Biblioteca& b) {
    int32_t resultado = sarvo::ExecutaLeituraCorbex(b, Argumento(comando), Argumento(parametros));
    sarvo::CopiaSaida(resposta, b.ValorRetorno, SARVO_MAX_LEITURA);
    return resultado;
  });
}

}  // extern "C"
