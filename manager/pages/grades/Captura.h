// What the loaders' captures share: their user-log lines and reading a row's code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/grades/Grade.h"

namespace nimbral {

// "<- " + MsgSucesso, "<- " + MsgFalha, and any other line, to the user log.
void LinhaSucesso();
void LinhaFalha();
void LinhaDoLog(const std::string& linha);

// The code a grid row holds in column 0; nullopt when it is no integer.
std::optional<int> CodigoDaLinha(const std::string& texto);
// The first row from primeira whose column 0 holds codigo; -1 when none.
int LinhaDoCodigo(const Grade& grade, int primeira, int codigo);

// ProcuraCodigo of every loader: the first record of the last capture with that code.
template <class Registro>
std::optional<Registro> PrimeiroComCodigo(const std::vector<Registro>& registros, int codigo) {
  for (const Registro& registro : registros) {
    if (registro.codigo == codigo) return registro;
  }
  return std::nullopt;
}

}  // namespace nimbral
