/*
 * Offers a choice between a partial and a total cut and sends the matching guillotine command when
 * the button is clicked.
 */
#include "manager/pages/ecf/UCortarPapel.h"

#include <QPushButton>
#include <QRadioButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

// Parcial sends 4 and any other value 0. The command goes to Executa as a callable together with
// its text.
bool CortarPapel::Corta(Corte corte) {
  return Executa("-> Acionando Guilhotina",
                 [corte] { return ECF_AcionaGuilhotinaMFD(corte == Parcial ? 4 : 0); });
}

TfrmCortarPapel::TfrmCortarPapel()
    : PageWidget("TfrmCortarPapel", QStringLiteral("Cortar Papel"), 6) {
  Formulario f(this);
  // The option order must follow the Corte enum, because btnCortarClick casts the selected index
  // straight to it.
  rgTipoCorte_ = f.Opcoes("rgTipoCorte", QStringLiteral("Tipo Corte"),
                          {QStringLiteral("Parcial"), QStringLiteral("Total")});
  connect(f.Botao("btnCortar", QStringLiteral("Cortar")), &QPushButton::clicked, this,
          &TfrmCortarPapel::btnCortarClick);
}

// Each opening goes back to the partial cut, so an earlier choice of Total does not carry over.
void TfrmCortarPapel::Abre() {
  rgTipoCorte_->Botao(CortarPapel::Parcial)->setFocus();
  rgTipoCorte_->DefineIndice(CortarPapel::Parcial);
}

void TfrmCortarPapel::btnCortarClick() {
  logica_.Corta(static_cast<CortarPapel::Corte>(rgTipoCorte_->Indice()));
}

}  // namespace nimbral
