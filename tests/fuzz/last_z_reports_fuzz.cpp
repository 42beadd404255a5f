// The last-Z reports reading what a hostile printer answers: the emulator on a pseudo-terminal
// answers every LeTexto, LeMoeda, LeIndicador and LeInteiro with the reply data of the input's
// parts (separated by 0x1E, in that order; an empty part leaves the model's answer); the first
// byte chooses the report. The reports write RETORNO.TXT into the host folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/Emulator.h"
#include "files/RelatoriosUltimaReducao.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct Impressora {
  Impressora() {
    if (symlink(printer.DevicePath().c_str(), (host.Root() + "/COM1").c_str()) != 0) std::abort();
    host.Write("SARVO.INI",
               "[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nPath=C:\\\r\n"
               "TimeOutComandos=1\r\nChecaCTS=0\r\n");
  }
  fuzzing::FuzzHost host;
  emulator::Emulator printer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static Impressora impressora;
  fuzzing::FuzzInput input(data, size);
  const uint8_t opcoes = input.Option();
  const std::vector<std::string_view> partes = fuzzing::Parts(input.Rest(), 4);
  emulator::Emulator& printer = impressora.printer;
  printer.ClearFaults();
  static constexpr const char* kComandos[] = {"LeTexto", "LeMoeda", "LeIndicador", "LeInteiro"};
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (!partes[i].empty()) {
      printer.AddFault(kComandos[i], 0, emulator::Fault::CustomReply("0", std::string(partes[i])));
    }
  }
  sarvo::Biblioteca b;
  sarvo::InicializaBiblioteca(b);
  static constexpr int32_t (*kRelatorios[])(sarvo::Biblioteca&) = {
      sarvo::RelatorioTipo60AnaliticoCorbex, sarvo::RelatorioTipo60MestreCorbex,
      sarvo::MapaResumoCorbex, sarvo::RegistrosTipo60Corbex};
  kRelatorios[opcoes % 4](b);
  return 0;
}
