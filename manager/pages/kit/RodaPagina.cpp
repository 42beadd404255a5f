#include "manager/pages/kit/RodaPagina.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QScrollBar>
#include <QWheelEvent>

#include "manager/pages/kit/PageWidget.h"

namespace nimbral {

void RodaPagina::Instala() {
  if (!qApp || qApp->findChild<RodaPagina*>(QString(), Qt::FindDirectChildrenOnly)) return;
  qApp->installEventFilter(new RodaPagina(qApp));
}

namespace {

// The combo, spin or list box of a page the wheel is over (the widget itself or the one it is
// part of).
QWidget* ControleDeValor(QWidget* alvo) {
  QWidget* controle = nullptr;
  for (QWidget* w = alvo; w; w = w->parentWidget()) {
    if (qobject_cast<PageWidget*>(w)) return controle;
    if (!controle && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                      qobject_cast<QListView*>(w))) {
      controle = w;
    }
  }
  return nullptr;
}

// The scroll area that hosts the page around a widget.
QAbstractScrollArea* RolagemDaPagina(QWidget* controle) {
  bool naPagina = false;
  for (QWidget* w = controle->parentWidget(); w; w = w->parentWidget()) {
    if (qobject_cast<PageWidget*>(w)) naPagina = true;
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (naPagina && area) return area;
  }
  return nullptr;
}

}  // namespace

bool RodaPagina::eventFilter(QObject* objeto, QEvent* evento) {
  if (!objeto->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(objeto);
  if (evento->type() == QEvent::Polish) {
    // The application gives a control with the wheel focus policy the focus before any filter
    // sees the wheel: such a control takes the focus by click or Tab only.
    if (widget->focusPolicy() == Qt::WheelFocus && ControleDeValor(widget) == widget) {
      widget->setFocusPolicy(Qt::StrongFocus);
    }
    return false;
  }
  if (evento->type() != QEvent::Wheel) return false;
  QWidget* controle = ControleDeValor(widget);
  if (!controle || controle->hasFocus() || controle->isAncestorOf(QApplication::focusWidget())) {
    return false;
  }
  // Over a page that does not scroll the wheel does nothing.
  if (QAbstractScrollArea* area = RolagemDaPagina(controle)) {
    QCoreApplication::sendEvent(area->verticalScrollBar(), evento);
  }
  return true;
}

}  // namespace nimbral
