// The picture panel at the top of the main window: a horizontal gradient of two colours.
#pragma once

#include <QColor>
#include <QWidget>

namespace nimbral {

class PicShow : public QWidget {
  Q_OBJECT

 public:
  explicit PicShow(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor left_{0x0b, 0x3d, 0x6e};
  QColor right_{0x4f, 0x9a, 0xd8};
};

}  // namespace nimbral
