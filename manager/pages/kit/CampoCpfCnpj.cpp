#include "manager/pages/kit/CampoCpfCnpj.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "manager/calls/Auxiliar.h"
#include "manager/window/Janela.h"

namespace nimbral {

std::string SemMascara(const std::string& texto) {
  std::string resultado;
  for (char c : texto) {
    if (c != '.' && c != '/' && c != '-') resultado += c;
  }
  return resultado;
}

std::optional<std::string> FormataCpfCnpj(const std::string& d) {
  if (d.empty()) return d;
  if (d.size() == 11 && CPFValido(d)) {
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
  }
  if (d.size() == 14 && CNPJValido(d)) {
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) +
           "-" + d.substr(12);
  }
  return std::nullopt;
}

CampoCpfCnpj::CampoCpfCnpj(QWidget* parent) : QLineEdit(parent) {}

bool CampoCpfCnpj::Valida() {
  std::optional<std::string> formatado = FormataCpfCnpj(text().toStdString());
  if (formatado) {
    setText(QString::fromStdString(*formatado));
    return true;
  }
  mostrando_ = true;
  frmQuadrel().Informa(kCpfCnpjInvalido);
  mostrando_ = false;
  // After the box has closed and the focus has settled: back to the field, once.
  QPointer<CampoCpfCnpj> campo(this);
  QTimer::singleShot(0, this, [campo] {
    if (campo) campo->setFocus(Qt::OtherFocusReason);
  });
  return false;
}

// Only digits and backspace get through; navigation and editing shortcuts keep working.
void CampoCpfCnpj::keyPressEvent(QKeyEvent* evento) {
  const QString texto = evento->text();
  const bool caractere = !texto.isEmpty() && texto.at(0).isPrint();
  if (caractere && !(texto.size() == 1 && texto.at(0) >= '0' && texto.at(0) <= '9')) {
    evento->ignore();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

void CampoCpfCnpj::focusInEvent(QFocusEvent* evento) {
  QLineEdit::focusInEvent(evento);
  if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason) {
    return;
  }
  setText(QString::fromStdString(SemMascara(text().toStdString())));
}

// Leaving for another control of the window; the box that Valida shows, another window or a
// pop-up menu taking the focus is no leave.
void CampoCpfCnpj::focusOutEvent(QFocusEvent* evento) {
  QLineEdit::focusOutEvent(evento);
  if (mostrando_ || evento->reason() == Qt::ActiveWindowFocusReason ||
      evento->reason() == Qt::PopupFocusReason) {
    return;
  }
  Valida();
}

}  // namespace nimbral
