/*
 * Ends the coupon with a promotional text typed in a memo or put together from saved lines.
 * LinhasCadastradas is wired to the memo and to its two buttons once, in the constructor, and
 * loads its lines each time the page opens; only the memo's text reaches the library.
 */
#include "manager/pages/cupom/UEncerrarDoc.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/LinhasCadastradas.h"

namespace nimbral {

bool EncerrarDoc::Encerra(const Texto1252& texto) {
  return Executa(
      "-> Finalizando Cupom", [&] { return ECF_TerminaFechamentoCupom(texto); },
      Fechamento::SemEspaco);
}

TfrmEncerrarDoc::TfrmEncerrarDoc()
    : PageWidget("TfrmEncerrarDoc", QStringLiteral("Encerrar Documento")) {
  Formulario f(this);
  mmTextoPromocional_ =
      f.Memo("mmTextoPromocional", QStringLiteral("Texto Promocional:"), kMaximoTexto);
  lstLinhasCadastradas_ = new LinhasCadastradas("EncerraDocumento.txt", this);
  f.Linha(QStringLiteral("Linhas Cadastradas:"), lstLinhasCadastradas_);
  QPushButton* cadastrar = f.Botao("btCadastrar", QStringLiteral("Cadastrar Linha"));
  QPushButton* salvar = f.Botao("btSalvar", QStringLiteral("Salvar Linhas Cadastradas"));
  // Both buttons must exist before this call, which is why they are created ahead of the OK
  // button.
  lstLinhasCadastradas_->LigaMemo(mmTextoPromocional_, cadastrar, salvar);
  btnConectar_ = f.Botao("btnConectar", QStringLiteral("&OK"));
  connect(btnConectar_, &QPushButton::clicked, this, &TfrmEncerrarDoc::btnConectarClick);
}

void TfrmEncerrarDoc::Abre() {
  btnConectar_->setFocus();
  lstLinhasCadastradas_->Carrega();
}

void TfrmEncerrarDoc::btnConectarClick() {
  // toPlainText separates lines with a bare LF, so each one is widened to CR LF: "A\nB" goes out
  // as "A\r\nB". The replacement works on the returned copy and leaves the memo untouched.
  logica_.Encerra(Cp1252(mmTextoPromocional_->toPlainText().replace('\n', QStringLiteral("\r\n"))));
}

}  // namespace nimbral
