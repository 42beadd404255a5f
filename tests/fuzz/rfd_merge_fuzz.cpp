// The final RFD file of a Z merged with the earlier file of the same date: the E01 range read from
// the earlier file, and the merge of RFD.DAT with it (parts separated by 0x1E), in either type.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "files/ArquivoRFD.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  const uint8_t opcoes = input.Option();
  const std::vector<std::string_view> partes = fuzzing::Parts(input.Rest(), 2);
  std::filesystem::create_directories(host.Root() + "/RFDTEMP");
  sarvo::Biblioteca& b = fuzzing::BibliotecaDoProcesso();
  b.ArquivoTDM = opcoes & 1;
  sarvo::ConversaoRFD c;
  c.DataMovimentoRFD = "20240305";
  c.imagens.e12.serie = "SV0123456789";
  host.Write("RFDTEMP/RFD.DAT", partes[0]);
  host.Write("RFDTEMP/QV456789.53O", partes[1]);
  std::string primeiro, ultimo;
  sarvo::FaixaCRZ(c, std::to_string(opcoes >> 1), primeiro, ultimo);
  sarvo::MontaArquivoFinalRFD(b, c);
  return 0;
}
