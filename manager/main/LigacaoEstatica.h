// The binding of the program: every library function of the wrapper table, linked from
// libsarvo.so. Built into nimbral only, so the manager's logic library never loads the library.
#pragma once

#include "manager/calls/LigacaoSarvo.h"

namespace nimbral {

const LigacaoSarvo& LigacaoEstatica();

}  // namespace nimbral
