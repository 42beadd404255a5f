// "Relatórios Sintegra": the Sintegra file of one month of the printer's sales, with the company
// data and the optional record types kept in SARVO.INI.
#pragma once

#include <array>

#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/relatorios/RelatoriosSintegra.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace nimbral {

class EmAndamento;

class TfrmRelatoriosSintegra : public PageWidget {
  Q_OBJECT

 public:
  TfrmRelatoriosSintegra();
  void Abre() override;

 private:
  void LeConfiguracaoSintegra();
  RelatoriosSintegra::Dados Controles() const;
  void btnGerarClick();
  void btnVisualizarClick();

  RelatoriosSintegra logica_;
  QComboBox* cmbMes_;
  QSpinBox* edtAno_;
  std::array<QCheckBox*, 3> tipos_{};
  std::array<QLineEdit*, RelatoriosSintegra::kEmpresa + 1> textos_{};
  QPushButton* btnGerar_;
  QPushButton* btnVisualizar_;
  EmAndamento* lblEmAndamento_;
};

}  // namespace nimbral
