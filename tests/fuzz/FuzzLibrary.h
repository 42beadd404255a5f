// The library's state for the targets that run its file routines, kept as a host program keeps
// it: one per process, initialised once from the host folder's SARVO.INI (reading and rewriting
// that file cost more than most inputs), with what a run leaves behind cleared before each input.
// Create the FuzzHost first.
#pragma once

#include "core/Biblioteca.h"

namespace fuzzing {

inline sarvo::Biblioteca& BibliotecaDoProcesso() {
  static sarvo::Biblioteca* const b = [] {
    auto* nova = new sarvo::Biblioteca;
    sarvo::InicializaBiblioteca(*nova);
    return nova;
  }();
  b->RFD = sarvo::ConversaoRFD{};
  b->UltimoErro = 0;
  b->MensagemErro.clear();
  b->SintegraAtivo = b->Gera60D = b->Gera60I = b->Gera60R = false;
  static const bool emiteLMF = b->EmiteLMF, modoStorage = b->ModoStorage, tdm = b->ArquivoTDM;
  b->EmiteLMF = emiteLMF;
  b->ModoStorage = modoStorage;
  b->ArquivoTDM = tdm;
  return *b;
}

}  // namespace fuzzing
