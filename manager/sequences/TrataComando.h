// The dispatcher of the command-sequence tool: runs one command of a sequence through its row of
// the command table and reports it in the user log.
#pragma once

#include <stdexcept>

#include "manager/sequences/TComando.h"

namespace nimbral {

// A command that cannot be run at all (a parameter list shorter than its row reads, a text that
// must be an integer and is not): ends the whole run with the message.
class ErroExecucao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when each of the first NumParametros parameters is filled (outputs count like inputs).
bool ParametrosPreenchidos(const TComando& comando);

// Writes "-> Executando " and the name as written; finds the row of the name lower-cased without
// surrounding blanks (none: nothing more, false); for a checked row stops at an unfilled
// parameter; prepares the replies, calls the wrapper, passes the result to VerificaRetorno and
// writes the closing line with the row's report. True when the result was 1. Throws ErroExecucao
// (after the start line) as said above.
bool TrataComando(const TComando& comando);

}  // namespace nimbral
