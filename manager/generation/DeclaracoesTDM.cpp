/*
 * Keeps one process-wide pointer to the bound outside functions, installed before a driver runs
 * and loaded anew on each call. Only DLLATO17Mensagem may be null in the table handed out, so its
 * callers must test it.
 */
#include "manager/generation/DeclaracoesTDM.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace nimbral {

namespace {
std::atomic<const DeclaracoesTDM*> instaladas{nullptr};
}

void UsaDeclaracoesTDM(const DeclaracoesTDM* declaracoes) {
  instaladas.store(declaracoes);
}

const DeclaracoesTDM& FuncoesTDM() {
  const DeclaracoesTDM* declaracoes = instaladas.load();
  if (!declaracoes || !declaracoes->DLLReadLeMemorias || !declaracoes->DLLReadStatus ||
      !declaracoes->DLLReadCancelaLeitura || !declaracoes->DLLATO17GeraArquivo) {
    std::fputs("nimbral: the binary reading's outside functions are not bound\n", stderr);
    std::abort();
  }
  return *declaracoes;
}

}  // namespace nimbral
