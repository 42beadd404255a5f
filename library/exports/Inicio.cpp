#include "core/Biblioteca.h"
#include "files/ArquivoBinario.h"

namespace sarvo {

Biblioteca& BibliotecaGlobal() {
  static Biblioteca biblioteca;
  return biblioteca;
}

namespace {

// Runs when libsarvo.so is loaded, before the host can call any export.
__attribute__((constructor)) void CarregaBiblioteca() {
  GuardaPastaBiblioteca();
  InicializaBiblioteca(BibliotecaGlobal());
}

}  // namespace
}  // namespace sarvo
