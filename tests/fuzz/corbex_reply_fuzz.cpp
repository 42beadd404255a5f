// The Corbex reply as the exchanger reads it: where this packet's reply begins on the serial line,
// whether STATUS.TXT holds a whole reply, the split into code and data, and the value a reading
// takes from the data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static constexpr const char* kComandos[] = {"LeMoeda",         "LeTexto",     "LeAliquota",
                                              "LeMeioPagamento", "LeNaoFiscal", "LeImpressao",
                                              "LeInteiro",       "ImprimeTexto"};
  fuzzing::FuzzInput input(data, size);
  const int numero = input.Option();
  const char* comando = kComandos[input.Option() % std::size(kComandos)];
  const int filtro = input.Option() % 5;
  std::string_view resposta = input.Rest();

  std::size_t inicio = sarvo::InicioDaResposta(resposta, numero);
  if (inicio != std::string_view::npos) resposta.remove_prefix(inicio);
  sarvo::RespostaDoStatus(input.Rest(), numero);

  sarvo::Biblioteca b;  // the log is off: nothing touches the disk
  b.FiltroAliquotas = filtro;
  sarvo::TrataResposta(b, comando, resposta);
  for (int campo = 0; campo < 6; ++campo) {
    sarvo::CampoSeparado(resposta, campo, ';');
    sarvo::CampoSeparado(b.DadosResposta, campo, '"');
  }
  return 0;
}
