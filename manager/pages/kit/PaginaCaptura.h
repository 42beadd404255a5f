// A page that reads the printer and shows what it read: it captures when it opens (the focus on
// its button) and again each time its button is pressed.
#pragma once

#include "manager/pages/kit/PageWidget.h"

class QPushButton;

namespace nimbral {

class Formulario;

class PaginaCaptura : public PageWidget {
  Q_OBJECT

 public:
  using PageWidget::PageWidget;

  void Abre() override;
  virtual void Captura() = 0;

 protected:
  // The capture button, last in the form's button row.
  QPushButton* BotaoCaptura(Formulario& f, const char* nome, const QString& texto);

 private:
  QPushButton* botao_ = nullptr;
};

}  // namespace nimbral
