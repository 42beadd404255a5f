// The non-fiscal totalizers: one reading per row code (LeNaoFiscal), shown in the row of its code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/TGridManager.h"

namespace nimbral {

struct TNaoFiscal {
  int codigo = -1;  // -1 when the answer has none
  std::string nome;
  std::string descricao;
  std::string tipo;  // "Entrada", "Saida" (no accent), or empty when the answer has no kind
};

class TGridTotalizadoresNF : public TGridDataLoader {
 public:
  // Headers "Código", "Nome", "Descrição", "Tipo".
  explicit TGridTotalizadoresNF(Grade* grade);

  static bool InterpretaResposta(const std::string& resposta, TNaoFiscal& registro);
  std::optional<TNaoFiscal> ProcuraCodigo(int codigo) const;
  void CarregaGrade();

  const std::vector<TNaoFiscal>& Registros() const { return registros_; }
  // The last capture as the write-back compares it.
  std::vector<RegistroCapturado> Capturados() const;

 private:
  std::vector<TNaoFiscal> registros_;
};

}  // namespace nimbral
