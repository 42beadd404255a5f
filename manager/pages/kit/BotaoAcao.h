// The action button of the pages: one click, one action. The second press of a double click is no
// new click, and from a click until its action has written its closing line and the events queued
// meanwhile are flushed, the button takes no press. Each click also forgets a field
// refusal left by an earlier action (PageLogic::DescartaRecusa).
#pragma once

#include <QEvent>
#include <QPushButton>

class QMouseEvent;

namespace nimbral {

// A key, click, wheel or shortcut of the user: what is dropped while an action holds its button
// (and the window while an operation runs).
bool EntradaDoUsuario(QEvent::Type tipo);

class BotaoAcao : public QPushButton {
  Q_OBJECT

 public:
  explicit BotaoAcao(const QString& texto, QWidget* parent = nullptr);

  // The page's OK button: the one Enter presses.
  static bool EhOK(const QString& texto);

 protected:
  bool event(QEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;

 private:
  void AoClicar();

  int profundidade_ = 0;
  bool clicado_ = false;
  bool ocupado_ = false;
};

}  // namespace nimbral
