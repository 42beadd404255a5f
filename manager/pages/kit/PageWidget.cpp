#include "manager/pages/kit/PageWidget.h"

#include <QShowEvent>

namespace nimbral {

PageWidget::PageWidget(const char* classe, const QString& legenda, int ajuda, QWidget* parent)
    : QWidget(parent), ContextoAjuda(ajuda) {
  setObjectName(QString::fromLatin1(classe));
  setWindowTitle(legenda);
}

void PageWidget::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (!evento->spontaneous()) AoMostrar();
}

}  // namespace nimbral
