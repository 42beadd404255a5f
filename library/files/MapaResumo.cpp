/*
 * Builds the summary of the last Z reduction from the printer's registers and turns it into
 * RETORNO.TXT. Each line goes both to a draft file and to memory as soon as its value is read,
 * while running sums collect the net and service totals. Gross and net are known only after the
 * last rate, so the final file is made from the lines in memory with those two put in place.
 */
#include <string>
#include <string_view>
#include <vector>

#include "commands/LeitoresCorbex.h"
#include "files/RegistrosUltimaReducao.h"
#include "files/RelatoriosUltimaReducao.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

int32_t MapaResumoCorbex(Biblioteca& b) {
  std::string n;
  // A failure here returns before the draft is opened, so an earlier RETORNO.DAT is left as it
  // was.
  int32_t resultado = LeCom(b, NumeroReducoesCorbex, n);
  if (resultado != SARVO_OK) return resultado;
  // RETORNO.DAT: what a failed read leaves (the lines read so far); a map that ends well needs
  // none, and removes an earlier one.
  Relatorio rascunho(b, "RETORNO.DAT");
  rascunho.Reescreve();
  // The lines of RETORNO.DAT, kept to build RETORNO.TXT from.
  std::vector<std::string> linhas;
  auto linha = [&](std::string_view rotulo, std::string_view valor) {
    linhas.push_back(JustificaTexto(rotulo, valor, kLarguraLinhaRelatorio));
    rascunho.Linha(linhas.back());
  };
  linha("Contador de Reducao Z..:", n);
  std::string coo;
  resultado = LeRegistroCorbex(b, Registro::Inteiro, DaReducao("COOReducao", n), coo);
  if (resultado != SARVO_OK) return rascunho.Conclui(b, resultado);
  linha("COO....................:", CompletaZeros(coo, 6));
  // Holds index 2 until the totals are known; the last loop finds it by position, not by label.
  linha("Venda Bruta............:", "0,00");

  // Indexes follow kRegistros: 0 and 1 cancellations, 2 discounts, 3 to 5 part of the net, 6 to 8
  // part of ISS. Reordering the names changes the sums.
  int64_t lidos[9] = {};
  static constexpr std::string_view kRegistros[] = {
      "CancelamentosICMSReducao", "CancelamentosISSQNReducao", "DescontosReducao",
      "TotalAliquotaI1Reducao",   "TotalAliquotaN1Reducao",    "TotalAliquotaF1Reducao",
      "TotalAliquotaFS1Reducao",  "TotalAliquotaIS1Reducao",   "TotalAliquotaNS1Reducao",
  };
  for (int i = 0; i < 9; ++i) {
    std::string valor;
    resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao(kRegistros[i], n), valor);
    if (resultado != SARVO_OK) return rascunho.Conclui(b, resultado);
    lidos[i] = Numero(valor);
    switch (i) {
      // Index 0 prints nothing, because both cancellations share this line. Indexes 6 to 8 print
      // nothing either and only feed iss.
      case 1:
        linha("Cancelamentos..........:", Valor(lidos[0] + lidos[1]));
        break;
      case 2:
        linha("Descontos..............:", Valor(lidos[2]));
        break;
      case 3:
        linha("Isen\xE7\xE3o................:", Valor(lidos[3]));
        break;
      case 4:
        linha("N\xE3o Incid\xEAncia.........:", Valor(lidos[4]));
        break;
      case 5:
        linha("Substitui\xE7\xE3o Tribut\xE1ria:", Valor(lidos[5]));
        break;
      default:
        break;
    }
  }
  int64_t liquida = lidos[3] + lidos[4] + lidos[5];
  int64_t iss = lidos[6] + lidos[7] + lidos[8];
  for (int faixa = 0; faixa < kFaixasAliquota; ++faixa) {
    Aliquota aliquota;
    resultado = LeAliquota(b, n, faixa, true, aliquota);
    if (resultado != SARVO_OK) return rascunho.Conclui(b, resultado);
    if (!aliquota.icms) {
      iss += Numero(aliquota.total);
      continue;
    }
    liquida += Numero(aliquota.total);
    // Code "0000" gets no line, yet its total is already in liquida.
    if (aliquota.codigo != "0000") {
      linha(aliquota.codigo + "...................:", FormataValor(aliquota.total));
    }
  }
  // With cancellations 5,00 and 2,00, discounts 3,00, net 80,00 and ISS 10,00, gross is 100,00.
  const int64_t bruta = lidos[0] + lidos[1] + lidos[2] + liquida + iss;

  // RETORNO.DAT: 1 Z, 2 COO, 3 placeholder, 4 cancellations, 5 discounts, 6... the rest.
  Relatorio retorno(b, "RETORNO.TXT");
  retorno.Reescreve();
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    if (i == 2) {
      retorno.Linha("Venda Bruta............:", Valor(bruta));
      retorno.Linha("Venda Liquida..........:", Valor(liquida));
      continue;
    }
    retorno.Linha(linhas[i]);
    // Both inserts go by position: the surcharge line follows the cancellations (3), the ISS line
    // the discounts (4).
    if (i == 3) retorno.Linha("Acr\xE9scimos.............:", "0,00");
    if (i == 4) retorno.Linha("ISS....................:", Valor(iss));
  }
  rascunho.Apaga();
  return retorno.Conclui(b, SARVO_OK);
}

}  // namespace sarvo
