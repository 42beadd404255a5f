// The splash window (formSplash): shown modally by the main window when it is first shown, it runs
// the start-up printer search from its timer and closes when the search ends. The program shows it
// earlier, before anything of its start-up that takes time; it then stays on screen, its timer
// waiting, until the main window's first show.
#pragma once

#include <QDialog>
#include <functional>

class QEventLoop;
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

  // detectaImpressora: the main window's search, run once per showing; the timer starts with a
  // showing only when there is one.
  explicit TformSplash(std::function<void()> detectaImpressora = {}, QWidget* parent = nullptr);

  void DefineBusca(std::function<void()> detectaImpressora) {
    detectaImpressora_ = std::move(detectaImpressora);
  }
  // Shows the window and returns once it is drawn (or after a second, when the screen never
  // exposes it). Modal from now on; the timer starts only with the next exec().
  void MostraJa();
  // Modal run until the search has ended: on a window shown already, starts the timer first.
  int exec() override;

  QLabel* Label2;              // progress text
  QProgressBar* ProgressBar1;  // hidden until the port list is walked
  QTimer* Timer1;              // 100 ms, enabled when the window shows

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // First tick: stops the timer, waits one second (clock seam), runs the search, closes.
  void Timer1Timer();

  std::function<void()> detectaImpressora_;
  QEventLoop* esperaPintura_ = nullptr;
};

}  // namespace nimbral
