/*
 * Runs the library's conversions on a thread of their own and leaves the outcome in atomics. Start
 * copies the inputs into the body, and Comeca wraps that body so that a thrown error becomes
 * result 0.
 */
#include "manager/generation/TrabalhoTexto.h"

#include <utility>

#include "manager/calls/ECF.h"

namespace nimbral {

TrabalhoTexto::~TrabalhoTexto() {
  Espera();
}

void TrabalhoTexto::Espera() {
  if (thread_.joinable()) thread_.join();
}

void TrabalhoTexto::Comeca(
    std::function<int32_t(std::atomic<int>&, const std::atomic<bool>&)> corpo) {
  if (thread_.joinable()) return;
  thread_ = std::thread([this, corpo = std::move(corpo)] {
    // Nothing thrown may leave a thread: a body that fails ends as a failed conversion.
    int32_t resultado = 0;
    try {
      resultado = corpo(tratadas_, parar_);
    } catch (...) {
    }
    // Stored before terminado_, so whoever sees Terminado() true reads the final result.
    resultado_ = resultado;
    terminado_ = true;
  });
}

void TGeraRFDDataThread::Start() {
  Comeca([inicio = Texto1252::DeBytes(DataDDMMAA(inicio_)),
          fim = Texto1252::DeBytes(DataDDMMAA(fim_))](std::atomic<int>&, const std::atomic<bool>&) {
    return ECF_RFD_ConvertedaMFDData(inicio, fim);
  });
}

void TGeraRFDCRZThread::Start() {
  Comeca([primeira = primeira_, ultima = ultima_](std::atomic<int>& tratadas,
                                                  const std::atomic<bool>& parar) {
    // A range such as 5 to 4, or a stop before the first call, converts nothing and returns this
    // 0.
    int32_t resultado = 0;
    for (int crz = primeira; crz <= ultima && !parar; ++crz) {
      resultado = ECF_RFD_ConvertedaMFD(crz);
      ++tratadas;
      if (resultado != 1) break;
    }
    return resultado;
  });
}

}  // namespace nimbral
