#include "manager/main/PicShow.h"

#include <QLinearGradient>
#include <QPainter>

namespace nimbral {

PicShow::PicShow(QWidget* parent) : QWidget(parent) {}

void PicShow::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PicShow::setColors(const QColor& left, const QColor& right) {
  left_ = left;
  right_ = right;
  update();
}

void PicShow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull()) {
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, left_);
    gradient.setColorAt(1, right_);
    painter.fillRect(rect(), gradient);
    return;
  }
  QPixmap scaled =
      picture_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

}  // namespace nimbral
