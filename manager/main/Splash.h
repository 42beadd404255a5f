// The splash window (formSplash): shown modally by the main window when it is first shown, it runs
// the start-up printer search from its timer and closes when the search ends.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace nimbral {

class TformSplash : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLargura = 506;
  static constexpr int kAltura = 301;
  static constexpr int kAlturaBanner = 51;  // the main window's banner strip

  // detectaImpressora: the main window's search, run once per showing.
  explicit TformSplash(std::function<void()> detectaImpressora, QWidget* parent = nullptr);

  QLabel* Label2;              // progress text
  QProgressBar* ProgressBar1;  // hidden until the port list is walked
  QTimer* Timer1;              // 100 ms, enabled when the window shows

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // First tick: stops the timer, waits one second (clock seam), runs the search, closes.
  void Timer1Timer();

  std::function<void()> detectaImpressora_;
};

}  // namespace nimbral
