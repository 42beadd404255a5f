// "Gerenciar Layouts": the cheque layouts of dmQuadrel's table CHEQUES, edited one at a time and
// exchanged with the library through Cheques.ini in the program folder, where the library reads it.
#pragma once

#include <QString>
#include <array>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;
class QSpinBox;

namespace nimbral {

class EnhEdit;
class GradeLista;

// The page's edits as typed: bank number, name and the 15 positions in file order (HPosAno ...).
struct EdicaoLayout {
  QString banco, nome;
  std::array<QString, 15> posicoes;
};

class GerenciaLayouts : public PageLogic {
 public:
  // Whole numbers checked, the question, then SALVAR_CHEQUE.
  bool SalvaLayout(const EdicaoLayout& edicao);
  // The question, then LimparBase.
  bool LimpaBase();
  // LIMPAR_CHEQUES.
  bool LimparBase();
  // The question, then every layout of the list into Cheques.ini, replacing the file whole.
  bool GeraArquivo();
  // The question, then the file read and checked whole, and the table replaced by its layouts in
  // one transaction: a bad file or a database error leaves the table as it was.
  bool ImportaArquivo();
};

class TfrmGerenciaLayouts : public PageWidget {
  Q_OBJECT

 public:
  TfrmGerenciaLayouts();
  void Abre() override;

  // The grid's current layout into the edits.
  void PreencheValores();
  void btSalvarLayoutClick();
  void btLimparBaseClick();
  void btImportarClick();
  void btGerarClick();

 private:
  GerenciaLayouts logica_;
  GradeLista* grdLayout_;
  EnhEdit* edtNumeroBanco_;
  QLineEdit* edtNomeBanco_;
  std::array<QSpinBox*, 15> posicoes_{};  // file order
};

}  // namespace nimbral
