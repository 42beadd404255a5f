#include "manager/pages/kit/EmAndamento.h"

#include <QPalette>
#include <QSizePolicy>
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
  // The page is disabled while it runs: the label keeps its colour, and its place while hidden,
  // so the buttons below it never move.
  QPalette cores = palette();
  cores.setColor(QPalette::Disabled, QPalette::WindowText,
                 cores.color(QPalette::Active, QPalette::WindowText));
  setPalette(cores);
  QSizePolicy politica = sizePolicy();
  politica.setRetainSizeWhenHidden(true);
  setSizePolicy(politica);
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
