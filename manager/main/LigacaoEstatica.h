// The outside functions of the binary reading, linked from libLeitura.so and libATO17.so: the
// program does not start without them. Built into nimbral only. (libsarvo.so itself is loaded
// once the start-up settings are written: CarregaSarvo.)
#pragma once

#include "manager/generation/DeclaracoesTDM.h"

namespace nimbral {

const DeclaracoesTDM& DeclaracoesTDMEstaticas();

}  // namespace nimbral
