#include "manager/pages/programacao/UProgEquip.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "manager/pages/programacao/UProgramaCabecalho.h"
#include "manager/pages/programacao/UProgramaProprietario.h"
#include "manager/pages/programacao/UProgramaRelogio.h"
#include "manager/pages/tabelas/UCadastros.h"

namespace nimbral {

namespace {

constexpr int kFormasDePagamento = 4;

}  // namespace

TfrmProgramarEquipamento::TfrmProgramarEquipamento()
    : PageWidget("TfrmProgramarEquipamento", QStringLiteral("Programar Equipamento"), 9),
      ContainerProgEquip_(new QTabWidget(this)) {
  ContainerProgEquip_->setObjectName(QStringLiteral("ContainerProgEquip"));
  // Tabs that do not fit scroll rather than widen the page.
  ContainerProgEquip_->setUsesScrollButtons(true);
  ContainerProgEquip_->tabBar()->setExpanding(false);
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->addWidget(ContainerProgEquip_);
  InicializaForms();
}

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
  ContainerProgEquip_->setCurrentIndex(kFormasDePagamento);
  auto capturaAba = [this](int indice) {
    if (auto* pagina = qobject_cast<PageWidget*>(ContainerProgEquip_->widget(indice))) {
      pagina->Abre();
    }
  };
  capturaAba(kFormasDePagamento);
  connect(ContainerProgEquip_, &QTabWidget::currentChanged, this, capturaAba);
  ContainerProgEquip_->setFocus();
}

}  // namespace nimbral
