/*
 * Sends lines to the main window's log and finds grid rows by their code.
 */
#include "manager/pages/grades/Captura.h"

#include "manager/calls/Auxiliar.h"
#include "manager/window/Janela.h"

namespace nimbral {

void LinhaDoLog(const std::string& linha) {
  frmQuadrel().AdicionaRetorno(linha);
}

void LinhaSucesso() {
  LinhaDoLog("<- " + MsgSucesso);
}

void LinhaFalha() {
  LinhaDoLog("<- " + MsgFalha);
}

// Codes compare as numbers, so leading zeros do not matter: "04" gives 4.
std::optional<int> CodigoDaLinha(const std::string& texto) {
  if (!EhInteiro(texto)) return std::nullopt;
  return std::stoi(texto);
}

int LinhaDoCodigo(const Grade& grade, int primeira, int codigo) {
  for (int linha = primeira; linha < grade.RowCount(); ++linha) {
    // A nullopt never equals a code, so rows without an integer are passed over.
    if (CodigoDaLinha(grade.Celula(0, linha)) == codigo) return linha;
  }
  return -1;
}

}  // namespace nimbral
