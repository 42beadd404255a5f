/*
 * Asks the printer for a fiscal-memory reading on the serial line, saves it to a file and takes
 * the recording date and time out of its text. DataHoraSoftwareBasicoCorbex handles the traffic
 * and the file, DataHoraSoftwareDaLeitura only parses, and the two values reach the caller through
 * ValorRetorno and ValorRetorno2.
 */
#include "commands/SoftwareBasicoCorbex.h"

#include <fstream>
#include <iterator>
#include <string>

#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Impressao.h"
#include "platform/Folders.h"
#include "records/Texto.h"

namespace sarvo {

DataHoraSoftware DataHoraSoftwareDaLeitura(std::string_view leitura) {
  DataHoraSoftware achado;
  bool naSecao = false;
  std::size_t inicio = 0;
  while (inicio < leitura.size()) {
    std::size_t fim = leitura.find('\n', inicio);
    if (fim == std::string_view::npos) fim = leitura.size();
    std::string_view linha = leitura.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (Apara(linha).empty()) continue;
    // Tested before the section title, so such a line ends the scan even when the section has not
    // begun, and the result is then empty.
    if (ContemTexto(linha, "MOEDA:") || linha.substr(0, 4) == "MFD:") break;
    if (ContemTexto(linha, "SOFTWARE B\xC1SICO:")) {
      naSecao = true;
      continue;
    }
    if (!naSecao) continue;
    // dd/mm/yyyy: digits 1-4 and 7-8 make ddmmyy.
    const std::string data = SomenteDigitos(Trecho(linha, 10, 19));
    // 01/02/2010 leaves 01022010 and so gives 010210. The size test is needed because substr(6, 2)
    // throws on fewer than six digits.
    achado.data = data.substr(0, 4) + (data.size() > 6 ? data.substr(6, 2) : std::string());
    achado.hora = SomenteDigitos(Trecho(linha, 23, 30));
  }
  return achado;
}

int32_t DataHoraSoftwareBasicoCorbex(Biblioteca& b) {
  b.ValorRetorno.clear();
  b.ValorRetorno2.clear();
  int32_t resultado =
      EnviaComandoCorbex(b, "EmiteLeituraMF",
                         "Destino=\"S\" LeituraSimplificada=false ReducaoInicial=1 ReducaoFinal=1");
  if (resultado != SARVO_OK) return resultado;
  const std::string arquivo = b.Path + "LEITMF.TXT";
  resultado = BaixaImpressaoArquivo(b, arquivo);
  std::ifstream entrada(platform::NativePath(arquivo), std::ios::binary);
  // Without a file both values stay empty, as cleared above, and the download's result is still
  // given.
  if (!entrada) return resultado;
  const std::string leitura{std::istreambuf_iterator<char>(entrada),
                            std::istreambuf_iterator<char>()};
  DataHoraSoftware achado = DataHoraSoftwareDaLeitura(leitura);
  b.ValorRetorno = achado.data;
  b.ValorRetorno2 = achado.hora;
  return resultado;
}

}  // namespace sarvo
