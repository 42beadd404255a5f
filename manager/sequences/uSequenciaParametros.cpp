/*
 * Shows a command's parameters in a two-column grid and writes the edited values back into the
 * command. EdicaoParametros makes the rows, takes the cells back and checks them; TfrmParametros
 * supplies the grid, where row i must stay parameter i. Saving commits the open editor, copies the
 * cells, runs the checks, and closes the dialog when Salvar returns true. The CNPJ check also runs
 * when an edited first row is left, and the red label follows its last result.
 */
#include "manager/sequences/uSequenciaParametros.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "manager/calls/Auxiliar.h"
#include "manager/pages/kit/PageLogic.h"

namespace nimbral {

namespace {

// A password cell: one mark per character on screen, a password field while it is edited.
// The value cell of a password row is masked; the parameter's name beside it stays readable.
class CelulaSenha : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Changes the text just for drawing, so the item keeps the real value and saving reads it
  // unmasked. The delegate is set for a whole row, hence the test for column 1; "abc" there shows
  // three circles.
  void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    if (indice.column() == 1) opcao->text = QString(opcao->text.size(), QChar(0x25CF));
  }

 public:
  QString Mostrado(const QModelIndex& indice) const {
    QStyleOptionViewItem opcao;
    initStyleOption(&opcao, indice);
    return opcao.text;
  }
  QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                        const QModelIndex& indice) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
    if (auto* campo = qobject_cast<QLineEdit*>(editor)) campo->setEchoMode(QLineEdit::Password);
    return editor;
  }
};

}  // namespace

