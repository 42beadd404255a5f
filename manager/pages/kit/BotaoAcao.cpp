#include "manager/pages/kit/BotaoAcao.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "manager/pages/kit/PageLogic.h"

namespace nimbral {

BotaoAcao::BotaoAcao(const QString& texto, QWidget* parent) : QPushButton(texto, parent) {
  // Connected before any page's handler, so it runs first.
  connect(this, &QPushButton::clicked, this, &BotaoAcao::AoClicar);
}

bool BotaoAcao::EhOK(const QString& texto) {
  return QString(texto)
             .remove(QLatin1Char('&'))
             .compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

void BotaoAcao::AoClicar() {
  PageLogic::DescartaRecusa();
  if (profundidade_ > 0) clicado_ = true;
}

bool EntradaDoUsuario(QEvent::Type tipo) {
  switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// The click's handlers run inside the event that clicked (a mouse or key release, the timer of an
// animated click); once they have returned, the events queued meanwhile run while the button
// still drops the user's presses.
bool BotaoAcao::event(QEvent* evento) {
  if (ocupado_ && EntradaDoUsuario(evento->type())) {
    evento->accept();
    return true;
  }
  ++profundidade_;
  const bool tratado = QPushButton::event(evento);
  --profundidade_;
  if (profundidade_ == 0 && clicado_) {
    clicado_ = false;
    ocupado_ = true;
    QCoreApplication::processEvents();
    ocupado_ = false;
  }
  return tratado;
}

// Qt takes a double click's second press as a press: the release after it would click again.
void BotaoAcao::mouseDoubleClickEvent(QMouseEvent* evento) {
  evento->accept();
}

}  // namespace nimbral
