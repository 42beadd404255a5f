// "Cadastro de dados do Cabeçalho": the four header lines of the receipt, with expanded lines and
// bold written as "<n>" ... "</n>", and the store and till numbers.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/programacao/Cabecalho.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbral {

class EnhEdit;

class ProgramaCabecalho : public PageLogic {
 public:
  struct Dados {
    std::array<std::optional<LinhaEditavel>, 4> linhas;  // a line the header lacks: nullopt
    std::string loja, caixa;
  };
  // "-> Obtendo Dados do Cabeçalho": the header, the store and the till number; the first failure
  // ends it and gives nothing.
  bool Captura(std::optional<Dados>& dados);
  // The question, then DefineDadosCabecalho with the header built from the lines.
  bool Grava(const std::array<LinhaEditavel, 4>& linhas, const std::string& loja,
             const std::string& caixa);
};

class TfrmProgramaCabecalho : public PageWidget {
  Q_OBJECT

 public:
  TfrmProgramaCabecalho();
  void Abre() override;
  void btnCapturarClick();
  void btnGravarClick();

 protected:
  // Current line on entering and leaving a line edit; the key filter of the lines.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  LinhaEditavel Linha(int indice) const;
  void MostraLinha(int indice, const LinhaEditavel& linha);
  void AtualizaContador(int indice);
  // "&Expandido", the bold tags and "Cen&tralizar" on the current line.
  void Expandido();
  void InsereTag(const char* tag);
  void Centralizar();

  ProgramaCabecalho logica_;
  std::array<QLineEdit*, 4> edtLinha_{};
  std::array<QLabel*, 4> lblExpLinha_{};
  std::array<QLabel*, 4> lblLinha_{};
  std::array<bool, 4> expandida_{};
  EnhEdit *edtNumLoja_, *edtNumECF_;
  QPushButton* btnCapturar_;
  int linhaAtual_ = 0;  // the line the format buttons act on: 1 to 4, 0 for none
};

}  // namespace nimbral
