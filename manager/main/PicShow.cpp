/*
 * Computes the gradient from the current rectangle at each paint, so it still spans the widget
 * after a resize.
 */
#include "manager/main/PicShow.h"

#include <QLinearGradient>
#include <QPainter>

namespace nimbral {

PicShow::PicShow(QWidget* parent) : QWidget(parent) {}

void PicShow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(rect().topLeft(), rect().topRight());
  gradient.setColorAt(0, left_);
  gradient.setColorAt(1, right_);
  painter.fillRect(rect(), gradient);
}

}  // namespace nimbral
