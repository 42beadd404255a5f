/*
 * Shows a status value as ticks and gives the ticked texts back. caixas_ and indicadores_ share
 * one index, so box i stands for entry i. Marca only adds ticks, so Limpa has to come first when a
 * new value replaces an old one.
 */
#include "manager/pages/kit/QuadroIndicadores.h"

#include <QCheckBox>
#include <QGridLayout>

namespace nimbral {

QuadroIndicadores::QuadroIndicadores(const QString& titulo, std::vector<Indicador> indicadores,
                                     int colunas, QWidget* parent)
    : QGroupBox(titulo, parent), indicadores_(std::move(indicadores)) {
  auto* grade = new QGridLayout(this);
  // Division rounded up, so colunas must not be zero: 7 entries in 2 columns give 4 rows. Boxes
  // run down each column, entry 5 landing at row 1, column 1.
  const int linhas = (static_cast<int>(indicadores_.size()) + colunas - 1) / colunas;
  for (int i = 0; i < static_cast<int>(indicadores_.size()); ++i) {
    auto* caixa = new QCheckBox(QString::fromUtf8(indicadores_[i].texto), this);
    caixa->setObjectName(QString::fromLatin1(indicadores_[i].nome));
    caixa->setAttribute(Qt::WA_TransparentForMouseEvents);
    caixa->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(caixa, i % linhas, i / linhas);
    caixas_.push_back(caixa);
  }
}

void QuadroIndicadores::Limpa() {
  for (QCheckBox* caixa : caixas_) caixa->setChecked(false);
}

void QuadroIndicadores::Marca(uint32_t valor) {
  for (std::size_t i = 0; i < caixas_.size(); ++i) {
    if (valor & indicadores_[i].bit) caixas_[i]->setChecked(true);
  }
}

std::vector<std::string> QuadroIndicadores::Marcados() const {
  std::vector<std::string> marcados;
  for (std::size_t i = 0; i < caixas_.size(); ++i) {
    if (caixas_[i]->isChecked()) marcados.push_back(indicadores_[i].texto);
  }
  return marcados;
}

}  // namespace nimbral
