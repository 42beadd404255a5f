// The base of the printer-table loaders: a bound grid, its column headers and its first data row.
// Rows from the first data row to the last hold data; column 0 holds each row's code.
#pragma once

#include <string>
#include <vector>

#include "manager/pages/grades/Grade.h"

namespace nimbral {

using TGridColumnHeaders = std::vector<std::string>;

class TGridManager {
 public:
  // No grid: one empty header, first data row 0. With a grid: bound, first data row 1.
  TGridManager();
  explicit TGridManager(Grade* grade);

  void DefineLinhaInicial(int linha) { linhaInicial_ = linha; }
  int LinhaInicial() const { return linhaInicial_; }
  Grade* LeGrade() const { return grade_; }

  // Empties columns 1 to the last of the data rows; column 0 and the rows above stay.
  void LimpaDados();
  void LimpaCabecalhos();
  void DefineCabecalho(int coluna, const std::string& texto);
  // Row 0 emptied, then header i into column i while both last.
  void MostraCabecalhos(const TGridColumnHeaders& cabecalhos);
  // The stored headers, then "0", "1", ... into column 0 of the data rows.
  void MostraCabecalhosENumeros();
  void DefineCabecalhos(const TGridColumnHeaders& cabecalhos) { cabecalhos_ = cabecalhos; }

 private:
  TGridColumnHeaders cabecalhos_{""};
  int linhaInicial_ = 0;
  Grade* grade_ = nullptr;
};

// The loaders' common start of a capture.
class TGridDataLoader : public TGridManager {
 public:
  explicit TGridDataLoader(Grade* grade) : TGridManager(grade) {}

  // Headers and row codes shown, data cells emptied: a capture shows only what it fills.
  void Reinicia();
};

}  // namespace nimbral
