#include "manager/pages/kit/EmAndamento.h"

#include <QTimer>

namespace nimbral {

namespace {

const QString kTexto = QStringLiteral("Em Andamento");

}  // namespace

EmAndamento::EmAndamento(QWidget* pai) : QLabel(kTexto, pai), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("lblEmAndamento"));
  QFont negrito = font();
  negrito.setBold(true);
  setFont(negrito);
  hide();
  timer_->setObjectName(QStringLiteral("timerEmAndamento"));
  timer_->setInterval(500);
  connect(timer_, &QTimer::timeout, this, &EmAndamento::Avanca);
}

void EmAndamento::Inicia() {
  pontos_ = 0;
  setText(kTexto);
  show();
  timer_->start();
}

void EmAndamento::Para() {
  timer_->stop();
  hide();
}

void EmAndamento::Avanca() {
  pontos_ = (pontos_ + 1) % 4;
  setText(kTexto + QString(pontos_, QLatin1Char('.')));
  repaint();
}

}  // namespace nimbral
