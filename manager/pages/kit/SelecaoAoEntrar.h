// A page's text field entered with the keyboard (Tab, Shift+Tab, a shortcut, or the page putting
// the focus there: on opening, after a refusal) has its whole text selected, so what is typed
// replaces it: a digit typed into a default "1" once made "13". A click places the cursor as
// usual. Installed once on the application by the first page.
#pragma once

#include <QObject>

namespace nimbral {

class SelecaoAoEntrar : public QObject {
  Q_OBJECT

 public:
  static void Instala();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  using QObject::QObject;
  bool entregando_ = false;
};

}  // namespace nimbral
