// "Encerrar Documento": ends the coupon with a promotional text, which may be built from the
// canned lines kept in "EncerraDocumento.txt".
#pragma once

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QPlainTextEdit;
class QPushButton;

namespace nimbral {

class LinhasCadastradas;

class EncerrarDoc : public PageLogic {
 public:
  // The memo's text (cp1252, lines joined by CR LF); the closing line has no blank after "<-".
  bool Encerra(const Texto1252& texto);
};

class TfrmEncerrarDoc : public PageWidget {
  Q_OBJECT

 public:
  static constexpr int kMaximoTexto = 492;

  TfrmEncerrarDoc();
  void Abre() override;
  void btnConectarClick();

 private:
  EncerrarDoc logica_;
  QPlainTextEdit* mmTextoPromocional_;
  LinhasCadastradas* lstLinhasCadastradas_;
  QPushButton* btnConectar_;
};

}  // namespace nimbral
