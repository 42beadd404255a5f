// libATO17's generation of the ATO COTEPE file from a memory file: the first byte chooses the
// range kind and the file type; the rest is the memory file itself when it is a whole one, else
// the fiscal and detail memory texts (parts separated by 0x1E) of a current-version file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/ato17/ATO17.h"
#include "outside/memory/BinaryMemory.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  const uint8_t opcoes = input.Option();
  const std::string_view resto = input.Rest();
  outside::MemoryImage image;
  if (outside::DecodeMemoryFile(resto, &image) == outside::MemoryFileState::Whole) {
    host.Write("MEMORIA.TDM", resto);
  } else {
    const std::vector<std::string_view> partes = fuzzing::Parts(resto, 2);
    image = outside::MemoryImage{};
    image.serial = "SV010000000000000001";
    image.fiscal = partes[0];
    image.detail = partes[1];
    host.Write("MEMORIA.TDM", outside::EncodeMemoryFile(image));
  }
  static constexpr char kTipos[] = {'D', 'M', 'C'};
  static constexpr const char* kArquivos[] = {"TDM", "MFD", "MF"};
  const char tipo = kTipos[opcoes % 3];
  const bool porZ = tipo == 'C';
  DLLATO17GeraArquivo((host.Root() + "/MEMORIA.TDM").c_str(), (host.Root() + "/ATO.TXT").c_str(),
                      porZ ? "1" : "20000101", porZ ? "9999" : "20991231", tipo, "01",
                      kArquivos[(opcoes / 3) % 3]);
  return 0;
}
