/*
 * Builds the page on which a command sequence is composed, saved and run, and connects it to
 * logica_. The click methods turn the chosen rows into indices or names, hand them to logica_ and
 * redraw from what it then holds. Row numbers serve directly as indices into the categories, the
 * catalogue and the sequence, so the lists must keep the order of their data. A run is bracketed
 * by HabilitaEdicao(false) and HabilitaEdicao(true), which share estadoAntes_ to bring the
 * dependent buttons back as they were.
 */
#include "manager/sequences/USeqComandos1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "manager/pages/kit/BotaoAcao.h"
#include "manager/sequences/uSequenciaParametros.h"
#include "manager/window/Janela.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

// Returns the control with its own type, so a new control can be named and stored in its member in
// one expression.
template <class T>
T* Nomeado(T* controle, const char* nome) {
  controle->setObjectName(nome);
  return controle;
}

// A list that asks for no more height than its minimum: the page takes the spare height, and its
// preferred height (which the scrolling page follows) stays within a 1280x720 window.
class ListaCurta : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // Reads the minimum at layout time, so it follows the value that Lista sets after construction.
  QSize sizeHint() const override { return {QListWidget::sizeHint().width(), minimumHeight()}; }
};

// The minimum set here is also the preferred height, through ListaCurta: with a font 16 pixels
// high a list asks for 80 pixels and may grow to 144.
QListWidget* Lista(QWidget* dono, const char* nome) {
  auto* lista = Nomeado(new ListaCurta(dono), nome);
  // A few lines each, so the page leaves the user log in view; the lists scroll.
  lista->setMinimumHeight(lista->fontMetrics().height() * 5);
  lista->setMaximumHeight(lista->fontMetrics().height() * 9);
  return lista;
}

QPushButton* Botao(QWidget* dono, const char* nome, const QString& texto) {
  return Nomeado(new BotaoAcao(texto, dono), nome);
}

// The returned layout has no parent yet; the caller must add it to another layout, which then
// takes ownership. The label and the list belong to dono from the start.
QVBoxLayout* Coluna(QWidget* dono, const QString& titulo, QListWidget* lista) {
  auto* coluna = new QVBoxLayout;
  auto* rotulo = new QLabel(titulo, dono);
  rotulo->setBuddy(lista);
  coluna->addWidget(rotulo);
  coluna->addWidget(lista);
  return coluna;
}

}  // namespace

