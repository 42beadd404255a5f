/*
 * Builds the Sintegra records of the last Z as fixed-width lines: one 60M, then a 60A for each
 * total. The Z counter that comes with the header names the registers of the later reads, while
 * the date, gross sales and grand total are cut from the last reduction's data. If the header or
 * that data can't be read, RETORNO.TXT is left as it was; a later failure writes the lines
 * gathered so far.
 */
#include <string>
#include <string_view>

#include "commands/LeitoresCorbex.h"
#include "files/RegistrosUltimaReducao.h"
#include "files/RelatoriosUltimaReducao.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

int32_t RegistrosTipo60Corbex(Biblioteca& b) {
  Cabecalho c;
  int32_t resultado = LeCabecalho(b, c);
  if (resultado != SARVO_OK) return resultado;
  DadosUltimaReducao dados;
  resultado = LeDados(b, dados);
  if (resultado != SARVO_OK) return resultado;
  const std::string data = dados.DataSintegra();
  const std::string serie = CampoTexto(c.serie, 20);
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  // The widths add up to 126: 3 + 8 + 20 + 3 + 2 + 6 + 6 + 6 + 3 + 16 + 16, then 37 blanks.
  retorno.Linha("60M" + data + serie + CompletaZeros(c.caixa, 3) + "2D" +
                CompletaZeros(c.cooInicial, 6) + CompletaZeros(c.cooFinal, 6) +
                CompletaZeros(c.n, 6) + CompletaZeros(c.cro, 3) +
                CompletaZeros(std::to_string(dados.VendaBruta()), 16) +
                CompletaZeros(dados.GrandeTotal(), 16) + std::string(37, ' '));
  auto registro60A = [&](std::string_view codigo, std::string_view valor) {
    retorno.Linha("60A" + data + serie + CampoTexto(codigo, 4) + CompletaZeros(valor, 12) +
                  std::string(79, ' '));
  };

  struct Total {
    std::string_view codigo, registro;
  };
  static constexpr Total kTotais[] = {
      {"CANC", "CancelamentosICMSReducao"}, {"DESC", "DescontosReducao"},
      {"F", "TotalAliquotaF1Reducao"},      {"I", "TotalAliquotaI1Reducao"},
      {"N", "TotalAliquotaN1Reducao"},      {"FS", "TotalAliquotaFS1Reducao"},
      {"IS", "TotalAliquotaIS1Reducao"},    {"NS", "TotalAliquotaNS1Reducao"},
  };
  for (const Total& total : kTotais) {
    std::string valor;
    resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao(total.registro, c.n), valor);
    if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
    registro60A(total.codigo, valor);
  }
  // ISS rates share one record, so their totals are added up here: 1500 and 2500 leave as
  // 000000004000, and a sum of 0 writes nothing.
  int64_t iss = 0;
  for (int faixa = 0; faixa < kFaixasAliquota; ++faixa) {
    Aliquota aliquota;
    resultado = LeAliquota(b, c.n, faixa, true, aliquota);
    if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
    // Slots are dropped by rate, not by total: an ICMS rate that sold nothing still gets its
    // record.
    if (aliquota.codigo == "0000") continue;
    if (aliquota.icms) {
      registro60A(aliquota.codigo, aliquota.total);
    } else {
      iss += Numero(aliquota.total);
    }
  }
  if (iss != 0) registro60A("ISS ", std::to_string(iss));
  return retorno.Conclui(b, SARVO_OK);
}

}  // namespace sarvo
