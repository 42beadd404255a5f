// The departments: one reading per row code (LeDepartamento); every row gets a record, a failed
// reading one with the code asked and an empty name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/TGridManager.h"

namespace nimbral {

struct TDepart {
  int codigo = -1;  // the answer's code; the code asked when the reading failed
  std::string nome;
};

class TGridDepartamentos : public TGridDataLoader {
 public:
  // Headers "Índice", "Nome".
  explicit TGridDepartamentos(Grade* grade);

  static bool InterpretaResposta(const std::string& resposta, TDepart& registro);
  std::optional<TDepart> ProcuraCodigo(int codigo) const;
  void CarregaGrade();

  const std::vector<TDepart>& Registros() const { return registros_; }
  // The last capture as the write-back compares it.
  std::vector<RegistroCapturado> Capturados() const;

 private:
  std::vector<TDepart> registros_;
};

}  // namespace nimbral
