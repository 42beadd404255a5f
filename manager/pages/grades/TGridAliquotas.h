// The programmable tax rates: one reading per code (LeAliquota), shown in the row of its code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/TGridManager.h"

namespace nimbral {

struct TAliquota {
  int codigo = -1;         // -1 when the answer has none
  std::string percentual;  // as read
  std::string descricao;
  std::string tipo;  // "ICMS", "ISSQN", or empty when the answer has no kind
};

class TGridAliquotas : public TGridDataLoader {
 public:
  explicit TGridAliquotas(Grade* grade) : TGridDataLoader(grade) {}

  // "Código", "Percentual", "Descrição", "Tipo"; cells 0 to 3 of row 1 emptied.
  void ConfiguraColunas();
  // false on a conversion error.
  static bool InterpretaResposta(const std::string& resposta, TAliquota& registro);
  static bool ComparaCodigos(const TAliquota& a, const TAliquota& b) { return a.codigo < b.codigo; }
  std::optional<TAliquota> ProcuraCodigo(int codigo) const;
  // One capture into the grid and the records; the result goes to the user log only.
  void CarregaGrade();

  const std::vector<TAliquota>& Registros() const { return registros_; }
  // The last capture as the write-back compares it.
  std::vector<RegistroCapturado> Capturados() const;

 private:
  std::vector<TAliquota> registros_;
};

}  // namespace nimbral
