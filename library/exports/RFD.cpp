// The RFD file exports.
#include <cstdint>

#include "exports/Exporta.h"
#include "files/ArquivoRFD.h"
#include "sarvo.h"

using namespace sarvo;

extern "C" {

int32_t RFD_ApagaArquivos() {
  return Exporta([](Biblioteca&) {
    ApagaArquivosRFD();
    return 1;
  });
}

}  // extern "C"
