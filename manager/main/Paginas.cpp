#include "manager/main/Paginas.h"

#include "manager/main/UConfiguracoes.h"
#include "manager/pages/cupom/UAbreCupom.h"

namespace nimbral {

namespace {

template <class Pagina>
FabricaPagina Cria() {
  return [] { return new Pagina; };
}

}  // namespace

// One row per page, by menu group.
const std::vector<std::pair<std::string_view, FabricaPagina>>& PaginasRegistradas() {
  static const std::vector<std::pair<std::string_view, FabricaPagina>> tabela = {
      // ECF
      {"TfrmConfiguracoes", Cria<TfrmConfiguracoes>()},
      // Cupom Fiscal and Cupom Não Fiscal
      {"TfrmAbreCupom", Cria<TfrmAbreCupom>()},
  };
  return tabela;
}

FabricaPagina ProcuraPagina(std::string_view classe) {
  for (const auto& [nome, fabrica] : PaginasRegistradas()) {
    if (nome == classe) return fabrica;
  }
  return {};
}

}  // namespace nimbral
