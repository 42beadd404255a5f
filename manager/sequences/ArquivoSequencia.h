// Sequence files: one line per command, "Nome(P:tipo:valor;...);N" (cp1252, CR LF), in the folder
// Sequencias of the program folder. Values are written as they stand, unquoted, so a text holding
// a separator or starting with blanks does not read back as written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "manager/sequences/TComando.h"

namespace nimbral {

inline constexpr const char* kNaoPreenchido = "!!!ParametroNaoPreenchido";
inline constexpr const char* kVariavelRetorno = "!!!Variável de retorno de dados";

// The command's line: its first NumParametros parameters as name, lower-case type and value (the
// value: ValorTexto or ValorInteiro when filled; else the input or the output marker).
std::string LinhaSequencia(const TComando& comando);

// The command of a line. ErroLinha when its count or an integer value is not an integer or the
// line holds fewer tokens than its count asks for.
std::unique_ptr<TComando> LeLinhaSequencia(const std::string& linha);

// False for a name that could leave the folder or is no file name: "/", "\", ".." or a control
// character.
bool NomeSequenciaValido(const std::string& nome);

// The file name of a sequence name: ".seq" appended unless it ends in exactly ".seq".
std::string NomeArquivoSequencia(const std::string& nome);

// The folder Sequencias of the program folder, ending in '/'.
std::string PastaSequencias(const std::string& pastaPrograma);

// The names of the saved sequences ("*.seq", any case), sorted; empty when the folder is missing.
std::vector<std::string> ListaSequencias(const std::string& pastaPrograma);

}  // namespace nimbral
