// The program's binding to libsarvo.so. The library reads SARVO.INI once, as it loads (its RFD
// destination among the rest), so the program loads it only after its own start-up settings are
// written (TfrmQuadrel::GravaPastasIniciais): library and manager then share one destination.
#pragma once

#include <string>

#include "manager/calls/LigacaoSarvo.h"

namespace nimbral {

// Loads libsarvo.so from the program's folder (else through the system's search) and checks that
// every function of the wrapper table is there. nullptr, with the reason in erro, when the library
// or one of its functions is missing: the program does not start without them. Loaded once; the
// binding lives until the process ends.
const LigacaoSarvo* CarregaSarvo(std::string& erro);

}  // namespace nimbral
