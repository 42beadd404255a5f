/*
 * Gathers seven programming pages under one tab control built from a button grid and a page stack.
 * A tab's index is at once its position in the stack, its button id and its place in the grid,
 * which ties the three together. A click goes through setCurrentIndex, which turns the stack and
 * emits currentChanged; the outer page answers by calling Abre on the page now in view. Pages are
 * thus opened when shown, not when created.
 */
#include "manager/pages/programacao/UProgEquip.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "manager/pages/programacao/UProgramaCabecalho.h"
#include "manager/pages/programacao/UProgramaProprietario.h"
#include "manager/pages/programacao/UProgramaRelogio.h"
#include "manager/pages/tabelas/UCadastros.h"

namespace nimbral {

namespace {

// The index follows from the addTab calls in InicializaForms: owner 0, header 1, clock 2, rates 3,
// payment forms 4. Moving a tab there means changing this number too.
constexpr int kFormasDePagamento = 4;

}  // namespace

AbasProgEquip::AbasProgEquip(QWidget* parent)
    : QWidget(parent),
      abas_(new QGridLayout),
      botoes_(new QButtonGroup(this)),
      paginas_(new QStackedWidget(this)) {
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  abas_->setSpacing(0);
  coluna->addLayout(abas_);
  coluna->addWidget(paginas_, 1);
  connect(botoes_, &QButtonGroup::idClicked, this, &AbasProgEquip::setCurrentIndex);
}

void AbasProgEquip::addTab(QWidget* pagina, const QString& titulo) {
  // The stack takes ownership of the page and returns its index, which the button then carries as
  // its id.
  const int indice = paginas_->addWidget(pagina);
  auto* botao = new QPushButton(titulo, this);
  botao->setObjectName(QStringLiteral("Aba%1").arg(indice));
  botao->setCheckable(true);
  botao->setFlat(true);
  // QStackedWidget makes the first page added its current one, so tab 0 starts checked and later
  // tabs do not.
  botao->setChecked(indice == paginas_->currentIndex());
  botoes_->addButton(botao, indice);
  // With four tabs per row, index 5 lands in row 1, column 1.
  abas_->addWidget(botao, indice / kAbasPorLinha, indice % kAbasPorLinha);
}

int AbasProgEquip::count() const {
  return paginas_->count();
}

QString AbasProgEquip::tabText(int indice) const {
  QAbstractButton* botao = botoes_->button(indice);
  return botao ? botao->text() : QString();
}

QWidget* AbasProgEquip::widget(int indice) const {
  return paginas_->widget(indice);
}

int AbasProgEquip::currentIndex() const {
  return paginas_->currentIndex();
}

// An index without a button or page changes nothing. The button is checked before the early
// return, so it agrees with the stack even when the index is already current.
void AbasProgEquip::setCurrentIndex(int indice) {
  if (QAbstractButton* botao = botoes_->button(indice)) {
    botao->setChecked(true);
    setFocusProxy(botao);  // focusing the page control focuses its current tab
  }
  // Choosing the current tab again emits nothing, so its page is not opened a second time.
  if (indice == paginas_->currentIndex() || !paginas_->widget(indice)) return;
  paginas_->setCurrentIndex(indice);
  emit currentChanged(indice);
}

TfrmProgramarEquipamento::TfrmProgramarEquipamento()
    : PageWidget("TfrmProgramarEquipamento", QStringLiteral("Programar Equipamento"), 9),
      ContainerProgEquip_(new AbasProgEquip(this)) {
  ContainerProgEquip_->setObjectName(QStringLiteral("ContainerProgEquip"));
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->addWidget(ContainerProgEquip_);
  InicializaForms();
}

// The order of creation differs from the order of the tabs: the header page is created first but
// placed second. The pages are created without a parent and get one when addTab puts them in the
// stack.
void TfrmProgramarEquipamento::InicializaForms() {
  PageWidget* cabecalho = new TfrmProgramaCabecalho;
  PageWidget* proprietario = new TfrmProgramaProprietario;
  PageWidget* relogio = new TfrmProgramaDataHora;
  PageWidget* aliquotas = new TfrmDefineAliquotas;
  PageWidget* formas = new TfrmDefMeioPgto;
  PageWidget* naoFiscais = new TfrmDefineNaoFiscal;
  PageWidget* relatorios = new TfrmDefRelatorioGerencial;
  ContainerProgEquip_->addTab(proprietario, QStringLiteral("Dados do Proprietário"));
  ContainerProgEquip_->addTab(cabecalho, QStringLiteral("Cabeçalho"));
  ContainerProgEquip_->addTab(relogio, QStringLiteral("Relógio"));
  ContainerProgEquip_->addTab(aliquotas, QStringLiteral("Alíquotas"));
  ContainerProgEquip_->addTab(formas, QStringLiteral("Formas de Pagamento"));
  ContainerProgEquip_->addTab(naoFiscais, QStringLiteral("Totalizadores Não Fiscais"));
  ContainerProgEquip_->addTab(relatorios, QStringLiteral("Relatórios Gerenciais"));
}

void TfrmProgramarEquipamento::Abre() {
  // The tab is chosen before the signal is connected and its page is then opened by hand.
  // Connecting first would open that page twice, once through currentChanged and once through the
  // direct call.
  ContainerProgEquip_->setCurrentIndex(kFormasDePagamento);
  auto capturaAba = [this](int indice) {
    if (auto* pagina = qobject_cast<PageWidget*>(ContainerProgEquip_->widget(indice))) {
      pagina->Abre();
    }
  };
  capturaAba(kFormasDePagamento);
  connect(ContainerProgEquip_, &AbasProgEquip::currentChanged, this, capturaAba);
  ContainerProgEquip_->setFocus();
}

}  // namespace nimbral
