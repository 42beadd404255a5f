/*
 * Edits a date as masked text and makes a QDate of it only when asked. What is typed stays as it
 * is until date() puts it through DataValida; a pick in the calendar goes the other way, written
 * as text by setDate in the field's own year form.
 */
#include "manager/pages/kit/CampoData.h"

#include <QCalendarWidget>
#include <QKeyEvent>

#include "manager/pages/kit/Formatos.h"

namespace nimbral {

CampoData::CampoData(QWidget* parent, bool anoCompleto)
    : QLineEdit(parent), anoCompleto_(anoCompleto) {
  setInputMask(anoCompleto ? QStringLiteral("99/99/9999;_") : QStringLiteral("99/99/99;_"));
  setToolTip(QStringLiteral("F4: calendário"));
}

void CampoData::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F4 ||
      (evento->key() == Qt::Key_Down && evento->modifiers() & Qt::AltModifier)) {
    AbreCalendario();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

QDate CampoData::date() const {
  const std::string texto = text().toStdString();
  if (!DataValida(texto)) return {};
  // Qt reads a two-digit year as 19yy: "05/03/24" comes out as 1924, and the 100 years bring it to
  // 2024, the century DataValida assumes.
  return QDate::fromString(text(),
                           anoCompleto_ ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"))
      .addYears(anoCompleto_ ? 0 : 100);
}

void CampoData::setDate(const QDate& data) {
  setText(data.toString(anoCompleto_ ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy")));
}

void CampoData::AbreCalendario() {
  auto* calendario = new QCalendarWidget(this);
  calendario->setWindowFlags(Qt::Popup);
  // The popup deletes itself on closing, so each opening builds a new one and no pointer to it is
  // kept.
  calendario->setAttribute(Qt::WA_DeleteOnClose);
  if (date().isValid()) calendario->setSelectedDate(date());
  connect(calendario, &QCalendarWidget::clicked, this, [this, calendario](const QDate& data) {
    setDate(data);
    calendario->close();
    setFocus(Qt::PopupFocusReason);
  });
  calendario->move(mapToGlobal(rect().bottomLeft()));
  calendario->show();
}

}  // namespace nimbral
