// The Kiro status request on the serial line: the emulator's Kiro role on a pseudo-terminal answers
// the request with the input's bytes after the first (one zero byte when there are none, as an
// empty answer only waits out the time-out); the first byte chooses the state asked.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Biblioteca.h"
#include "emulator/Emulator.h"
#include "kiro/Kiro.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct Impressora {
  Impressora() {
    if (symlink(printer.DevicePath().c_str(), (host.Root() + "/COM1").c_str()) != 0) std::abort();
    host.Write("SARVO.INI", "[Sistema]\r\nModeloImp=SARVO_KIRO_SERIAL\r\nPorta=COM1\r\n");
    sarvo::InicializaBiblioteca(b);
  }
  fuzzing::FuzzHost host;
  emulator::Emulator printer{emulator::Emulator::Role::Kiro};
  sarvo::Biblioteca b;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static Impressora impressora;
  fuzzing::FuzzInput input(data, size);
  const int tipo = input.Option() % 4;
  std::string resposta(input.Rest());
  if (resposta.empty()) resposta.assign(1, '\0');
  impressora.printer.ClearFaults();
  for (const char* pedido : {"DLE EOT 1", "DLE EOT 4"}) {
    impressora.printer.AddFault(pedido, 1, emulator::Fault::CustomReply("", resposta));
  }
  sarvo::ConsultaEstadoKiro(impressora.b, tipo);
  return 0;
}
