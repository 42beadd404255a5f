// Input as a window system delivers it: a wheel turn handed to the platform layer arrives as a
// spontaneous event, so the application's own focus rules (a control with the wheel focus policy
// takes the focus before any filter sees the wheel) run as they do under the user's hand. An event
// sent straight to a widget skips them. The mouse and key events of QTest take that path already.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <QWindow>

// The platform layer's entry for a wheel event (exported by Qt's GUI library, declared in its
// platform headers, which are not installed here).
class QWindowSystemInterface {
 public:
  static bool handleWheelEvent(QWindow* window, const QPointF& local, const QPointF& global,
                               QPoint pixelDelta, QPoint angleDelta, Qt::KeyboardModifiers mods,
                               Qt::ScrollPhase phase, Qt::MouseEventSource source);
};

namespace manager_testing {

// Turns the wheel over the centre of a shown widget, one notch per step (negative: towards the
// user, which scrolls down), and lets the event loop deliver it.
inline void Roda(QWidget* alvo, int passos = -1) {
  QWidget* janela = alvo->window();
  QWindow* nativa = janela->windowHandle();
  const QPoint centro = alvo->mapTo(janela, alvo->rect().center());
  QWindowSystemInterface::handleWheelEvent(
      nativa, QPointF(centro), QPointF(janela->mapToGlobal(centro)), QPoint(),
      QPoint(0, 120 * passos), Qt::NoModifier, Qt::NoScrollPhase, Qt::MouseEventNotSynthesized);
  QApplication::processEvents();
}

}  // namespace manager_testing
