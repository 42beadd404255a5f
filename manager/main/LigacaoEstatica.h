// The binding of the program: every library function of the wrapper table, linked from
// libsarvo.so, and the outside functions of the binary reading. Built into nimbral only, so the
// manager's logic library never loads the library.
#pragma once

#include "manager/calls/LigacaoSarvo.h"
#include "manager/generation/DeclaracoesTDM.h"

namespace nimbral {

const LigacaoSarvo& LigacaoEstatica();
// The binary reading's functions, linked from libLeitura.so and libATO17.so.
const DeclaracoesTDM& DeclaracoesTDMEstaticas();

}  // namespace nimbral
