// The outside libraries of the binary reading, as the manager binds them: DLLReadLeMemorias,
// DLLReadStatus and DLLReadCancelaLeitura of libLeitura.so and DLLATO17GeraArquivo (with
// DLLATO17Mensagem) of libATO17.so. The program links both libraries (a missing one stops it at
// start, like a missing libsarvo.so) and installs their addresses; tests install fakes or a library
// they loaded.
#pragma once

#include "outside/ato17/ATO17.h"
#include "outside/leitura/Leitura.h"

namespace nimbral {

struct DeclaracoesTDM {
  decltype(&::DLLReadLeMemorias) DLLReadLeMemorias = nullptr;
  decltype(&::DLLReadStatus) DLLReadStatus = nullptr;
  decltype(&::DLLReadCancelaLeitura) DLLReadCancelaLeitura = nullptr;
  decltype(&::DLLATO17GeraArquivo) DLLATO17GeraArquivo = nullptr;
  // Why the thread's last generation failed; may be missing (no message then).
  decltype(&::DLLATO17Mensagem) DLLATO17Mensagem = nullptr;
};

// Installs the functions every driver uses from now on (nullptr: none). They must outlive their
// use, also by the driver's threads.
void UsaDeclaracoesTDM(const DeclaracoesTDM* declaracoes);

// The installed functions. None installed, or one of them missing, is a fault of the program (the
// binding is fixed at build time): reported on stderr, and the process aborts.
const DeclaracoesTDM& FuncoesTDM();

}  // namespace nimbral