std::vector<EdicaoParametros::Linha> EdicaoParametros::Linhas() const {
  std::vector<Linha> linhas;
  for (const auto& p : comando_.Parametros) {
    Linha linha{p->Nome + " : " + p->TipoMinusculo(),
                p->EhTexto() ? p->ValorTexto : std::to_string(p->ValorInteiro), !p->Entrada,
                p->Entrada && p->EhSenha()};
    // The fixed phrase stands in for a value; Salvar recognises it and skips the integer parse.
    // senha is false for outputs, so the phrase stays readable.
    if (linha.somenteLeitura) linha.valor = kValorSaida;
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

bool EdicaoParametros::Salvar(const std::vector<std::string>& celulas) {
  // Stops at the shorter of the two lists, so a parameter without a cell keeps its value.
  for (std::size_t i = 0; i < comando_.Parametros.size() && i < celulas.size(); ++i) {
    TParametro& p = *comando_.Parametros[i];
    const std::string& celula = celulas[i];
    if (p.EhTexto()) {
      p.ValorTexto = celula;
    } else if (celula != kValorSaida) {
      if (!EhInteiro(celula)) {
        PageLogic::MostraErro("O valor do parâmetro \"" + p.Nome + "\" deve ser um número inteiro");
        return false;
      }
      p.ValorInteiro = static_cast<int32_t>(std::stol(celula));
    }
    // An output's phrase is not empty, so outputs come out as filled, as ParametrosPreenchidos
    // counts them like inputs.
    p.Preenchido = !celula.empty();
  }
  // The checks follow the copy because ValidaCasasDecimais reads the command's parameters, not the
  // cells.
  if (comando_.Nome == "Sarvo_ProgramaProprietario") {
    if (!ChecaCNPJValido(comando_.Parametros.empty() ? "" : celulas.at(0))) return false;
  } else if (comando_.Nome == "Sarvo_VendeItem" && !ValidaCasasDecimais()) {
    PageLogic::Informa(
        "Verifique se o número de casas decimais (2 ou 3) está igual ao \n"
        "número de casas decimais do valor unitário. Ou se está \n"
        "utilizando virgula para separar a parte inteira da decimal.");
    return false;
  }
  PageLogic::Informa("Parâmetros Salvos com sucesso!");
  return true;
}

// Characters other than the three separators are left for CNPJValido to judge: "12.345/6-7"
// becomes "1234567". An empty value is invalid without that call. The result stays in
// cnpjInvalido_ until the next check.
bool EdicaoParametros::ChecaCNPJValido(const std::string& valor) {
  std::string digitos;
  for (char c : valor) {
    if (c != '.' && c != '/' && c != '-') digitos += c;
  }
  cnpjInvalido_ = digitos.empty() || !CNPJValido(digitos);
  if (cnpjInvalido_) {
    PageLogic::Avisa("CNPJ Inválido. Por favor, entre com um CNPJ válido", "Atenção!");
  }
  return !cnpjInvalido_;
}

void EdicaoParametros::SaiuDaLinha(int linha, const std::string& valor) {
  if (linha == 0 && comando_.Nome == "Sarvo_ProgramaProprietario") ChecaCNPJValido(valor);
}

// Finds the two parameters by lower-cased name, in either order, and stops once both have a value.
// With casas 2, "1.234,56" passes: 8 characters, the comma at 5, 8 - 5 - 1 = 2. "10,5" leaves 1
// and fails, and "10.50" fails for want of a comma.
bool EdicaoParametros::ValidaCasasDecimais() const {
  int32_t casas = 0;
  std::string valor;
  for (const auto& p : comando_.Parametros) {
    const std::string nome = Minusculas(p->Nome);
    if (nome == "casasdecimais") casas = p->ValorInteiro;
    if (nome == "valorunitario") valor = p->ValorTexto;
    if (casas != 0 && !valor.empty()) break;
  }
  if (casas != 2 && casas != 3) return false;
  const std::size_t virgula = valor.rfind(',');
  return virgula != std::string::npos &&
         valor.size() - virgula - 1 == static_cast<std::size_t>(casas);
}

// The command is held by reference, so it must outlive the dialog.
TfrmParametros::TfrmParametros(TComando& comando, QWidget* dono) : QDialog(dono), edicao_(comando) {
  setObjectName("TfrmParametros");
  setWindowTitle(QStringLiteral("Parâmetros do Comando"));
  auto* coluna = new QVBoxLayout(this);
  grdParametros_ = new TabelaDigitada(this);
  grdParametros_->setObjectName("grdParametros");
  grdParametros_->setColumnCount(2);
  grdParametros_->setHorizontalHeaderLabels({QStringLiteral("Parametro"), QStringLiteral("Valor")});
  grdParametros_->verticalHeader()->hide();
  grdParametros_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grdParametros_->horizontalHeader()->setStretchLastSection(true);
  const std::vector<EdicaoParametros::Linha> linhas = edicao_.Linhas();
  grdParametros_->setRowCount(static_cast<int>(linhas.size()));
  for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
    auto* chave = new QTableWidgetItem(QString::fromStdString(linhas[i].chave));
    chave->setFlags(chave->flags() & ~Qt::ItemIsEditable);
    auto* valor = new QTableWidgetItem(QString::fromStdString(linhas[i].valor));
    if (linhas[i].somenteLeitura) valor->setFlags(valor->flags() & ~Qt::ItemIsEditable);
    grdParametros_->setItem(i, 0, chave);
    grdParametros_->setItem(i, 1, valor);
    // The view does not take ownership of a row delegate; the grid is passed as parent so that it
    // deletes it.
    if (linhas[i].senha) grdParametros_->setItemDelegateForRow(i, new CelulaSenha(grdParametros_));
  }
  coluna->addWidget(grdParametros_);
  lblCNPJInvalido_ = new QLabel(QStringLiteral("CNPJ Inválido"), this);
  lblCNPJInvalido_->setObjectName("lblCNPJInvalido");
  lblCNPJInvalido_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  lblCNPJInvalido_->hide();
  coluna->addWidget(lblCNPJInvalido_);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btSalvar_ = new QPushButton(QStringLiteral("Salvar"), this);
  btSalvar_->setObjectName("btSalvar");
  btnFinalizar_ = new QPushButton(QStringLiteral("Finalizar"), this);
  btnFinalizar_->setObjectName("btnFinalizar");
  botoes->addWidget(btSalvar_);
  botoes->addWidget(btnFinalizar_);
  coluna->addLayout(botoes);
  connect(btSalvar_, &QPushButton::clicked, this, &TfrmParametros::btSalvarClick);
  // Enter in a value commits it and saves.
  connect(grdParametros_, &TabelaDigitada::enterConfirmado, this, &TfrmParametros::btSalvarClick);
  connect(btnFinalizar_, &QPushButton::clicked, this, &QDialog::reject);
  connect(grdParametros_, &QTableWidget::currentCellChanged, this,
          [this](int, int, int linhaAnterior, int colunaAnterior) {
            if (colunaAnterior == 1) grdParametrosValidate(linhaAnterior);
          });
  grdParametros_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
  // Every row in view; a list longer than the screen scrolls.
  int altura =
      grdParametros_->horizontalHeader()->sizeHint().height() + 2 * grdParametros_->frameWidth();
  for (int i = 0; i < grdParametros_->rowCount(); ++i) altura += grdParametros_->rowHeight(i);
  // Three quarters of the usable screen height: with 1040 pixels the limit is 780, so a grid
  // needing 900 scrolls. Without a screen the full height stands.
  const int tela = screen() ? screen()->availableGeometry().height() * 3 / 4 : altura;
  grdParametros_->setMinimumHeight(std::min(altura, tela));
  if (grdParametros_->rowCount() > 0 && grdParametros_->item(0, 1)) {
    valorLinha1_ = grdParametros_->item(0, 1)->text();
  }
  // Holds the dialog at its layout's preferred size, so it grows when the red label appears and
  // cannot be resized by hand.
  coluna->setSizeConstraint(QLayout::SetFixedSize);
  // Typing in a value cell edits it: no double click needed.
  grdParametros_->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// The dialog opens with its first value the user can type in being edited.
void TfrmParametros::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Spontaneous events come from the window system, as when a minimised window is restored;
  // neither they nor a second show restart the editing.
  if (evento->spontaneous() || editouAoAbrir_) return;
  editouAoAbrir_ = true;
  for (int i = 0; i < grdParametros_->rowCount(); ++i) {
    QTableWidgetItem* valor = grdParametros_->item(i, 1);
    if (!valor || !(valor->flags() & Qt::ItemIsEditable)) continue;
    grdParametros_->setFocus();
    grdParametros_->setCurrentCell(i, 1);
    grdParametros_->editItem(valor);
    return;
  }
}

QString TfrmParametros::TextoMostrado(int linha, int coluna) const {
  const QModelIndex indice = grdParametros_->model()->index(linha, coluna);
  // CelulaSenha has no Q_OBJECT, so qobject_cast could not tell it apart. Mostrado applies the
  // same mask as painting does.
  if (auto* senha = dynamic_cast<CelulaSenha*>(grdParametros_->itemDelegateForIndex(indice))) {
    return senha->Mostrado(indice);
  }
  return indice.data().toString();
}

std::vector<std::string> TfrmParametros::Celulas() const {
  std::vector<std::string> celulas;
  for (int i = 0; i < grdParametros_->rowCount(); ++i) {
    const QTableWidgetItem* item = grdParametros_->item(i, 1);
    // A missing item still adds an empty entry; otherwise later cells would slide to the wrong
    // parameters.
    celulas.push_back(item ? item->text().toStdString() : std::string());
  }
  return celulas;
}

void TfrmParametros::btSalvarClick() {
  // Enter in a cell presses Salvar before the cell is committed.
  if (!grdParametros_->ConfirmaEdicao()) return;
  const bool fecha = edicao_.Salvar(Celulas());
  // Refreshed whether or not the dialog closes, since Salvar may have run the CNPJ check again.
  lblCNPJInvalido_->setVisible(edicao_.CNPJInvalidoVisivel());
  if (fecha) accept();
}

void TfrmParametros::grdParametrosValidate(int linhaAnterior) {
  if (linhaAnterior < 0) return;
  const QTableWidgetItem* item = grdParametros_->item(linhaAnterior, 1);
  if (linhaAnterior == 0) {
    const QString valor = item ? item->text() : QString();
    // Returning here keeps the warning box from coming back when the row is left unchanged; a new
    // value is stored first, then checked once.
    if (valor == valorLinha1_) return;
    valorLinha1_ = valor;
  }
  edicao_.SaiuDaLinha(linhaAnterior, item ? item->text().toStdString() : std::string());
  lblCNPJInvalido_->setVisible(edicao_.CNPJInvalidoVisivel());
}

}  // namespace nimbral
