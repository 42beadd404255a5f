/*
 * An event filter that selects a field's text on keyboard entry. It delivers the FocusIn event
 * itself, with entregando_ set so that the nested pass goes through unfiltered, then selects, and
 * reports the event as handled so the field does not get it twice.
 */
#include "manager/pages/kit/SelecaoAoEntrar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "manager/pages/kit/PageWidget.h"

namespace nimbral {

void SelecaoAoEntrar::Instala() {
  // The filter is a direct child of qApp, so finding one there means it is already installed.
  if (!qApp || qApp->findChild<SelecaoAoEntrar*>(QString(), Qt::FindDirectChildrenOnly)) return;
  qApp->installEventFilter(new SelecaoAoEntrar(qApp));
}

namespace {

bool PeloTeclado(Qt::FocusReason motivo) {
  // OtherFocusReason is what a plain setFocus() passes, which is how focus set by code gets in.
  return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
         motivo == Qt::ShortcutFocusReason || motivo == Qt::OtherFocusReason;
}

bool NaPagina(const QWidget* campo) {
  for (const QWidget* w = campo->parentWidget(); w; w = w->parentWidget()) {
    if (qobject_cast<const PageWidget*>(w)) return true;
  }
  return false;
}

}  // namespace

bool SelecaoAoEntrar::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::FocusIn || entregando_) return false;
  auto* campo = qobject_cast<QLineEdit*>(objeto);
  if (!campo || campo->isReadOnly() || !PeloTeclado(static_cast<QFocusEvent*>(evento)->reason()) ||
      !NaPagina(campo)) {
    return false;
  }
  // The usual delivery first (a masked field puts its cursor on its first blank there), then the
  // selection over it.
  entregando_ = true;
  QCoreApplication::sendEvent(campo, evento);
  entregando_ = false;
  // The delivery may have moved the focus on; then nothing is selected.
  if (campo->hasFocus()) campo->selectAll();
  return true;
}

}  // namespace nimbral
