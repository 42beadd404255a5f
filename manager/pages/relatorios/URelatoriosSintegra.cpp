/*
 * Collects a month, a year, the company texts and the optional record types, and hands them to the
 * logic object that generates the file. Controles copies the page into a Dados and
 * LeConfiguracaoSintegra copies one back, so both rely on the same index order in the texts and
 * types. Opening the page reloads the settings, while the period is set only at construction and
 * so keeps the user's choice. Viewing passes a file-opening function to the logic, which leaves
 * the desktop access here.
 */
#include "manager/pages/relatorios/URelatoriosSintegra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

#include "manager/pages/kit/EmAndamento.h"
#include "manager/pages/kit/Formulario.h"
#include "platform/Clock.h"

namespace nimbral {

namespace {

// Calendar order matters: the combo index plus one is taken as the month number.
const QStringList kMeses = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
    QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};

// The desktop's open action on a file; a file that is not there cannot be opened.
bool AbreArquivo(const std::string& arquivo) {
  // The existence test comes first, so a missing file gives false without the desktop being asked.
  const QString caminho = QString::fromStdString(arquivo);
  return QFileInfo::exists(caminho) && QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

}  // namespace

TfrmRelatoriosSintegra::TfrmRelatoriosSintegra()
    : PageWidget("TfrmRelatoriosSintegra", QStringLiteral("Relatórios Sintegra"), 47) {
  Formulario f(this);

  auto* periodo = new QGroupBox(QStringLiteral("Período da geração"), this);
  periodo->setObjectName(QStringLiteral("grpPeriodo"));
  auto* datas = new QFormLayout(periodo);
  cmbMes_ = new QComboBox(periodo);
  cmbMes_->setObjectName(QStringLiteral("cmbMes"));
  cmbMes_->addItems(kMeses);
  edtAno_ = new QSpinBox(periodo);
  edtAno_->setObjectName(QStringLiteral("edtAno"));
  // The range must precede setValue: a spin box starts with 0 to 99 and would cut a year such as
  // 2024 down to 99, which this range would then lift to 2000.
  edtAno_->setRange(2000, 3000);
  edtAno_->setGroupSeparatorShown(false);
  const platform::LocalTime agora = platform::ToLocalTime(platform::CurrentClock().WallNow());
  edtAno_->setValue(agora.year);
  // Months count from 1 and combo entries from 0, so March, month 3, selects index 2.
  cmbMes_->setCurrentIndex(agora.month - 1);
  datas->addRow(QStringLiteral("Mês"), cmbMes_);
  datas->addRow(QStringLiteral("Ano"), edtAno_);

  // 60A, 60M and 75 are always written: shown ticked and disabled.
  auto* registros = new QGroupBox(QStringLiteral("Tipos de Registros"), this);
  registros->setObjectName(QStringLiteral("grpTipos"));
  auto* grade = new QGridLayout(registros);
  // The position in this table is the index in tipos_ and in Dados::tipos, so reordering it
  // changes which record type each flag stands for.
  const std::array<std::pair<const char*, const char*>, 3> opcionais = {
      {{"chkTipo60I", "Tipo 60I"}, {"chkTipo60D", "Tipo 60D"}, {"chkTipo60R", "Tipo 60R"}}};
  for (std::size_t i = 0; i < opcionais.size(); ++i) {
    tipos_[i] = new QCheckBox(QString::fromUtf8(opcionais[i].second), registros);
    tipos_[i]->setObjectName(QString::fromLatin1(opcionais[i].first));
    grade->addWidget(tipos_[i], 0, int(i));
  }
  const std::array<const char*, 3> fixos = {"Tipo 60A", "Tipo 60M", "Tipo 75"};
  for (std::size_t i = 0; i < fixos.size(); ++i) {
    // These boxes are for display only: no member keeps them and Controles does not pass them on.
    auto* fixo = new QCheckBox(QString::fromUtf8(fixos[i]), registros);
    fixo->setChecked(true);
    fixo->setEnabled(false);
    grade->addWidget(fixo, 1, int(i));
  }

  auto* topo = new QHBoxLayout;
  topo->addWidget(periodo);
  topo->addWidget(registros, 1);
  f.Linha(QString(), topo);

  // The company texts in two columns, each edit as long as its text may be.
  auto* empresa = new QGroupBox(QStringLiteral("Dados da Empresa"), this);
  empresa->setObjectName(QStringLiteral("grpEmpresa"));
  auto* colunas = new QHBoxLayout(empresa);
  std::array<QFormLayout*, 2> lados = {new QFormLayout, new QFormLayout};
  for (QFormLayout* lado : lados) {
    lado->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    colunas->addLayout(lado, 1);
  }
  // The field table supplies object name, label and maximum length, and its order is the index
  // into textos_. It must not have more entries than that array, because the loop runs over the
  // table.
  const auto& campos = RelatoriosSintegra::Campos();
  for (std::size_t i = 0; i < campos.size(); ++i) {
    textos_[i] = new QLineEdit(empresa);
    textos_[i]->setObjectName(QString::fromLatin1(campos[i].nome));
    textos_[i]->setMaxLength(campos[i].maximo);
    // Indexes 0 to 5 go to the left column and those from 6 on to the right.
    lados[i < 6 ? 0 : 1]->addRow(QString::fromUtf8(campos[i].rotulo), textos_[i]);
  }
  f.Bloco(empresa);

  lblEmAndamento_ = f.Andamento();
  btnGerar_ = f.Botao("btnGerar", QStringLiteral("Gerar"));
  btnVisualizar_ = f.Botao("btnVisualizar", QStringLiteral("Visualizar arquivo"));
  f.Parar(logica_);
  connect(btnGerar_, &QPushButton::clicked, this, &TfrmRelatoriosSintegra::btnGerarClick);
  connect(btnVisualizar_, &QPushButton::clicked, this, &TfrmRelatoriosSintegra::btnVisualizarClick);
}

void TfrmRelatoriosSintegra::Abre() {
  LeConfiguracaoSintegra();
  cmbMes_->setFocus();
}

void TfrmRelatoriosSintegra::LeConfiguracaoSintegra() {
  // Starting from the page's present values means that whatever the settings reader leaves
  // untouched is written back unchanged.
  RelatoriosSintegra::Dados dados = Controles();
  RelatoriosSintegra::LeConfiguracaoSintegra(dados);
  for (std::size_t i = 0; i < textos_.size(); ++i) textos_[i]->setText(DeCp1252(dados.textos[i]));
  for (std::size_t i = 0; i < tipos_.size(); ++i) tipos_[i]->setChecked(dados.tipos[i]);
}

// Takes a snapshot by value, with the texts converted to the 1252 code page; the load above
// converts them back for the edits.
RelatoriosSintegra::Dados TfrmRelatoriosSintegra::Controles() const {
  RelatoriosSintegra::Dados dados;
  for (std::size_t i = 0; i < textos_.size(); ++i) dados.textos[i] = Cp1252(textos_[i]);
  for (std::size_t i = 0; i < tipos_.size(); ++i) dados.tipos[i] = tipos_[i]->isChecked();
  return dados;
}

// The label shows for the call's whole run, its dots moving (the call runs on a worker).
void TfrmRelatoriosSintegra::btnGerarClick() {
  // The controls are copied before the generation starts, so text typed during the run does not
  // reach it. The callback gets true when the label must start and false when it must stop.
  logica_.Gera(Controles(), cmbMes_->currentIndex() + 1, edtAno_->value(), [this](bool emCurso) {
    if (emCurso) {
      lblEmAndamento_->Inicia();
    } else {
      lblEmAndamento_->Para();
    }
  });
}

void TfrmRelatoriosSintegra::btnVisualizarClick() {
  // Only the way to open a file is given; which file it is gets decided in the logic class.
  RelatoriosSintegra::Visualiza(AbreArquivo);
}

}  // namespace nimbral
