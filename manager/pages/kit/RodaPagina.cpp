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

// The combo, spin or list box the wheel is over (the widget itself or the one it is part of).
QWidget* ControleDeValor(QWidget* alvo) {
  for (QWidget* w = alvo; w && !qobject_cast<PageWidget*>(w); w = w->parentWidget()) {
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QListView*>(w)) {
      return w;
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
  if (evento->type() != QEvent::Wheel || !objeto->isWidgetType()) return false;
  QWidget* controle = ControleDeValor(static_cast<QWidget*>(objeto));
  if (!controle || controle->hasFocus() || controle->isAncestorOf(QApplication::focusWidget())) {
    return false;
  }
  QAbstractScrollArea* area = RolagemDaPagina(controle);
  if (!area) return false;
  QCoreApplication::sendEvent(area->verticalScrollBar(), evento);
  return true;
}

}  // namespace nimbral
