/*
 * Reads one printer setting as a word and writes it as a number, with a small page over both. The
 * logic class makes the printer calls inside Operacao and Executa; the page just moves texts and
 * an index. Captura puts the result of Le in the display, and a click on "Definir" hands the
 * selected index to Define, which leaves the display as it was.
 */
#include "manager/pages/programacao/UAlterarFormaTot.h"

#include <QLineEdit>
#include <QPushButton>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

// The result is set after both checks have passed, so a failed call or a non-numeric text returns
// it empty. A reading of "0" gives "Arredondamento"; "1" or another non-zero number gives
// "Truncamento".
std::string AlterarFormaTotalizacao::Le() {
  std::string forma;
  Operacao("-> Lendo forma de totalização", [&] {
    Texto1252 lido = Texto1252::Brancos(1);
    if (!Verifica(ECF_VerificaTruncamento(lido))) return false;
    const std::string valor = Lido(lido);
    // std::stol throws on text without a number, so this test has to come first.
    if (!EhInteiro(valor)) return false;
    forma = std::stol(valor) != 0 ? "Truncamento" : "Arredondamento";
    return true;
  });
  return forma;
}

bool AlterarFormaTotalizacao::Define(Forma forma) {
  return Executa("-> Definindo forma de totalização",
                 [forma] { return ECF_ProgramaFormaTotalizacao(forma); });
}

TfrmAlterarFormaTotalizacao::TfrmAlterarFormaTotalizacao()
    : PaginaCaptura("TfrmAlterarFormaTotalizacao", QStringLiteral("Alterar forma de totalização"),
                    24) {
  Formulario f(this);
  edtTotalizacaoAtual_ =
      f.Mostrador("edtTotalizacaoAtual", QStringLiteral("Forma atual de totalização:"));
  edtTotalizacaoAtual_->setEnabled(false);
  f.Nota("lblNota", QStringLiteral("* a forma de totalização só poderá ser definida em\n"
                                   "estado de intervenção técnica"));
  rgOp_ = f.Opcoes("rgOp", QStringLiteral("Forma de totalização"),
                   {QStringLiteral("Arredondamento"), QStringLiteral("Truncamento")});
  rgOp_->DefineIndice(AlterarFormaTotalizacao::Arredondamento);
  BotaoCaptura(f, "btnCapturar", QStringLiteral("Capturar status"));
  connect(f.Botao("btnDefinir", QStringLiteral("Definir")), &QPushButton::clicked, this,
          &TfrmAlterarFormaTotalizacao::btnDefinirClick);
}

void TfrmAlterarFormaTotalizacao::Captura() {
  edtTotalizacaoAtual_->setText(QString::fromStdString(logica_.Le()));
}

void TfrmAlterarFormaTotalizacao::btnDefinirClick() {
  // The cast holds because the options were added in the order of the enum: index 0 is
  // Arredondamento, 1 is Truncamento.
  logica_.Define(static_cast<AlterarFormaTotalizacao::Forma>(rgOp_->Indice()));
}

}  // namespace nimbral
