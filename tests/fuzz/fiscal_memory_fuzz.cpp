// The fiscal-memory report's text: the records it gives, and the Z numbers of its daily list.
#include <cstddef>
#include <cstdint>

#include "core/Biblioteca.h"
#include "files/RFDPorData.h"
#include "records/LeituraMF.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  sarvo::Biblioteca b;  // the log is off
  sarvo::ConversaoRFD c;
  sarvo::InterpretaLeituraMF(c, input.Rest());
  int primeiro = 0, ultimo = 0;
  sarvo::FaixaDaLeituraMF(b, input.Rest(), primeiro, ultimo);
  return 0;
}
