// Base of the pages the main window embeds in its content panel: a borderless widget filling the
// panel, created when its menu item is chosen and destroyed by the window alone.
#pragma once

#include <QWidget>

namespace nimbral {

class Pagina : public QWidget {
  Q_OBJECT

 public:
  explicit Pagina(QWidget* parent = nullptr) : QWidget(parent) {}

  // Set by the launcher before Abre, for pages that two menu rows share.
  int Tag = 0;
  // The help context F12 opens while the page is shown.
  int ContextoAjuda = 0;

  // Runs once when the page has been made visible in the panel (its show handler: captures,
  // start lines). A page that cannot open throws; the window then frees it and re-enables the
  // menu.
  virtual void Abre() {}
};

}  // namespace nimbral
