// "Autenticar Documento": authenticates a document after a chosen number of line feeds; the text
// may hold 50 characters less one for each line feed.
#pragma once

#include <QLineEdit>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QComboBox;

namespace nimbral {

class AutenticaDocumento : public PageLogic {
 public:
  // linhas "00" to "50", or empty when none was chosen.
  bool Autentica(const Texto1252& linhas, const Texto1252& texto);
};

// A text field whose limit binds typing only: a key or a paste may not make the text longer than
// the limit, but a longer text already there stays (and may be shortened).
class CampoLimitado : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;
  // -1: no limit.
  void DefineLimite(int limite) { limite_ = limite; }

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  int limite_ = -1;
};

class TfrmAutenticaDocumento : public PageWidget {
  Q_OBJECT

 public:
  static constexpr int kLarguraAutenticacao = 50;

  TfrmAutenticaDocumento();
  void Abre() override;
  void btnAutenticarClick();
  void cbNumSaltoLinhasChange();

 private:
  AutenticaDocumento logica_;
  QComboBox* cbNumSaltoLinhas_;
  CampoLimitado* edtTextoAutenticacao_;
};

}  // namespace nimbral
