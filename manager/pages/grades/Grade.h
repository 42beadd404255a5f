// The text of a printer-table grid, without a screen: cells addressed as (column, row), row 0 the
// column headers, column 0 each row's code, and the selected cell. The loaders fill it and the
// write-back reads it; the page's grid widget shows it and writes the user's edits back. Texts
// are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace nimbral {

class Grade {
 public:
  Grade(int colunas, int linhas);

  int ColCount() const { return colunas_; }
  int RowCount() const { return linhas_; }
  // Empty outside the grid.
  const std::string& Celula(int coluna, int linha) const;
  // Nothing outside the grid.
  void DefineCelula(int coluna, int linha, std::string texto);

  // The selected cell (the grid's current cell).
  int Col = 1;
  int Row = 1;

 private:
  bool Dentro(int coluna, int linha) const;
  int colunas_;
  int linhas_;
  std::vector<std::string> celulas_;
};

}  // namespace nimbral
