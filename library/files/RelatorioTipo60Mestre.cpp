/*
 * Writes the identity, counters and sales of the last Z as labelled lines. The header is read
 * before the file's text is started, so a failure there keeps the earlier RETORNO.TXT. If the
 * reduction's data then fails, an empty text takes its place.
 */
#include <string>

#include "commands/LeitoresCorbex.h"
#include "files/RegistrosUltimaReducao.h"
#include "files/RelatoriosUltimaReducao.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

int32_t RelatorioTipo60MestreCorbex(Biblioteca& b) {
  Cabecalho c;
  int32_t resultado = LeCabecalho(b, c);
  if (resultado != SARVO_OK) return resultado;
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  DadosUltimaReducao dados;
  resultado = LeDados(b, dados);
  if (resultado != SARVO_OK) return retorno.Conclui(b, resultado);
  retorno.InicioTipo60("M", dados);
  retorno.Linha("Numero de serie           :", c.serie);
  // The escape is a single Latin-1 byte, so this label is 27 bytes long like the others.
  retorno.Linha("N\xFAmero do equipamento     :", CompletaZeros(c.caixa, 4));
  retorno.Linha("Modelo do documento fiscal:", "2D");
  retorno.Linha("COO Inicial               :", CompletaZeros(c.cooInicial, 6));
  retorno.Linha("COO Final                 :", CompletaZeros(c.cooFinal, 6));
  retorno.Linha("Contador de reducoes      :", CompletaZeros(c.n, 4));
  retorno.Linha("Reinicio de Operacao      :", CompletaZeros(c.cro, 4));
  retorno.Linha("Venda Bruta               :", Valor(dados.VendaBruta()));
  retorno.Linha("Totalizador geral         :", FormataValor(dados.GrandeTotal()));
  return retorno.Conclui(b, SARVO_OK);
}

}  // namespace sarvo
