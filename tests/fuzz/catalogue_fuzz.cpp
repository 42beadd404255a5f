// The sequence tool's catalogue: the eleven category files (parts of the input separated by 0x1E)
// loaded as the tool loads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "manager/sequences/Catalogo.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  const auto partes = fuzzing::Parts(input.Rest(), nimbral::kNumCategorias);
  for (int c = 0; c < nimbral::kNumCategorias; ++c) {
    host.Write(nimbral::CategoriaComandos(c).arquivo, partes[c]);
  }
  nimbral::Catalogo catalogo;
  nimbral::GerarListas(host.Root() + "/", catalogo);
  return 0;
}
