// The storage-mode conversion of Z 5: DETALHE.TXT, ALQ_0005.TXT, E11_0005.TXT and LEITMF.TXT
// (parts separated by 0x1E) in RFDTEMP, in either file type.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/Biblioteca.h"
#include "files/ArquivoRFD.h"
#include "files/ConverteMFD.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzLibrary.h"

// Turns one input into the files in RFDTEMP that the conversion then reads. The first byte holds
// switches: 3 sets ArquivoTDM and writes ALQ_0005.TXT but not E11_0005.TXT.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  const uint8_t opcoes = input.Option();
  const std::vector<std::string_view> partes = fuzzing::Parts(input.Rest(), 4);
  std::filesystem::create_directories(host.Root() + "/RFDTEMP");
  sarvo::Biblioteca& b = fuzzing::BibliotecaDoProcesso();
  // The host folder and b outlive one input, so this comes before the writes: an optional file
  // left from the input before would defeat its switch.
  sarvo::ApagaArquivosRFD(b);
  host.Write("RFDTEMP/DETALHE.TXT", partes[0]);
  if (opcoes & 2) host.Write("RFDTEMP/ALQ_0005.TXT", partes[1]);
  if (opcoes & 4) host.Write("RFDTEMP/E11_0005.TXT", partes[2]);
  host.Write("RFDTEMP/LEITMF.TXT", partes[3]);
  b.ModoStorage = true;
  b.EmiteLMF = false;
  b.ArquivoTDM = opcoes & 1;
  sarvo::ConverteMFD(b, "5");
  return 0;
}
