// Qt's own texts (the buttons of message boxes and dialogs: "Sim", "Não", "Cancelar") in
// Portuguese, from the translation files the system's Qt ships.
#pragma once

namespace nimbral {

// Installs Qt's Brazilian Portuguese translation in the running application. False when the
// system lacks it (the texts then stay in English).
bool CarregaTraducaoQt();

}  // namespace nimbral
