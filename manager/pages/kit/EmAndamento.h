// The "Em Andamento" label of a page whose operation takes a while: hidden until Inicia, then its
// dots cycle every 500 ms ("Em Andamento", "Em Andamento.", "Em Andamento..", "Em Andamento...")
// until Para hides it again.
#pragma once

#include <QLabel>

class QTimer;

namespace nimbral {

class EmAndamento : public QLabel {
  Q_OBJECT

 public:
  // Object names: "lblEmAndamento" for the label, "timerEmAndamento" for its timer.
  explicit EmAndamento(QWidget* pai);

  void Inicia();
  void Para();
  // One tick of the timer: the next text, repainted at once (the page may be inside a blocking
  // call that lets only paint events through).
  void Avanca();

 private:
  QTimer* timer_;
  int pontos_ = 0;
};

}  // namespace nimbral
