/*
 * Prepares a bound grid for a capture: titles in row 0, numbers in column 0, blank data cells. The
 * loaders later read those numbers back as the codes to ask for, so Reinicia comes before their
 * reading loop. Without a grid these methods do nothing.
 */
#include "manager/pages/grades/TGridManager.h"

#include <algorithm>
#include <cstddef>

namespace nimbral {

TGridManager::TGridManager() = default;

TGridManager::TGridManager(Grade* grade) : grade_(grade) {
  linhaInicial_ = 1;
}

void TGridManager::LimpaDados() {
  if (!grade_) return;
  for (int linha = linhaInicial_; linha < grade_->RowCount(); ++linha) {
    for (int coluna = 1; coluna < grade_->ColCount(); ++coluna)
      grade_->DefineCelula(coluna, linha, "");
  }
}

void TGridManager::LimpaCabecalhos() {
  if (!grade_) return;
  for (int coluna = 0; coluna < grade_->ColCount(); ++coluna) grade_->DefineCelula(coluna, 0, "");
}

void TGridManager::DefineCabecalho(int coluna, const std::string& texto) {
  if (grade_) grade_->DefineCelula(coluna, 0, texto);
}

void TGridManager::MostraCabecalhos(const TGridColumnHeaders& cabecalhos) {
  // Emptying first removes titles left over when the new list is shorter than the grid is wide.
  LimpaCabecalhos();
  if (!grade_) return;
  int quantos = std::min(static_cast<int>(cabecalhos.size()), grade_->ColCount());
  for (int i = 0; i < quantos; ++i) DefineCabecalho(i, cabecalhos[static_cast<std::size_t>(i)]);
}

void TGridManager::MostraCabecalhosENumeros() {
  MostraCabecalhos(cabecalhos_);
  if (!grade_) return;
  // Numbers count from the first data row, not from row 0: with linhaInicial_ 2, row 2 gets "0"
  // and row 1 keeps its own code.
  for (int linha = linhaInicial_, numero = 0; linha < grade_->RowCount(); ++linha, ++numero) {
    grade_->DefineCelula(0, linha, std::to_string(numero));
  }
}

void TGridDataLoader::Reinicia() {
  MostraCabecalhosENumeros();
  LimpaDados();
}

}  // namespace nimbral
