/*
 * Turns the search's display calls into Qt widget changes: text and numbers are converted, Rotulo
 * picks the label, and the result is set on the widget. A null widget or splash is skipped, so a
 * window lacking some of them can still run the search. Only the pointers are kept here, and they
 * must stay valid for as long as this object is used.
 */
#include "manager/main/BuscaImpressoraTela.h"

#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QString>
#include <algorithm>
#include <climits>

#include "manager/main/Splash.h"

namespace nimbral {

namespace {

QString Texto(const std::string& texto) {
  return QString::fromStdString(texto);
}

int Limitado(int64_t valor) {
  // A plain cast could not hold a large value: 3000000000 is clamped to 2147483647 instead of
  // turning negative.
  return static_cast<int>(std::clamp<int64_t>(valor, INT_MIN, INT_MAX));
}

}  // namespace

QLabel* BuscaImpressoraTela::Rotulo(RotuloStatus rotulo) const {
  switch (rotulo) {
    case RotuloStatus::ConexaoImpressora:
      return widgets_.ConexaoImpressora;
    case RotuloStatus::SensorPapel:
      return widgets_.SensorPapel;
    case RotuloStatus::StatusCupom:
      return widgets_.StatusCupom;
    case RotuloStatus::StatusRedZ:
      return widgets_.StatusRedZ;
    case RotuloStatus::StatusIntervencao:
      return widgets_.StatusIntervencao;
  }
  // Reached only by a value outside the enumerators; the callers test for null.
  return nullptr;
}

void BuscaImpressoraTela::MostraStatusImpressora(const std::string& texto) {
  if (widgets_.PainelStatus) widgets_.PainelStatus->setText(Texto(texto));
}

void BuscaImpressoraTela::HabilitaRotulo(RotuloStatus rotulo, bool habilitado) {
  if (QLabel* label = Rotulo(rotulo)) label->setEnabled(habilitado);
}

void BuscaImpressoraTela::PintaRotulo(RotuloStatus rotulo, CorRotulo cor) {
  QLabel* label = Rotulo(rotulo);
  if (!label) return;
  // The colour of an enabled label only: a disabled one keeps the style's greyed text, so a state
  // that is off never reads like one that is on.
  QPalette paleta = label->palette();
  const QColor texto = cor == CorRotulo::Vermelho ? QColor(Qt::red) : QColor(Qt::black);
  // Both groups are set so that the colour stays when the window loses the focus.
  paleta.setColor(QPalette::Active, QPalette::WindowText, texto);
  paleta.setColor(QPalette::Inactive, QPalette::WindowText, texto);
  label->setPalette(paleta);
}

void BuscaImpressoraTela::EscreveRotulo(RotuloStatus rotulo, const std::string& texto) {
  if (QLabel* label = Rotulo(rotulo)) label->setText(Texto(texto));
}

void BuscaImpressoraTela::MostraMFD(int64_t maximo, int64_t posicao, const std::string& texto) {
  if (widgets_.StatusMFD) {
    // The maximum goes first because QProgressBar ignores a value outside its range: with an old
    // maximum of 100, a position of 150 out of 200 would be dropped.
    widgets_.StatusMFD->setMaximum(Limitado(maximo));
    widgets_.StatusMFD->setValue(Limitado(posicao));
  }
  if (widgets_.strStatusMFD) widgets_.strStatusMFD->setText(Texto(texto));
}

bool BuscaImpressoraTela::SplashVisivel() const {
  return splash_ && splash_->isVisible();
}

void BuscaImpressoraTela::TextoSplash(const std::string& texto) {
  if (splash_) splash_->Label2->setText(Texto(texto));
}

void BuscaImpressoraTela::MostraProgresso(int minimo, int maximo) {
  if (!splash_) return;
  splash_->ProgressBar1->setRange(minimo, maximo);
  splash_->ProgressBar1->setValue(minimo);
  splash_->ProgressBar1->show();
}

void BuscaImpressoraTela::AvancaProgresso() {
  if (!splash_) return;
  QProgressBar* barra = splash_->ProgressBar1;
  // Stops at the maximum: in a range of 0 to 5 a sixth step leaves the bar at 5.
  barra->setValue(std::min(barra->value() + 1, barra->maximum()));
}

void BuscaImpressoraTela::TerminaProgresso() {
  if (!splash_) return;
  splash_->ProgressBar1->setValue(splash_->ProgressBar1->maximum());
  // Paints at once, without waiting for the event loop.
  splash_->repaint();
}

}  // namespace nimbral
