/*
 * Gathers the addresses of five linked library functions in one table, built on the first call and
 * shared by all callers.
 */
#include "manager/main/LigacaoEstatica.h"

#include "sarvo.h"

namespace nimbral {

const DeclaracoesTDM& DeclaracoesTDMEstaticas() {
  static const DeclaracoesTDM declaracoes{&::DLLReadLeMemorias, &::DLLReadStatus,
                                          &::DLLReadCancelaLeitura, &::DLLATO17GeraArquivo,
                                          &::DLLATO17Mensagem};
  return declaracoes;
}

}  // namespace nimbral
