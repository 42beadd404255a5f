// A saved command sequence: the file read line by line as the sequence tool opens it; each line
// read is written back and read again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/sequences/ArquivoSequencia.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

std::unique_ptr<nimbral::TComando> Le(const std::string& linha) {
  try {
    return nimbral::LeLinhaSequencia(linha);
  } catch (const nimbral::ErroLinha&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  host.Write("Teste.seq", input.Rest());
  std::optional<std::vector<std::string>> linhas = nimbral::LeLinhas(host.Root() + "/Teste.seq");
  if (!linhas) return 0;
  for (const std::string& linha : *linhas) {
    std::unique_ptr<nimbral::TComando> comando = Le(linha);
    if (comando) Le(nimbral::LinhaSequencia(*comando));
    nimbral::NomeSequenciaValido(linha);
  }
  return 0;
}
