// The payment means: one reading of the whole table (VerificaFormasPagamento, 52 fixed-width
// records of 58 characters), of which the first 17 are kept: the cash means (code -2) in row 1,
// the means 0 to 14 below it, and one filler record that has no row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/TGridManager.h"

namespace nimbral {

struct TMeioPgto {
  int codigo = 0;                // the code of its row; -2 for the cash means
  std::string nome;              // trimmed
  std::string valorAcumulado;    // the 20 digits as read
  std::string valorUltimoCupom;  // the 20 digits as read
  std::string vinculado;         // "Sim" or "Não"
};

class TGridMeiosPagto : public TGridDataLoader {
 public:
  static constexpr int kRegistrosLidos = 17;
  static constexpr std::size_t kTamanhoResposta = 3016;

  explicit TGridMeiosPagto(Grade* grade) : TGridDataLoader(grade) {}

  // Five headers, first data row 2, "-2" into column 0 of row 1 and its other cells emptied.
  void ConfiguraColunas();
  // Cuts one record off the front of texto: name 16, accumulated 20, last coupon 20, linked 1,
  // then one separator. false when the text runs short.
  static bool InterpretaResposta(int indice, TMeioPgto& registro, std::string& texto);
  std::optional<TMeioPgto> ProcuraCodigo(int codigo) const;
  void CarregaGrade();

  const std::vector<TMeioPgto>& Registros() const { return registros_; }
  // The last capture as the write-back compares it.
  std::vector<RegistroCapturado> Capturados() const;

 protected:
  // Reads and cuts the records; false (after the failure line) when the reading or a record
  // fails. The previous records stay when the reading fails.
  bool LeRegistros();
  void ConfiguraColunas(const TGridColumnHeaders& cabecalhos);

  std::vector<TMeioPgto> registros_;
};

// The registration page's view of the same table: name and linked flag only.
class TGridDefMeiosPagto : public TGridMeiosPagto {
 public:
  explicit TGridDefMeiosPagto(Grade* grade) : TGridMeiosPagto(grade) {}

  // "Código", "Descrição", "Vinculado?".
  void ConfiguraColunas();
  void CarregaGrade();
};

}  // namespace nimbral
