/*
 * Keeps a list of text lines that is edited on screen and reaches its file only through Salva. The
 * constructor reads nothing, so the list stays empty until Carrega or Cadastra fills it. LigaMemo
 * joins the list to a memo and two buttons, asking before it acts: a double click copies a line
 * out to the memo, and cadastrar copies the memo's lines in.
 */
#include "manager/pages/kit/LinhasCadastradas.h"

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>

#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/window/Janela.h"

namespace nimbral {

namespace {
const char* const kSemSelecao = "Primeiro Selecione uma Linha";
}

LinhasCadastradas::LinhasCadastradas(std::string arquivo, QWidget* parent)
    : QListWidget(parent), arquivo_(std::move(arquivo)) {
  setObjectName(QStringLiteral("lstLinhasCadastradas"));
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* excluir = new QAction(QStringLiteral("Excluir"), this);
  excluir->setObjectName(QStringLiteral("Excluir"));
  // triggered carries a bool; the lambda drops it so that the default caption applies.
  connect(excluir, &QAction::triggered, this, [this] { ExcluiSelecionada(); });
  addAction(excluir);
}

std::vector<std::string> LinhasCadastradas::Linhas() const {
  std::vector<std::string> linhas;
  for (int i = 0; i < count(); ++i) linhas.push_back(item(i)->text().toStdString());
  return linhas;
}

void LinhasCadastradas::Carrega() {
  clear();
  if (auto linhas = LeLinhas(arquivo_)) {
    for (const std::string& linha : *linhas) addItem(QString::fromStdString(linha));
  }
}

void LinhasCadastradas::Cadastra(const QStringList& linhas) {
  QStringList novas = linhas;
  // Only one trailing empty line goes: "a\n\n" splits into "a", "", "" and adds "a" and "", while
  // an empty memo adds nothing.
  if (!novas.isEmpty() && novas.last().isEmpty()) novas.removeLast();
  addItems(novas);
}

bool LinhasCadastradas::Salva() {
  if (GravaLinhas(arquivo_, Linhas())) return true;
  frmQuadrel().MostraErro("Não foi possível gravar o arquivo \"" + arquivo_ + "\".", "Nimbral");
  return false;
}

bool LinhasCadastradas::Selecionada(QString& linha) const {
  // A row can be current without being selected, so both are checked; on false linha is left
  // untouched.
  if (currentRow() < 0 || !currentItem()->isSelected()) {
    frmQuadrel().Informa(kSemSelecao);
    return false;
  }
  linha = currentItem()->text();
  return true;
}

void LinhasCadastradas::ExcluiSelecionada(const std::string& titulo) {
  QString linha;
  if (!Selecionada(linha)) return;
  // takeItem hands the item over to the caller, so it must be deleted here.
  if (frmQuadrel().Pergunta("Deseja realmente excluir a linha?", titulo))
    delete takeItem(currentRow());
}

void LinhasCadastradas::LigaMemo(QPlainTextEdit* memo, QAbstractButton* cadastrar,
                                 QAbstractButton* salvar) {
  connect(this, &QListWidget::itemDoubleClicked, memo, [this, memo] {
    QString linha;
    if (Selecionada(linha) &&
        frmQuadrel().Pergunta("Deseja realmente adicionar a linha?", "Nimbral")) {
      memo->appendPlainText(linha);
    }
  });
  connect(cadastrar, &QAbstractButton::clicked, this, [this, memo] {
    if (frmQuadrel().Pergunta("Deseja realmente cadastrar as linhas?", "Nimbral")) {
      Cadastra(memo->toPlainText().split('\n'));
    }
  });
  connect(salvar, &QAbstractButton::clicked, this, [this] {
    if (frmQuadrel().Pergunta("Deseja realmente salvar as linhas?", "Nimbral")) Salva();
  });
}

}  // namespace nimbral
