// "Alterar forma de totalização": whether the printer rounds or truncates amounts, read on opening
// and on "Capturar status", changed by "Definir" (only in technical intervention).
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLineEdit;

namespace nimbral {

class GrupoOpcoes;

class AlterarFormaTotalizacao : public PageLogic {
 public:
  enum Forma { Arredondamento = 0, Truncamento = 1 };
  // "Truncamento" or "Arredondamento"; empty when the reading failed (or read no number).
  std::string Le();
  // Not read again afterwards.
  bool Define(Forma forma);
};

class TfrmAlterarFormaTotalizacao : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmAlterarFormaTotalizacao();
  void Captura() override;
  void btnDefinirClick();

 private:
  AlterarFormaTotalizacao logica_;
  QLineEdit* edtTotalizacaoAtual_;
  GrupoOpcoes* rgOp_;
};

}  // namespace nimbral
