/*
 * Prints free text into a linked non-fiscal receipt. Opening the page loads the canned lines,
 * which LigaMemo ties to the memo and to the two line buttons. Printing takes the memo's text,
 * rewrites its line ends and passes it as cp1252 to the logic object, which makes one printer
 * call.
 */
#include "manager/pages/cupom/UTextoLivre.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/LinhasCadastradas.h"

namespace nimbral {

bool TextoLivre::Imprime(const Texto1252& texto) {
  return Executa("-> Imprimindo comprovante não fiscal vinculado",
                 [&] { return ECF_UsaComprovanteNaoFiscalVinculado(texto); });
}

TfrmTextoLivre::TfrmTextoLivre()
    : PageWidget("TfrmTextoLivre", QStringLiteral("Usa Comprovante Não Fiscal"), 64) {
  Formulario f(this);
  mmTextoLivre_ = f.Memo("mmTextoLivre", QStringLiteral("Texto livre:"), kMaximoTexto);
  mmTextoLivre_->setPlainText(QStringLiteral("Linha Livre"));
  lstLinhasCadastradas_ = new LinhasCadastradas("NaoFiscalVinculado.txt", this);
  f.Linha(QStringLiteral("Linhas Cadastradas:"), lstLinhasCadastradas_);
  btnImprimir_ = f.Botao("btnImprimir", QStringLiteral("Imprimir"));
  connect(btnImprimir_, &QPushButton::clicked, this, &TfrmTextoLivre::btnImprimirClick);
  QPushButton* cadastrar = f.Botao("btCadastrar", QStringLiteral("Cadastrar Linha"));
  QPushButton* salvar = f.Botao("btSalvar", QStringLiteral("Salvar Linhas Cadastradas"));
  lstLinhasCadastradas_->LigaMemo(mmTextoLivre_, cadastrar, salvar);
}

void TfrmTextoLivre::Abre() {
  lstLinhasCadastradas_->Carrega();
  btnImprimir_->setFocus();
}

void TfrmTextoLivre::btnImprimirClick() {
  // toPlainText() separates lines with a lone LF, so two lines "a" and "b" grow here from three
  // characters to four.
  logica_.Imprime(Cp1252(mmTextoLivre_->toPlainText().replace('\n', QStringLiteral("\r\n"))));
}

}  // namespace nimbral
