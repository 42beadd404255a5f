/*
 * Ties the opening of the page and its button to the same Captura call, which the derived page
 * supplies.
 */
#include "manager/pages/kit/PaginaCaptura.h"

#include <QPushButton>

#include "manager/pages/kit/Formulario.h"

namespace nimbral {

void PaginaCaptura::Abre() {
  // Null until BotaoCaptura has been called; the capture runs regardless.
  if (botao_) botao_->setFocus();
  Captura();
}

QPushButton* PaginaCaptura::BotaoCaptura(Formulario& f, const char* nome, const QString& texto) {
  botao_ = f.Botao(nome, texto);
  connect(botao_, &QPushButton::clicked, this, [this] { Captura(); });
  return botao_;
}

}  // namespace nimbral
