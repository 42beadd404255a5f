// "Usa Comprovante Não Fiscal": free text printed in the linked non-fiscal receipt, which may be
// built from the canned lines kept in "NaoFiscalVinculado.txt".
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QPlainTextEdit;
class QPushButton;

namespace nimbral {

class LinhasCadastradas;

class TextoLivre : public PageLogic {
 public:
  // The memo's text (cp1252, lines joined by CR LF).
  bool Imprime(const Texto1252& texto);
};

class TfrmTextoLivre : public PageWidget {
  Q_OBJECT

 public:
  static constexpr int kMaximoTexto = 492;

  TfrmTextoLivre();
  void Abre() override;
  void btnImprimirClick();

 private:
  TextoLivre logica_;
  QPlainTextEdit* mmTextoLivre_;
  LinhasCadastradas* lstLinhasCadastradas_;
  QPushButton* btnImprimir_;
};

}  // namespace nimbral
