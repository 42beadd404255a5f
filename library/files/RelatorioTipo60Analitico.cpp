/*
 * Lists the totals of the last Z as labelled amounts, first the fixed ones and then one line for
 * each rate in use. The reduction counter is read first because the name of every total's register
 * includes it. The file's text is started before any read, so each failure replaces RETORNO.TXT
 * with the lines gathered so far, none at all if the counter or the reduction's data fails.
 */
#include <string>

#include "commands/LeitoresCorbex.h"
#include "files/RegistrosUltimaReducao.h"
#include "files/RelatoriosUltimaReducao.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

int32_t RelatorioTipo60AnaliticoCorbex(Biblioteca& b) {
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  std::string n;
  int32_t resultado = LeCom(b, NumeroReducoesCorbex, n);
  if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
  DadosUltimaReducao dados;
  resultado = LeDados(b, dados);
  if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
  retorno.InicioTipo60("A", dados);
  std::string serie;
  resultado = LeCom(b, NumeroSerieCorbex, serie);
  if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
  retorno.Linha("Numero de serie           :", serie);

  struct Total {
    std::string_view rotulo, registro;
  };
  static constexpr Total kTotais[] = {
      {"Cancelamentos ICMS        :", "CancelamentosICMSReducao"},
      {"Cancelamentos ISS         :", "CancelamentosISSQNReducao"},
      {"Descontos                 :", "DescontosReducao"},
      {"F                         :", "TotalAliquotaF1Reducao"},
      {"I                         :", "TotalAliquotaI1Reducao"},
      {"N                         :", "TotalAliquotaN1Reducao"},
      {"FS                        :", "TotalAliquotaFS1Reducao"},
      {"IS                        :", "TotalAliquotaIS1Reducao"},
      {"NS                        :", "TotalAliquotaNS1Reducao"},
  };
  for (const Total& total : kTotais) {
    std::string valor;
    resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao(total.registro, n), valor);
    if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
    retorno.Linha(total.rotulo, FormataValor(valor));
  }
  // ICMS and ISS rates are printed alike, so the type is not asked for: two reads a slot, 32 in
  // all instead of 48.
  for (int faixa = 0; faixa < kFaixasAliquota; ++faixa) {
    Aliquota aliquota;
    resultado = LeAliquota(b, n, faixa, false, aliquota);
    if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
    if (aliquota.codigo != "0000") {
      // The 4-digit rate, 22 blanks and the colon make 27 characters, the width of the fixed
      // labels above.
      retorno.Linha(aliquota.codigo + std::string(22, ' ') + ":", FormataValor(aliquota.total));
    }
  }
  return retorno.Conclui(b, SARVO_OK);
}

}  // namespace sarvo
