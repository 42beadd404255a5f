/*
 * Expands the call table again, this time into rows of wrapper name and address, and finds a
 * wrapper by linear search of those rows.
 */
#include "manager/calls/ECF.h"

namespace nimbral {

const std::vector<std::pair<std::string_view, const ChamadaBase*>>& ChamadasDaTabela() {
  // Built once, on first use; a row ECF(AcionaGaveta) becomes {"ECF_AcionaGaveta",
  // &ECF_AcionaGaveta}, while LIGA rows expand to nothing.
  static const std::vector<std::pair<std::string_view, const ChamadaBase*>> tabela = {
#define ECF(nome, ...) {"ECF_" #nome, &ECF_##nome},
#define ECF_DE(nome, funcao, ...) {"ECF_" #nome, &ECF_##nome},
#define LIGA(funcao)
#include "manager/calls/Chamadas.def"
#undef ECF
#undef ECF_DE
#undef LIGA
  };
  return tabela;
}

const ChamadaBase* ProcuraChamada(std::string_view nomeEcf) {
  for (const auto& [nome, chamada] : ChamadasDaTabela()) {
    if (nome == nomeEcf) return chamada;
  }
  return nullptr;
}

}  // namespace nimbral
