#include "manager/pages/programacao/CampoCNPJ.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "manager/pages/programacao/Identidade.h"

namespace nimbral {

CampoCNPJ::CampoCNPJ(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(18);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& texto) {
    const QString pontuado = QString::fromStdString(PontuaCNPJ(texto.toStdString()));
    if (pontuado == texto) return;
    QSignalBlocker bloqueio(this);
    setText(pontuado);
    end(false);
  });
}

void CampoCNPJ::Recusa() {
  // Queued: the focus is still moving away when the check runs.
  QMetaObject::invokeMethod(
      this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void CampoCNPJ::keyPressEvent(QKeyEvent* evento) {
  const QString texto = evento->text();
  const bool caractere = !texto.isEmpty() && texto.at(0).isPrint();
  if (caractere && !(texto.size() == 1 && texto.at(0).isDigit())) return;
  QLineEdit::keyPressEvent(evento);
}

void CampoCNPJ::focusOutEvent(QFocusEvent* evento) {
  QLineEdit::focusOutEvent(evento);
  // A box or another window taking the focus is no leaving of the field.
  const Qt::FocusReason razao = evento->reason();
  if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) emit saiu();
}

}  // namespace nimbral