TfrmSeqComandos::TfrmSeqComandos()
    : PageWidget("TfrmSeqComandos", QStringLiteral("Scripts e Desenvolvimento"), 10),
      logica_(platform::HostProgramFolder()) {
  // The logic has a command edited through this callback. Capturing this works because logica_ is
  // a member and is destroyed with the page.
  logica_.EditaParametros = [this](TComando& comando) { Edita(comando); };

  List_TipoComandos_ = Lista(this, "List_TipoComandos");
  List_TipoComandos_->setMaximumHeight(List_TipoComandos_->fontMetrics().height() * 12);
  // Added in order from 0, because List_TipoComandosClick uses the clicked row as the category
  // index.
  for (int c = 0; c < kNumCategorias; ++c) {
    List_TipoComandos_->addItem(QString::fromUtf8(CategoriaComandos(c).texto));
  }
  List_Comandos_ = Lista(this, "List_Comandos");
  ListSequenciaAtual_ = Lista(this, "ListSequenciaAtual");
  List_SequenciasSalvas_ = Lista(this, "List_SequenciasSalvas");

  btAdicionarComando_ = Botao(this, "btAdicionarComando", QStringLiteral("»"));
  btRemoverComando_ = Botao(this, "btRemoverComando", QStringLiteral("«"));
  auto* setas = new QVBoxLayout;
  setas->addStretch();
  setas->addWidget(btAdicionarComando_);
  setas->addWidget(btRemoverComando_);
  setas->addStretch();

  btUp_ = Nomeado(new QToolButton(this), "btUp");
  btUp_->setArrowType(Qt::UpArrow);
  btDown_ = Nomeado(new QToolButton(this), "btDown");
  btDown_->setArrowType(Qt::DownArrow);
  auto* sobeDesce = new QVBoxLayout;
  sobeDesce->addStretch();
  sobeDesce->addWidget(btUp_);
  sobeDesce->addWidget(btDown_);
  sobeDesce->addStretch();

  btLerParametros_ = Botao(this, "btLerParametros", QStringLiteral("Parâmetros"));
  DicaLeParametros_ = Nomeado(new QLabel(this), "DicaLeParametros");
  DicaLeParametros_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16));
  DicaLeParametros_->setToolTip(
      QStringLiteral("Edita parâmetros de um comando previamente selecionado."));
  btLimparSequencia_ = Botao(this, "btLimparSequencia", QStringLiteral("Limpar"));
  btSalvarSequencia_ = Botao(this, "btSalvarSequencia", QStringLiteral("Salvar"));
  auto* acoesSequencia = new QHBoxLayout;
  acoesSequencia->addWidget(btLerParametros_);
  acoesSequencia->addWidget(DicaLeParametros_);
  acoesSequencia->addWidget(btLimparSequencia_);
  acoesSequencia->addWidget(btSalvarSequencia_);
  acoesSequencia->addStretch();

  lblNomeArquivo_ = new QLabel(QStringLiteral("Nome do arquivo:"), this);
  edtNomeArquivo_ = Nomeado(new QLineEdit(this), "edtNomeArquivo");
  lblNomeArquivo_->setBuddy(edtNomeArquivo_);
  btExecSalvar_ = Botao(this, "btExecSalvar", QStringLiteral("OK"));
  auto* nome = new QHBoxLayout;
  nome->addWidget(lblNomeArquivo_);
  nome->addWidget(edtNomeArquivo_, 1);
  nome->addWidget(btExecSalvar_);

  auto* sequencia = Coluna(this, QStringLiteral("Sequência Atual:"), ListSequenciaAtual_);
  auto* listaComSetas = new QHBoxLayout;
  listaComSetas->addLayout(sequencia, 1);
  listaComSetas->addLayout(sobeDesce);

  btAbrirSequencia_ = Botao(this, "btAbrirSequencia", QStringLiteral("Abrir"));
  btExcluirArquivo_ = Botao(this, "btExcluirArquivo", QStringLiteral("Excluir"));
  auto* acoesSalvas = new QHBoxLayout;
  acoesSalvas->addWidget(btAbrirSequencia_);
  acoesSalvas->addWidget(btExcluirArquivo_);
  acoesSalvas->addStretch();

  // Left the catalogue, in the middle the arrows, right the sequence and the saved sequences.
  auto* catalogo = new QVBoxLayout;
  catalogo->addLayout(Coluna(this, QStringLiteral("Tipos de Comandos:"), List_TipoComandos_));
  catalogo->addLayout(Coluna(this, QStringLiteral("Comandos Disponíveis:"), List_Comandos_));
  auto* direita = new QVBoxLayout;
  direita->addLayout(listaComSetas);
  direita->addLayout(acoesSequencia);
  direita->addLayout(nome);
  direita->addLayout(
      Coluna(this, QStringLiteral("Sequências Disponíveis:"), List_SequenciasSalvas_));
  direita->addLayout(acoesSalvas);
  auto* listas = new QHBoxLayout;
  // Equal stretch factors share the spare width between the two sides; the arrows, with none, keep
  // their natural width.
  listas->addLayout(catalogo, 1);
  listas->addLayout(setas);
  listas->addLayout(direita, 1);

  chkExecPassos_ =
      Nomeado(new QCheckBox(QStringLiteral("Execução Passo à Passo"), this), "chkExecPassos");
  auto* rotuloExecucoes = new QLabel(QStringLiteral("Núm. de Execuções:"), this);
  edtNumExecucoes_ = Nomeado(new QLineEdit(QStringLiteral("1"), this), "edtNumExecucoes");
  edtNumExecucoes_->setMaximumWidth(edtNumExecucoes_->fontMetrics().horizontalAdvance("0") * 8);
  rotuloExecucoes->setBuddy(edtNumExecucoes_);
  btExecutarSequencia_ = Botao(this, "btExecutarSequencia", QStringLiteral("Executar"));
  // The one control that takes a click while the run holds the window.
  btPararSequencia_ = Botao(this, "btPararSequencia", QStringLiteral("Parar"));
  btPararSequencia_->setProperty(kAtivoDuranteOperacao, true);
  btPararSequencia_->setEnabled(false);
  auto* execucao = new QHBoxLayout;
  execucao->addWidget(chkExecPassos_);
  execucao->addWidget(rotuloExecucoes);
  execucao->addWidget(edtNumExecucoes_);
  execucao->addWidget(btExecutarSequencia_);
  execucao->addWidget(btPararSequencia_);
  execucao->addStretch();
  auto* referencia = new QLabel(QStringLiteral("Referência de Comandos da DLL Sarvo"), this);
  BitBtn1_ = Botao(this, "BitBtn1", QStringLiteral("Ajuda"));
  auto* ajuda = new QHBoxLayout;
  ajuda->addWidget(referencia);
  ajuda->addWidget(BitBtn1_);
  ajuda->addStretch();

  auto* aviso = new QLabel(
      QStringLiteral("Tenha certeza de preencher os parametros corretamente. Parametros não "
                     "preenchidos onde necessário ocasionarão erros de execução."),
      this);
  aviso->setObjectName("lblAviso");
  aviso->setWordWrap(true);
  aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

  auto* pagina = new QVBoxLayout(this);
  pagina->addLayout(listas, 1);
  pagina->addLayout(execucao);
  pagina->addLayout(ajuda);
  pagina->addWidget(aviso);

  // itemClicked comes from the user's click, not from setCurrentRow, so a row selected in code
  // does not run these methods; where the arrows must follow, ValidaUpDown is called directly.
  connect(List_TipoComandos_, &QListWidget::itemClicked, this,
          &TfrmSeqComandos::List_TipoComandosClick);
  connect(List_Comandos_, &QListWidget::itemDoubleClicked, this,
          &TfrmSeqComandos::List_ComandosDblClick);
  // The button shares the double click's method, which therefore reads the current row itself
  // instead of taking the clicked item.
  connect(btAdicionarComando_, &QPushButton::clicked, this,
          &TfrmSeqComandos::List_ComandosDblClick);
  connect(btRemoverComando_, &QPushButton::clicked, this, &TfrmSeqComandos::btRemoverComandoClick);
  connect(ListSequenciaAtual_, &QListWidget::itemClicked, this, &TfrmSeqComandos::ValidaUpDown);
  connect(ListSequenciaAtual_, &QListWidget::itemDoubleClicked, this,
          &TfrmSeqComandos::btLerParametrosClick);
  connect(btLerParametros_, &QPushButton::clicked, this, &TfrmSeqComandos::btLerParametrosClick);
  connect(btUp_, &QToolButton::clicked, this, [this] { MoveSelecionado(-1); });
  connect(btDown_, &QToolButton::clicked, this, [this] { MoveSelecionado(+1); });
  connect(btLimparSequencia_, &QPushButton::clicked, this,
          &TfrmSeqComandos::btLimparSequenciaClick);
  connect(btSalvarSequencia_, &QPushButton::clicked, this,
          &TfrmSeqComandos::btSalvarSequenciaMostra);
  connect(btExecSalvar_, &QPushButton::clicked, this, &TfrmSeqComandos::btSalvarSequenciaClick);
  connect(edtNomeArquivo_, &QLineEdit::returnPressed, this,
          &TfrmSeqComandos::btSalvarSequenciaClick);
  connect(List_SequenciasSalvas_, &QListWidget::itemDoubleClicked, this,
          &TfrmSeqComandos::btAbrirSequenciaClick);
  connect(btAbrirSequencia_, &QPushButton::clicked, this, &TfrmSeqComandos::btAbrirSequenciaClick);
  connect(btExcluirArquivo_, &QPushButton::clicked, this, &TfrmSeqComandos::btExcluirArquivoClick);
  connect(btExecutarSequencia_, &QPushButton::clicked, this,
          &TfrmSeqComandos::btExecutarSequenciaClick);
  connect(btPararSequencia_, &QPushButton::clicked, this, [this] { logica_.Para(); });
  connect(BitBtn1_, &QPushButton::clicked, this, &TfrmSeqComandos::BitBtn1Click);

  // The sequence starts empty, so there is nothing to remove, edit, clear or move, and adding
  // waits until a category is clicked.
  for (QWidget* w :
       std::initializer_list<QWidget*>{btAdicionarComando_, btRemoverComando_, btLerParametros_,
                                       btLimparSequencia_, btUp_, btDown_}) {
    w->setEnabled(false);
  }
  lblNomeArquivo_->hide();
  edtNomeArquivo_->hide();
  btExecSalvar_->hide();
}

