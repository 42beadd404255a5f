/*
 * Keeps one process-wide pointer to the installed binding and looks library functions up by name
 * through it; UsaLigacao must run before the first FuncaoSarvo.
 */
#include "manager/calls/LigacaoSarvo.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace nimbral {

namespace {
// Not owned: the installed object must outlive its use here.
std::atomic<const LigacaoSarvo*> instalada{nullptr};
}

void UsaLigacao(const LigacaoSarvo* ligacao) {
  instalada.store(ligacao);
}

FuncaoGenerica FuncaoSarvo(std::string_view nome) {
  const LigacaoSarvo* ligacao = instalada.load();
  FuncaoGenerica funcao = ligacao ? ligacao->Procura(nome) : nullptr;
  // A missing binding and an unknown name both end the program, so callers need no null check.
  if (!funcao) {
    std::fprintf(stderr, "nimbral: library function %s is not bound\n", std::string(nome).c_str());
    std::abort();
  }
  return funcao;
}

}  // namespace nimbral
