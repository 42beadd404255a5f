#include "manager/main/Paginas.h"

#include <utility>
#include <vector>

#include "manager/main/UConfiguracoes.h"

namespace nimbral {

namespace {

// { "TfrmX", [] { return new TfrmX; } }, one row per page.
const std::vector<std::pair<std::string_view, FabricaPagina>>& TabelaPaginas() {
  static const std::vector<std::pair<std::string_view, FabricaPagina>> tabela = {
      {"TfrmConfiguracoes", [] { return new TfrmConfiguracoes; }},
  };
  return tabela;
}

}  // namespace

FabricaPagina ProcuraPagina(std::string_view classe) {
  for (const auto& [nome, fabrica] : TabelaPaginas()) {
    if (nome == classe) return fabrica;
  }
  return {};
}

}  // namespace nimbral
