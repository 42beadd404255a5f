// The widget half of a page: a borderless widget that the main window embeds in its content panel
// (inside a scroll area, so no page can grow the window), created when its menu item is chosen
// and destroyed by the window alone. It reads its controls into its PageLogic's calls and shows
// what they give back.
#pragma once

#include <QWidget>

class QPushButton;
class QShowEvent;

namespace nimbral {

class PageWidget : public QWidget {
  Q_OBJECT

 public:
  // classe is the name the page table and the menu table give ("TfrmAbreCupom"); it becomes the
  // object name. legenda is the page's caption, ajuda its help context.
  explicit PageWidget(const char* classe = "", const QString& legenda = {}, int ajuda = 0,
                      QWidget* parent = nullptr);

  // Set by the launcher before Abre, for pages that two menu rows share.
  int Tag = 0;
  // The help context F12 opens while the page is shown.
  int ContextoAjuda = 0;

  // Runs once when the launcher has made the page visible in the panel (its show handler:
  // captures, start lines, the first focus). A page that cannot open throws; the window then
  // frees it and re-enables the menu.
  virtual void Abre() {}

  // Asked before the window frees the page (a group change, another item): false keeps the page
  // (the user chose to stay).
  virtual bool PodeSair() { return true; }

  // The visible, enabled default button Enter presses; nullptr when the page has none.
  QPushButton* BotaoPadrao() const;
  // The first control of the focus chain that takes the user's typing or choice (a field, a list,
  // a check or radio button; not a push button); nullptr when none.
  QWidget* PrimeiraEntrada() const;

 protected:
  // Runs each time the page comes into view, the first time included: a form inside a tab
  // sheet captures here, each time its tab is chosen. A page the launcher opens uses Abre.
  virtual void AoMostrar() {}

  void showEvent(QShowEvent* evento) override;
};

}  // namespace nimbral