void TfrmSeqComandos::Abre() {
  // The saved sequences are listed when CarregaCatalogo returns true; otherwise their list stays
  // as it was.
  if (logica_.CarregaCatalogo()) PegarSequencias();
  List_TipoComandos_->setFocus();
}

void TfrmSeqComandos::List_TipoComandosClick() {
  const int categoria = List_TipoComandos_->currentRow();
  // No current row gives -1, which must not reach the index into nomes.
  if (categoria < 0) return;
  List_Comandos_->clear();
  const auto& nomes = logica_.catalogo().nomes[categoria];
  for (int i = 0; i < static_cast<int>(nomes.size()); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(nomes[i]), List_Comandos_);
    if (!logica_.ComandoDisponivel(categoria, i)) {
      // An unavailable command stays in the list, greyed out, because the row must remain equal to
      // i: List_ComandosDblClick passes it on as the command's index. Leaving out entry 1 would
      // make entry 2 arrive as 1.
      item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
      item->setToolTip(QStringLiteral("Não disponível nesta versão"));
    }
  }
  btAdicionarComando_->setEnabled(true);
}

void TfrmSeqComandos::List_ComandosDblClick() {
  const QListWidgetItem* item = List_Comandos_->currentItem();
  // The add button can be pressed while the current item is unselected or disabled, so both are
  // checked here.
  if (!item || !item->isSelected() || !(item->flags() & Qt::ItemIsEnabled)) return;
  btRemoverComando_->setEnabled(true);
  // Taken before MostraSequencia, which clears the list and its selection, so that the same row
  // can be selected again.
  const int anterior = Selecionado();
  if (logica_.Adiciona(List_TipoComandos_->currentRow(), List_Comandos_->currentRow())) {
    MostraSequencia(anterior);
    btLerParametros_->setEnabled(true);
    btLimparSequencia_->setEnabled(true);
  }
}

