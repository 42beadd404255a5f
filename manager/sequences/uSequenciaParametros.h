// The parameter dialog of the command-sequence tool (TfrmParametros): one row per parameter of a
// command, "Salvar" copies the rows into the command's parameters and runs the checks of the
// owner-programming and item-sale commands. The logic (EdicaoParametros) works without a screen.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "manager/pages/kit/TabelaDigitada.h"
#include "manager/sequences/TComando.h"

class QLabel;
class QPushButton;

class QShowEvent;

namespace nimbral {

// The value an output row shows, fixed.
inline constexpr const char* kValorSaida = "Variável de retorno de dados";

class EdicaoParametros {
 public:
  struct Linha {
    std::string chave;  // Nome + " : " + the type in lower case
    std::string valor;
    bool somenteLeitura;  // an output
    bool senha;           // shown and typed masked
  };

  explicit EdicaoParametros(TComando& comando) : comando_(comando) {}

  std::vector<Linha> Linhas() const;

  // Copies the cells (one per parameter, in order) and runs the special checks; true when the
  // dialog may close ("Parâmetros Salvos com sucesso!" said). A cell that must be an integer and
  // is not stops the copy there with its message.
  bool Salvar(const std::vector<std::string>& celulas);

  // The CNPJ check of the owner command on the first row's value (".", "/" and "-" removed): an
  // invalid one is said in the box "Atenção!". The red label shows while it is invalid.
  bool ChecaCNPJValido(const std::string& valor);
  // Runs the CNPJ check when the first row's value was left and the command is exactly
  // "Sarvo_ProgramaProprietario".
  void SaiuDaLinha(int linha, const std::string& valor);
  bool CNPJInvalidoVisivel() const { return cnpjInvalido_; }

  // The item sale's check: the last "," of the unit price followed by exactly casasdecimais
  // (2 or 3) characters.
  bool ValidaCasasDecimais() const;

 private:
  TComando& comando_;
  bool cnpjInvalido_ = false;
};

class TfrmParametros : public QDialog {
  Q_OBJECT

 public:
  TfrmParametros(TComando& comando, QWidget* dono);

  TabelaDigitada* grdParametros() const { return grdParametros_; }
  QPushButton* btSalvar() const { return btSalvar_; }
  QPushButton* btnFinalizar() const { return btnFinalizar_; }
  QLabel* lblCNPJInvalido() const { return lblCNPJInvalido_; }
  // A cell's text as the grid shows it (a password's value masked).
  QString TextoMostrado(int linha, int coluna) const;

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void btSalvarClick();
  void grdParametrosValidate(int linhaAnterior);
  std::vector<std::string> Celulas() const;

  EdicaoParametros edicao_;
  TabelaDigitada* grdParametros_;
  QPushButton* btSalvar_;
  QPushButton* btnFinalizar_;
  QLabel* lblCNPJInvalido_;
  // Row 1's value when the dialog opened or was last checked: leaving the row checks it only
  // when it was edited since.
  QString valorLinha1_;
  bool editouAoAbrir_ = false;
};

}  // namespace nimbral
