// Where the call layer finds the library's functions. The program binds them by loading
// libsarvo.so once its start-up settings are written (CarregaSarvo); tests bind the library they
// loaded themselves, or a table of fakes, so the manager's logic never starts a library of its own.
#pragma once

#include <string_view>

namespace nimbral {

// A library function of any type; the call layer casts it back to the type sarvo.h declares.
using FuncaoGenerica = void (*)();

class LigacaoSarvo {
 public:
  virtual ~LigacaoSarvo() = default;
  // The function named nome ("Sarvo_NumeroCupom"), or nullptr when this binding lacks it.
  virtual FuncaoGenerica Procura(std::string_view nome) const = 0;
};

// Installs the binding every wrapper uses from now on (nullptr: none). It must outlive its use.
void UsaLigacao(const LigacaoSarvo* ligacao);

// The function named nome in the installed binding. A missing function is a fault of the program
// (the binding is fixed at build time): it is reported on stderr and the process aborts.
FuncaoGenerica FuncaoSarvo(std::string_view nome);

template <class F>
F Resolve(std::string_view nome) {
  return reinterpret_cast<F>(FuncaoSarvo(nome));
}

}  // namespace nimbral