void TfrmSeqComandos::btRemoverComandoClick() {
  // This is -1 when nothing is selected; a false answer from Remove leaves the page untouched.
  const int indice = Selecionado();
  if (!logica_.Remove(indice)) return;
  MostraSequencia(-1);
  if (logica_.Sequencia().empty()) {
    btRemoverComando_->setEnabled(false);
    btLerParametros_->setEnabled(false);
    btLimparSequencia_->setEnabled(false);
  }
  // Comes after the redraw, since the selection is gone and the last row may be another.
  ValidaUpDown();
}

void TfrmSeqComandos::btLerParametrosClick() {
  logica_.Parametros(Selecionado());
}

// spSequenciaComandoUpClick (-1) and spSequenciaComandoDownClick (+1).
void TfrmSeqComandos::MoveSelecionado(int delta) {
  // The moved command is selected at its new place, so repeated clicks carry it along: row 2 with
  // delta -1 becomes row 1, and the next click takes it to row 0.
  const int indice = Selecionado();
  if (logica_.Move(indice, delta)) MostraSequencia(indice + delta);
  ValidaUpDown();
  ListSequenciaAtual_->setFocus();
}

void TfrmSeqComandos::btLimparSequenciaClick() {
  logica_.Limpa();
  MostraSequencia(-1);
  btLimparSequencia_->setEnabled(false);
  btRemoverComando_->setEnabled(false);
  btLerParametros_->setEnabled(false);
  ValidaUpDown();
}

