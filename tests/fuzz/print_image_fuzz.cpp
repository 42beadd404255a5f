// The print-image renderer: plain text, and plain with rich text, from any image.
#include <cstddef>
#include <cstdint>

#include "core/Biblioteca.h"
#include "core/Impressao.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const bool rico = input.Option() & 1;
  sarvo::Biblioteca b;  // the log is off: unknown escapes touch no file
  sarvo::RenderizaImpressao(b, input.Rest(), rico);
  return 0;
}
