// The scale's reply: the weight it gives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Balanca.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  sarvo::ValorBalanca(std::string(input.Rest()));
  return 0;
}
