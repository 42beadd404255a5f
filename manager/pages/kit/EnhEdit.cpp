/*
 * Limits what can be typed into a numeric field and leaves the judgement of the number to the code
 * that reads it. The setters store their limit and have UpdateValidator derive length and pattern
 * anew.
 */
#include "manager/pages/kit/EnhEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace nimbral {

EnhEdit::EnhEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  UpdateValidator();
}

void EnhEdit::setDecimals(int decimals) {
  decimals_ = decimals < 0 ? 0 : decimals;
  UpdateValidator();
}

void EnhEdit::setMaxDigits(int digits) {
  maxDigits_ = digits < 1 ? 1 : digits;
  UpdateValidator();
}

void EnhEdit::setMaxLength(int length) {
  maxLength_ = length;
  UpdateValidator();
}

void EnhEdit::UpdateValidator() {
  QLineEdit::setMaxLength(decimals_ > 0 ? 32767 : maxLength_);
  const QString pattern =
      decimals_ > 0 ? QStringLiteral("-?[0-9.,]*") : QStringLiteral("-?\\d{0,%1}").arg(maxDigits_);
  // setValidator does not free the validator it replaces; without the delete the old ones would
  // pile up until the field dies.
  const QValidator* previous = validator();
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  delete previous;
}

}  // namespace nimbral
