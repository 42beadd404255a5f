#include "files/ReducaoZRFD.h"

#include "commands/RelatoriosCorbex.h"
#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "files/ConverteMFD.h"

namespace sarvo {

namespace {

// The RFD file of the Z leaves its own trace; the caller gets the reduction's result.
void ConverteReducao(Biblioteca& b, const std::string& crz) {
  if (crz.empty()) return;
  ErroGuardado guardado(b);
  ConverteMFD(b, crz);
}

}  // namespace

int32_t ReducaoZRFDCorbex(Biblioteca& b, const std::string&, const std::string& hora) {
  std::string crz;
  const int32_t resultado = ReducaoZCorbex(b, hora, crz);
  ConverteReducao(b, crz);
  return resultado;
}

int32_t FechamentoDoDiaRFDCorbex(Biblioteca& b) {
  std::string crz;
  const int32_t resultado = FechamentoDoDiaCorbex(b, crz);
  ConverteReducao(b, crz);
  return resultado;
}

}  // namespace sarvo
