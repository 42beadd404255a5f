// The picture panel at the top of the main window: shows its picture scaled to cover the panel
// (centred, cropped), or a horizontal gradient of the two colours while it has none.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace nimbral {

class PicShow : public QWidget {
  Q_OBJECT

 public:
  explicit PicShow(QWidget* parent = nullptr);

  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }
  void setColors(const QColor& left, const QColor& right);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  QColor left_{0x0b, 0x3d, 0x6e};
  QColor right_{0x4f, 0x9a, 0xd8};
};

}  // namespace nimbral
