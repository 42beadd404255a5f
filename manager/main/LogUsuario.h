// Saving the user log on request ("Salvar").
#pragma once

#include <string>
#include <vector>

namespace nimbral {

// pasta + "log_" + year, month, day, hour and minute (decimal, no leading zeros) + ".txt", at the
// clock's current minute. Two minutes can give one name (10:05 on 11 January and on 1 November),
// so a name already taken gets "_2", "_3", ... before ".txt": a save never overwrites another.
std::string NomeLogUsuario(const std::string& pasta);

// Writes the lines (UTF-8) as cp1252 text with CR LF line ends. False when the file cannot be
// created or written.
bool SalvaLogUsuario(const std::string& arquivo, const std::vector<std::string>& linhas);

}  // namespace nimbral
