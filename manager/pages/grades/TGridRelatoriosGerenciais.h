// The 20 managerial report names: one reading per index 0 to 19, each in row index + 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/TGridManager.h"

namespace nimbral {

struct TRelGer {
  int codigo = 0;  // the report index
  std::string nome;
};

class TGridRelatoriosGerenciais : public TGridDataLoader {
 public:
  static constexpr int kRelatorios = 20;

  // Headers "Índice", "Descrição".
  explicit TGridRelatoriosGerenciais(Grade* grade);

  std::optional<TRelGer> ProcuraCodigo(int codigo) const;
  // A failed reading writes its error and the failure line, takes an empty name and goes on; the
  // success line follows only when the last reading succeeded.
  void CarregaGrade();

  const std::vector<TRelGer>& Registros() const { return registros_; }
  // The last capture as the write-back compares it.
  std::vector<RegistroCapturado> Capturados() const;

 private:
  std::vector<TRelGer> registros_;
};

}  // namespace nimbral
