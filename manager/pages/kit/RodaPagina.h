// The mouse wheel on a page that scrolls: over a combo box, a spin box or a list box that does not
// have the focus it scrolls the page, never the control's value (a wheel passing over a settings
// page once changed a choice unseen, and the next save wrote it). A control with the focus keeps
// its own wheel, and such a control takes the focus by click or Tab only, never by the wheel.
// Installed once on the application by the first page.
#pragma once

#include <QObject>

namespace nimbral {

class RodaPagina : public QObject {
  Q_OBJECT

 public:
  static void Instala();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  using QObject::QObject;
};

}  // namespace nimbral
