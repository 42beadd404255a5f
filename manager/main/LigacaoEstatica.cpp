#include "manager/main/LigacaoEstatica.h"

#include <string_view>
#include <utility>
#include <vector>

#include "sarvo.h"

namespace nimbral {

namespace {

// Taking each function's address makes the program import it: a missing one stops the link.
#define ECF(nome, ...) {"Sarvo_" #nome, reinterpret_cast<FuncaoGenerica>(&::Sarvo_##nome)},
#define ECF_DE(nome, funcao, ...) {#funcao, reinterpret_cast<FuncaoGenerica>(&::funcao)},
#define LIGA(funcao) {#funcao, reinterpret_cast<FuncaoGenerica>(&::funcao)},
const std::vector<std::pair<std::string_view, FuncaoGenerica>> kFuncoes = {
#include "manager/calls/Chamadas.def"
};
#undef ECF
#undef ECF_DE
#undef LIGA

class Ligacao final : public LigacaoSarvo {
 public:
  FuncaoGenerica Procura(std::string_view nome) const override {
    for (const auto& [funcao, endereco] : kFuncoes) {
      if (funcao == nome) return endereco;
    }
    return nullptr;
  }
};

}  // namespace

const LigacaoSarvo& LigacaoEstatica() {
  static const Ligacao ligacao;
  return ligacao;
}

const DeclaracoesTDM& DeclaracoesTDMEstaticas() {
  static const DeclaracoesTDM declaracoes{&::DLLReadLeMemorias, &::DLLReadStatus,
                                          &::DLLReadCancelaLeitura, &::DLLATO17GeraArquivo};
  return declaracoes;
}

}  // namespace nimbral
