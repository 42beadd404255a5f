// The Sintegra file from an ATO COTEPE text file: the reader and the assembly of the month's file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Biblioteca.h"
#include "files/Sintegra.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  const uint8_t opcoes = input.Option();
  std::filesystem::create_directories(host.Root() + "/RFDTEMP");
  host.Write("ATO.TXT", input.Rest());
  sarvo::Biblioteca& b = fuzzing::BibliotecaDoProcesso();
  sarvo::DadosEmpresaSintegra empresa;
  empresa.razaoSocial = "EMPRESA";
  sarvo::RelatorioSintegraBinario(b, opcoes & 7, host.Root() + "/ATO.TXT",
                                  host.Root() + "/DESTINO.TXT", empresa);
  return 0;
}
