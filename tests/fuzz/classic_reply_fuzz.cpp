// The classic reply as the exchanger reads it, for a status command or any other.
#include <cstddef>
#include <cstdint>

#include "core/Biblioteca.h"
#include "core/Classico.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const int numero = input.Option() % 100;
  sarvo::Biblioteca b;
  sarvo::InterpretaRespostaClassico(b, numero, input.Rest());
  return 0;
}
