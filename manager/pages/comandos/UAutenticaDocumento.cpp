/*
 * Page that takes a number of line feeds and a text and hands both to the library as cp1252. The
 * chosen number sets how much may still be typed, through cbNumSaltoLinhasChange and
 * CampoLimitado; the button passes the texts to AutenticaDocumento, which makes the library call
 * inside Executa.
 */
#include "manager/pages/comandos/UAutenticaDocumento.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool AutenticaDocumento::Autentica(const Texto1252& linhas, const Texto1252& texto) {
  return Executa("-> Autenticando Documento", [&] { return ECF_AutenticacaoMFD(linhas, texto); });
}

void CampoLimitado::keyPressEvent(QKeyEvent* evento) {
  const bool colar = evento->matches(QKeySequence::Paste);
  const QString inserido = colar ? QGuiApplication::clipboard()->text() : evento->text();
  // Backspace, arrows and control keys carry no printable text and go straight to QLineEdit.
  const bool insere = colar || (!inserido.isEmpty() && inserido.at(0).isPrint());
  if (insere && limite_ >= 0) {
    // The selection is replaced, so it does not count: 38 characters, 3 selected and 6 pasted give
    // 41, refused at a limit of 40.
    const qsizetype depois = text().size() - selectedText().size() + inserido.size();
    // The second test lets an overlong text be edited as long as it does not grow.
    if (depois > limite_ && depois > text().size()) {
      evento->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(evento);
}

TfrmAutenticaDocumento::TfrmAutenticaDocumento()
    : PageWidget("TfrmAutenticaDocumento", QStringLiteral("Autenticar Documento"), 74) {
  Formulario f(this);
  QStringList saltos;
  // Entries start at 00, so an entry's index equals its line feeds.
  for (int n = 0; n <= kLarguraAutenticacao; ++n)
    saltos << QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
  cbNumSaltoLinhas_ = f.Lista("cbNumSaltoLinhas", QStringLiteral("Salto de Linha:"), saltos);
  cbNumSaltoLinhas_->setCurrentIndex(-1);
  connect(cbNumSaltoLinhas_, &QComboBox::currentIndexChanged, this,
          &TfrmAutenticaDocumento::cbNumSaltoLinhasChange);
  edtTextoAutenticacao_ = new CampoLimitado(this);
  edtTextoAutenticacao_->setObjectName(QStringLiteral("edtTextoAutenticacao"));
  f.Linha(QStringLiteral("Texto Autenticação:"), edtTextoAutenticacao_);
  connect(f.Botao("btnAutenticar", QStringLiteral("Autenticar")), &QPushButton::clicked, this,
          &TfrmAutenticaDocumento::btnAutenticarClick);
}

void TfrmAutenticaDocumento::Abre() {
  cbNumSaltoLinhas_->setFocus();
}

void TfrmAutenticaDocumento::cbNumSaltoLinhasChange() {
  const int saltos = cbNumSaltoLinhas_->currentIndex();
  // Ten line feeds leave 40 characters.
  edtTextoAutenticacao_->DefineLimite(saltos < 0 ? -1 : kLarguraAutenticacao - saltos);
}

void TfrmAutenticaDocumento::btnAutenticarClick() {
  logica_.Autentica(Cp1252(cbNumSaltoLinhas_), Cp1252(edtTextoAutenticacao_));
}

}  // namespace nimbral
