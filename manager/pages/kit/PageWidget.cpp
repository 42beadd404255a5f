/*
 * Holds what pages have in common. Constructing one records its caption and help context and makes
 * sure the application-wide wheel and selection filters exist. The two searches walk the live
 * child widgets on each call, so they follow controls being hidden, disabled or rechecked.
 */
#include "manager/pages/kit/PageWidget.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "manager/pages/kit/RodaPagina.h"
#include "manager/pages/kit/SelecaoAoEntrar.h"

namespace nimbral {

PageWidget::PageWidget(const char* classe, const QString& legenda, int ajuda, QWidget* parent)
    : QWidget(parent), ContextoAjuda(ajuda) {
  setObjectName(QString::fromLatin1(classe));
  setWindowTitle(legenda);
  RodaPagina::Instala();
  SelecaoAoEntrar::Instala();
}

QPushButton* PageWidget::BotaoPadrao() const {
  for (QPushButton* botao : findChildren<QPushButton*>()) {
    if (botao->isDefault() && botao->isVisibleTo(this) && botao->isEnabled()) return botao;
  }
  return nullptr;
}

QWidget* PageWidget::PrimeiraEntrada() const {
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled()) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QPushButton*>(w)) continue;
    if (auto* campo = qobject_cast<QLineEdit*>(w); campo && campo->isReadOnly()) continue;
    // Of a group of exclusive buttons only the checked one is a candidate; a group with none
    // checked is passed over.
    if (auto* opcao = qobject_cast<QAbstractButton*>(w);
        opcao && opcao->autoExclusive() && !opcao->isChecked()) {
      continue;
    }
    return w;
  }
  return nullptr;
}

void PageWidget::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Spontaneous show events come from the window system, as when a minimised window is restored,
  // and must not run the hook again.
  if (!evento->spontaneous()) AoMostrar();
}

}  // namespace nimbral