bool TfrmSeqComandos::PodeSair() {
  std::string nome = edtNomeArquivo_->text().toStdString();
  bool salvando = false;
  // Sai tells by its result whether the page may be left, and through salvando whether saving was
  // chosen. The name is written back afterwards so that the field shows it as the logic left it.
  const bool sai = logica_.Sai(nome, salvando);
  edtNomeArquivo_->setText(QString::fromStdString(nome));
  // Sim without a valid name stays, with the name field open to type one.
  if (!sai && salvando) btSalvarSequenciaMostra();
  return sai;
}

// First half of saving: opens the name row and stores nothing. OK or Enter in the field then runs
// btSalvarSequenciaClick.
void TfrmSeqComandos::btSalvarSequenciaMostra() {
  lblNomeArquivo_->show();
  edtNomeArquivo_->show();
  btExecSalvar_->show();
  edtNomeArquivo_->setFocus();
}

void TfrmSeqComandos::btSalvarSequenciaClick() {
  std::string nome = edtNomeArquivo_->text().toStdString();
  const bool salvo = logica_.Salva(nome);
  edtNomeArquivo_->setText(QString::fromStdString(nome));
  // On failure the name row stays open, with the name as Salva left it, for another try. On
  // success the saved list is read again before the row is hidden.
  if (!salvo) return;
  PegarSequencias();
  lblNomeArquivo_->hide();
  edtNomeArquivo_->hide();
  btExecSalvar_->hide();
}

void TfrmSeqComandos::btExcluirArquivoClick() {
  const QListWidgetItem* item = List_SequenciasSalvas_->currentItem();
  // A current item that is not selected counts as no choice. The empty name is still passed on,
  // which leaves that case to the logic.
  const std::string arquivo = item && item->isSelected() ? item->text().toStdString() : "";
  if (logica_.Exclui(arquivo)) PegarSequencias();
}

void TfrmSeqComandos::btAbrirSequenciaClick() {
  const QListWidgetItem* item = List_SequenciasSalvas_->currentItem();
  const std::string arquivo = item && item->isSelected() ? item->text().toStdString() : "";
  if (!arquivo.empty()) edtNomeArquivo_->setText(QString::fromStdString(arquivo));
  // Measured before Abre, which can change the sequence, for the comparison below: 3 commands
  // before and 5 after turn the parameter and clear buttons on.
  const std::size_t antes = logica_.Sequencia().size();
  const bool lido = logica_.Abre(arquivo);
  if (arquivo.empty()) return;
  // Redrawn whatever lido says, so that the list matches the sequence the logic holds after a
  // failed read as well.
  MostraSequencia(-1);
  if (!logica_.Sequencia().empty() && logica_.Sequencia().size() != antes) {
    btLerParametros_->setEnabled(true);
    btLimparSequencia_->setEnabled(true);
  }
  if (lido) btRemoverComando_->setEnabled(true);
  ValidaUpDown();
}

void TfrmSeqComandos::btExecutarSequenciaClick() {
  // Locks the page before the run starts, so the user cannot change the sequence under it. The
  // dependent buttons' states are recorded at this moment.
  HabilitaEdicao(false);
  btPararSequencia_->setEnabled(true);
  // The callback receives a command's index, selects its row and scrolls it to the top. This works
  // on the disabled list because disabling blocks the user's input, not calls from code.
  logica_.Executa(edtNumExecucoes_->text().toStdString(), chkExecPassos_->isChecked(),
                  [this](int indice) {
                    ListSequenciaAtual_->setCurrentRow(indice);
                    ListSequenciaAtual_->scrollToItem(ListSequenciaAtual_->item(indice),
                                                      QAbstractItemView::PositionAtTop);
                  });
  btPararSequencia_->setEnabled(false);
  HabilitaEdicao(true);
}

