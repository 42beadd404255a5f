/*
 * Builds the splash and offers two ways to run it. MostraJa shows it and waits in a local event
 * loop that the first paint ends, while exec runs it modally until a timer tick has done the
 * search and accepted the dialog. Both showEvent and exec start the timer only when a search is
 * set.
 */
#include "manager/main/Splash.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>

#include "manager/main/PicShow.h"
#include "platform/Clock.h"

namespace nimbral {

TformSplash::TformSplash(std::function<void()> detectaImpressora, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      detectaImpressora_(std::move(detectaImpressora)) {
  setObjectName("formSplash");
  setModal(true);
  setFixedSize(kLargura, kAltura);

  auto* titulo = new QLabel("Inicializando Nimbral...", this);
  titulo->setObjectName("Label1");
  QFont fonte = titulo->font();
  fonte.setBold(true);
  fonte.setPointSize(fonte.pointSize() + 4);
  titulo->setFont(fonte);

  Label2 = new QLabel("Verificando Portas de Comunicação...", this);
  Label2->setObjectName("Label2");
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();

  auto* banner = new PicShow(this);
  banner->setObjectName("FundoTopo");
  banner->setFixedHeight(kAlturaBanner);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(banner);
  auto* corpo = new QVBoxLayout;
  corpo->setContentsMargins(24, 12, 24, 24);
  corpo->addStretch();
  corpo->addWidget(titulo, 0, Qt::AlignHCenter);
  corpo->addWidget(Label2);
  corpo->addWidget(ProgressBar1);
  layout->addLayout(corpo, 1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TformSplash::Timer1Timer);

  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect area = tela->availableGeometry();
    move(area.center() - QPoint(kLargura / 2, kAltura / 2));
  }
}

void TformSplash::MostraJa() {
  show();
  if (windowHandle() && windowHandle()->isExposed()) {
    repaint();
    return;
  }
  // paintEvent reaches this local loop through esperaPintura_, which is cleared before the loop is
  // destroyed.
  QEventLoop espera;
  QTimer::singleShot(std::chrono::seconds(1), &espera, &QEventLoop::quit);
  esperaPintura_ = &espera;
  espera.exec(QEventLoop::ExcludeUserInputEvents);
  esperaPintura_ = nullptr;
}

int TformSplash::exec() {
  // A window already visible gets no new show event from QDialog::exec, so the timer is started
  // here; a hidden one starts it in showEvent.
  if (isVisible() && detectaImpressora_) Timer1->start();
  return QDialog::exec();
}

void TformSplash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (detectaImpressora_) Timer1->start();
}

void TformSplash::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (esperaPintura_) esperaPintura_->quit();
}

void TformSplash::Timer1Timer() {
  // The timer repeats every 100 ms, so it is stopped before the wait and the search, which could
  // otherwise be entered again.
  Timer1->stop();
  platform::CurrentClock().SleepFor(std::chrono::seconds(1));
  if (detectaImpressora_) detectaImpressora_();
  accept();
}

}  // namespace nimbral
