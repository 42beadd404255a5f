/*
 * Loads libsarvo.so and hands out one binding through which functions are found by name. The
 * wrapper table is expanded into a list of names, and CarregaSarvo looks up each of them before
 * returning the binding, so a missing function shows up here and not in the middle of an
 * operation.
 */
#include "manager/calls/CarregaSarvo.h"

#include <string_view>
#include <vector>

#include "platform/OutsideLibrary.h"
#include "sarvo.h"

namespace nimbral {

namespace {

// Every name is checked against sarvo.h at build time, without importing the function.
#define ECF(nome, ...) ((void)sizeof(&::Sarvo_##nome), "Sarvo_" #nome),
#define ECF_DE(nome, funcao, ...) ((void)sizeof(&::funcao), #funcao),
#define LIGA(funcao) ((void)sizeof(&::funcao), #funcao),
const std::vector<std::string_view> kFuncoes = {
#include "manager/calls/Chamadas.def"
};
#undef ECF
#undef ECF_DE
#undef LIGA

class Ligacao final : public LigacaoSarvo {
 public:
  explicit Ligacao(void* biblioteca) : biblioteca_(biblioteca) {}
  FuncaoGenerica Procura(std::string_view nome) const override {
    // The copy supplies the terminating zero that a string_view does not promise; it lives until
    // the call returns.
    return reinterpret_cast<FuncaoGenerica>(
        platform::OutsideFunction(biblioteca_, std::string(nome).c_str()));
  }

 private:
  void* biblioteca_;
};

}  // namespace

const LigacaoSarvo* CarregaSarvo(std::string& erro) {
  // The static keeps a failed load too: later calls report the same error without trying again.
  static void* const biblioteca = platform::LoadLibraryBesideProgram("libsarvo.so");
  if (!biblioteca) {
    erro = "Não foi possível carregar a biblioteca libsarvo.so.";
    return nullptr;
  }
  static const Ligacao ligacao(biblioteca);
  // Runs on every call and stops at the first missing name, the one erro reports.
  for (std::string_view nome : kFuncoes) {
    if (!ligacao.Procura(nome)) {
      erro = "A biblioteca libsarvo.so não tem a função " + std::string(nome) + ".";
      return nullptr;
    }
  }
  return &ligacao;
}

}  // namespace nimbral
