// The RFD file exports.
#include <cstdint>

#include "exports/Exporta.h"
#include "files/ArquivoRFD.h"
#include "files/ConverteMFD.h"
#include "files/RFDPorData.h"
#include "sarvo.h"

using namespace sarvo;

extern "C" {

int32_t RFD_ApagaArquivos() {
  // ExportaArquivo gets no export name, unlike Executa in the printer exports.
  return ExportaArquivo([](Biblioteca& b) { return ApagaArquivosRFD(b); });
}

int32_t RFD_ConvertedaMFD(const char* crz) {
  return ExportaArquivo([&](Biblioteca& b) { return ConverteMFD(b, Argumento(crz)); });
}

int32_t RFD_ConvertedaMFDData(const char* inicio, const char* fim) {
  // Both dates go through Argumento inside the lambda, so their conversion runs under
  // ExportaArquivo.
  return ExportaArquivo(
      [&](Biblioteca& b) { return ConverteMFDPorData(b, Argumento(inicio), Argumento(fim)); });
}

int32_t RFD_SetaStorage(int32_t flag) {
  return ExportaArquivo([&](Biblioteca& b) {
    SetaStorage(b, flag);
    // SetaStorage gives no result to pass on, so the lambda supplies SARVO_OK itself.
    return SARVO_OK;
  });
}

int32_t AtoCotepe_SetaTDMFlag(int32_t flag) {
  return ExportaArquivo([&](Biblioteca& b) {
    SetaTDM(b, flag);
    return SARVO_OK;
  });
}

int32_t RFD_SetaEmiteLMF_RFD(int32_t flag) {
  // Unlike the two setters above, SetaEmiteLMF decides the result code.
  return ExportaArquivo([&](Biblioteca& b) { return SetaEmiteLMF(b, flag); });
}

}  // extern "C"
