// The cheque export on a printer with a cheque station, its layout read from CHEQUES.INI as the
// export reads it: the INI text, then the bank, value, payee, city, date and message (parts
// separated by 0x1E). The first byte chooses the export (with or without back printing).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/ChequeCorbex.h"
#include "core/Biblioteca.h"
#include "tests/fuzz/FuzzHost.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzHost host;
  fuzzing::FuzzInput input(data, size);
  const uint8_t opcoes = input.Option();
  const std::vector<std::string_view> partes = fuzzing::Parts(input.Rest(), 7);
  host.Write("CHEQUES.INI", partes[0]);
  sarvo::Biblioteca& b = fuzzing::BibliotecaDoProcesso();
  b.SubModelo = 1;
  const std::string banco(partes[1]), valor(partes[2]), favorecido(partes[3]), cidade(partes[4]),
      dataCheque(partes[5]), mensagem(partes[6]);
  if (opcoes & 1) {
    sarvo::ImprimeChequeMFDCorbex(b, banco, valor, favorecido, cidade, dataCheque, mensagem,
                                  (opcoes & 2) ? "1" : "0", "");
  } else {
    sarvo::ImprimeChequeCorbex(b, banco, valor, favorecido, cidade, dataCheque, mensagem);
  }
  return 0;
}