void TfrmSeqComandos::BitBtn1Click() {
  PageLogic::Informa(
      "Referência de Comandos da DLL Sarvo: sumário de \"HelpSarvoImpressorasFiscais.hlp\".\n\n"
      "O arquivo de ajuda não acompanha esta versão.");
}

void TfrmSeqComandos::PegarSequencias() {
  // Clearing first prevents doubled names on a second call. The item text must stay exactly the
  // saved name, since opening and deleting read it back from the list.
  List_SequenciasSalvas_->clear();
  for (const std::string& nome : logica_.SequenciasSalvas()) {
    List_SequenciasSalvas_->addItem(QString::fromStdString(nome));
  }
}

// Rebuilds the list so that row i is command i of the sequence. A selecionado outside the rows,
// such as -1, selects nothing.
void TfrmSeqComandos::MostraSequencia(int selecionado) {
  ListSequenciaAtual_->clear();
  for (const auto& comando : logica_.Sequencia()) {
    ListSequenciaAtual_->addItem(QString::fromStdString(comando->Nome));
  }
  if (selecionado >= 0 && selecionado < ListSequenciaAtual_->count()) {
    ListSequenciaAtual_->setCurrentRow(selecionado);
  }
}

// Counts the rows of the list, not of logica_, so it has to run after MostraSequencia. In a list
// of three, row 0 turns the up arrow off and row 2 the down arrow.
void TfrmSeqComandos::ValidaUpDown() {
  const int indice = Selecionado();
  const int ultimo = ListSequenciaAtual_->count() - 1;
  btUp_->setEnabled(indice != 0);
  btDown_->setEnabled(ultimo >= 0 && indice != ultimo);
}

// Qt keeps the current item apart from the selection, so an item can be current without being
// highlighted; that case also gives -1, the callers' value for no selection.
int TfrmSeqComandos::Selecionado() const {
  const QListWidgetItem* item = ListSequenciaAtual_->currentItem();
  return item && item->isSelected() ? ListSequenciaAtual_->row(item) : -1;
}

// Blocks until the dialog closes. Its result is not needed, because saving there writes straight
// into comando through the reference.
void TfrmSeqComandos::Edita(TComando& comando) {
  TfrmParametros dialogo(comando, this);
  dialogo.exec();
}

// The first group is simply switched. The second depends on the state of the sequence, so
// disabling records it and enabling restores it.
void TfrmSeqComandos::HabilitaEdicao(bool habilita) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           List_TipoComandos_, List_Comandos_, ListSequenciaAtual_, List_SequenciasSalvas_,
           btExecutarSequencia_, btAbrirSequencia_, btExcluirArquivo_, btSalvarSequencia_,
           btExecSalvar_, edtNomeArquivo_, edtNumExecucoes_, chkExecPassos_}) {
    w->setEnabled(habilita);
  }
  const std::initializer_list<QWidget*> dependentes = {
      btAdicionarComando_, btRemoverComando_, btLerParametros_, btLimparSequencia_, btUp_, btDown_};
  if (!habilita) estadoAntes_.clear();
  std::size_t i = 0;
  for (QWidget* w : dependentes) {
    // The state is read before setEnabled changes it, and the position in dependentes ties a
    // button to its entry. If btUp_ alone was off before a run, the call with false records on,
    // on, on, on, off, on and turns the six off; the call with true restores them with btUp_ still
    // off. A missing entry counts as off, so a call with true must follow one with false.
    if (!habilita) estadoAntes_.push_back(w->isEnabled());
    w->setEnabled(habilita && i < estadoAntes_.size() && estadoAntes_[i]);
    ++i;
  }
}

}  // namespace nimbral
