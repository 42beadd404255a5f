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
  connect(lstLinhasCadastradas_, &QListWidget::itemDoubleClicked, this,
          &TfrmEncerrarDoc::btAddStringClick);
  connect(f.Botao("btCadastrar", QStringLiteral("Cadastrar Linha")), &QPushButton::clicked, this,
          &TfrmEncerrarDoc::btCadastrarClick);
  connect(f.Botao("btSalvar", QStringLiteral("Salvar Linhas Cadastradas")), &QPushButton::clicked,
          this, &TfrmEncerrarDoc::btSalvarClick);
  btnConectar_ = f.Botao("btnConectar", QStringLiteral("&OK"));
  connect(btnConectar_, &QPushButton::clicked, this, &TfrmEncerrarDoc::btnConectarClick);
}

void TfrmEncerrarDoc::Abre() {
  btnConectar_->setFocus();
  lstLinhasCadastradas_->Carrega();
}

void TfrmEncerrarDoc::btAddStringClick() {
  QString linha;
  if (!lstLinhasCadastradas_->Selecionada(linha)) return;
  if (logica_.Confirma("Deseja realmente adicionar a linha?")) {
    mmTextoPromocional_->appendPlainText(linha);
  }
}

void TfrmEncerrarDoc::btCadastrarClick() {
  if (logica_.Confirma("Deseja realmente cadastrar as linhas?")) {
    lstLinhasCadastradas_->Cadastra(mmTextoPromocional_->toPlainText().split('\n'));
  }
}

void TfrmEncerrarDoc::btSalvarClick() {
  if (logica_.Confirma("Deseja realmente salvar as linhas?")) lstLinhasCadastradas_->Salva();
}

void TfrmEncerrarDoc::btnConectarClick() {
  logica_.Encerra(Cp1252(mmTextoPromocional_->toPlainText().replace('\n', QStringLiteral("\r\n"))));
}

}  // namespace nimbral
