/*
 * Stores the grid's text in one flat vector, with bounds checked on each access.
 */
#include "manager/pages/grades/Grade.h"

#include <utility>

namespace nimbral {

Grade::Grade(int colunas, int linhas)
    : colunas_(colunas), linhas_(linhas), celulas_(static_cast<std::size_t>(colunas * linhas)) {}

bool Grade::Dentro(int coluna, int linha) const {
  return coluna >= 0 && coluna < colunas_ && linha >= 0 && linha < linhas_;
}

const std::string& Grade::Celula(int coluna, int linha) const {
  // The result is a reference, so the empty text must outlive the call.
  static const std::string vazia;
  // Rows are stored one after another: with 4 columns, column 2 of row 3 is at 3 * 4 + 2 = 14.
  return Dentro(coluna, linha) ? celulas_[static_cast<std::size_t>(linha * colunas_ + coluna)]
                               : vazia;
}

void Grade::DefineCelula(int coluna, int linha, std::string texto) {
  if (Dentro(coluna, linha)) {
    celulas_[static_cast<std::size_t>(linha * colunas_ + coluna)] = std::move(texto);
  }
}

}  // namespace nimbral
