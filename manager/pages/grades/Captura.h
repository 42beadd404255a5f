// What the loaders' captures share: their user-log lines and reading a row's code.
#pragma once

#include <optional>
#include <string>

namespace nimbral {

// "<- " + MsgSucesso, "<- " + MsgFalha, and any other line, to the user log.
void LinhaSucesso();
void LinhaFalha();
void LinhaDoLog(const std::string& linha);

// The code a grid row holds in column 0; nullopt when it is no integer.
std::optional<int> CodigoDaLinha(const std::string& texto);

}  // namespace nimbral
