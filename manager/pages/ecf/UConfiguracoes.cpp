/*
 * Builds the configuration form in code and shuttles its values between the widgets and the
 * `controles` of the logic object it owns. Mostra copies controls to widgets and Le copies them
 * back. The widgets hold the user's edits until Le runs, so a slot that must keep them calls Le
 * before handing over to the logic. Mostra rewrites the whole form, so it has to follow whatever
 * the logic changed. Opening the page fills the port list, loads the file and then shows the
 * result.
 */
#include "manager/pages/ecf/UConfiguracoes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "manager/pages/kit/BotaoAcao.h"
#include "manager/window/Janela.h"

namespace nimbral {

namespace {

// The controls hold UTF-8, which is what fromStdString decodes and toStdString in Le produces, so
// accents survive the round trip.
QString Q(const std::string& texto) {
  return QString::fromStdString(texto);
}

// With free text off, the current index alone describes the user's choice, which is what lets
// LeLista copy nothing else.
QComboBox* Lista(const char* nome, QWidget* pai) {
  auto* lista = new QComboBox(pai);
  lista->setObjectName(nome);
  lista->setEditable(false);
  return lista;
}

QLineEdit* Campo(const char* nome, QWidget* pai) {
  auto* campo = new QLineEdit(pai);
  campo->setObjectName(nome);
  return campo;
}

// A whole number of seconds or lines: digits only.
QLineEdit* CampoInteiro(const char* nome, QWidget* pai) {
  QLineEdit* campo = Campo(nome, pai);
  // The pattern also accepts an empty field, and nine digits keep the number at 999999999 or less,
  // within a 32-bit int. The validator restrains typing only: setText in Mostra still shows a
  // stored value that does not match it.
  campo->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), campo));
  return campo;
}

// Rebuilds the drop-down from the control. Signals are blocked because clear and addItem move the
// current index on their way. The index is set last, even when it is -1, because adding the first
// item to an empty combo box selects it.
void MostraLista(QComboBox* lista, const ListaEscolha& escolha) {
  QSignalBlocker bloqueio(lista);
  lista->clear();
  for (const std::string& item : escolha.itens) lista->addItem(Q(item));
  lista->setCurrentIndex(escolha.indice);
}

// Copies the index only, so it is right only while the widget shows the same items as
// `escolha.itens`. Code that changes a control's items must call Mostra before the next Le.
void LeLista(const QComboBox* lista, ListaEscolha& escolha) {
  escolha.indice = lista->currentIndex();
}

}  // namespace

TfrmConfiguracoes::TfrmConfiguracoes(std::function<void()> encerra, QWidget* parent)
    : PageWidget("TfrmConfiguracoes", QStringLiteral("Configurações"), 7, parent) {
  // The default has to be in place before the next line, which moves the function into the logic
  // object.
  if (!encerra) encerra = [] { QCoreApplication::quit(); };
  logica_ = std::make_unique<Configuracoes>(frmQuadrel(), std::move(encerra));
  setObjectName("TfrmConfiguracoes");
  setWindowTitle(QStringLiteral("Configurações"));
  ContextoAjuda = 7;

  auto* coluna = new QVBoxLayout(this);
  auto* formulario = new QFormLayout;
  coluna->addLayout(formulario);

  cbModeloImp_ = Lista("cbModeloImp", this);
  formulario->addRow(QStringLiteral("Modelo Impressora:"), cbModeloImp_);
  cbPorta_ = Lista("cbPorta", this);
  formulario->addRow(QStringLiteral("Porta:"), cbPorta_);
  cbBaudRate_ = Lista("cbBaudRate", this);
  cbBaudRate_->setToolTip(QStringLiteral("Velocidade de comunicação"));
  formulario->addRow(QStringLiteral("Baud Rate:"), cbBaudRate_);

  // Adds a row with a path field and its "..." button, and returns the field so the caller can
  // keep it for Mostra and Le. The button needs no member, since its click is already wired to the
  // given slot.
  auto pasta = [this, formulario](const char* rotulo, const char* campo, const char* botao,
                                  void (TfrmConfiguracoes::*acao)()) {
    QLineEdit* edicao = Campo(campo, this);
    auto* explorar = new QToolButton(this);
    explorar->setObjectName(botao);
    explorar->setText(QStringLiteral("..."));
    connect(explorar, &QToolButton::clicked, this, acao);
    auto* linha = new QHBoxLayout;
    linha->addWidget(edicao, 1);
    linha->addWidget(explorar);
    formulario->addRow(QString::fromUtf8(rotulo), linha);
    return edicao;
  };
  edtDiretorioTemp_ = pasta("Diretório de arquivos temporários:", "edtDiretorioTemp",
                            "btExplorarPath", &TfrmConfiguracoes::ExploraPath);
  edtDiretorioNFP_ = pasta("Diretório dos arquivos da Nota Fiscal Paulista:", "edtDiretorioNFP",
                           "btExplorarNFP", &TfrmConfiguracoes::ExploraNFP);

  edtTimOutRedZ_ = CampoInteiro("edtTimOutRedZ", this);
  formulario->addRow(QStringLiteral("Timeout da Redução Z:"), edtTimOutRedZ_);
  edtTimeOutComandos_ = CampoInteiro("edtTimeOutComandos", this);
  formulario->addRow(QStringLiteral("Timeout de comandos:"), edtTimeOutComandos_);
  edtEspacamento_ = CampoInteiro("edtEspacamento", this);
  formulario->addRow(QStringLiteral("Espaçamento entre documentos:"), edtEspacamento_);
  cbSangria_ = Lista("cbSangria", this);
  cbSangria_->setToolTip(QStringLiteral("Informa a Posição da Sangria na Impressora"));
  formulario->addRow(QStringLiteral("Sangria:"), cbSangria_);
  cbSuprimento_ = Lista("cbSuprimento", this);
  cbSuprimento_->setToolTip(QStringLiteral("Informa a Posição do Suprimento na Impressora"));
  formulario->addRow(QStringLiteral("Suprimento:"), cbSuprimento_);
  cbSincornismoGav_ = Lista("cbSincornismoGav", this);
  formulario->addRow(QStringLiteral("Sinal de sincronismo com a gaveta:"), cbSincornismoGav_);

  // A Sim/Não pair, each pair exclusive on its own.
  auto simNao = [this, formulario](const char* rotulo, const char* sim, const char* nao,
                                   const char* dica, QRadioButton*& botaoSim,
                                   QRadioButton*& botaoNao) {
    // The two buttons are returned through the reference parameters, which sets the member
    // pointers that Mostra and Le use.
    botaoSim = new QRadioButton(QStringLiteral("Sim"), this);
    botaoSim->setObjectName(sim);
    botaoNao = new QRadioButton(QStringLiteral("Não"), this);
    botaoNao->setObjectName(nao);
    // Radio buttons with the same parent exclude one another by default, and all of these are
    // children of the page. Without a group for each pair, choosing Sim in one row would clear the
    // choice in another.
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(botaoSim);
    grupo->addButton(botaoNao);
    auto* linha = new QHBoxLayout;
    linha->addWidget(botaoSim);
    linha->addWidget(botaoNao);
    linha->addStretch(1);
    // The label is created by hand because it may carry a tooltip; a null `dica` leaves it without
    // one.
    auto* legenda = new QLabel(QString::fromUtf8(rotulo), this);
    if (dica) legenda->setToolTip(QString::fromUtf8(dica));
    formulario->addRow(legenda, linha);
  };
  simNao("Checa sinal de CTS:", "rbSimCTS", "rbNaoCTS", nullptr, rbSimCTS_, rbNaoCTS_);
  simNao("Ativa geração automática da NFP:", "rbSimNFP", "rbNaoNFP",
         "Ativa geração da Nota Fiscal Paulista", rbSimNFP_, rbNaoNFP_);
  simNao("Ativar geração de Log:", "rbSimLog", "rbNaoLog", nullptr, rbSimLog_, rbNaoLog_);
  simNao("Ativa corte automático de papel:", "rbSimCorte", "rbNaoCorte", "Apenas para QT 4100 e R4",
         rbSimCorte_, rbNaoCorte_);
  simNao("Habilita cálculo do ICMS do cupom: ", "rbSimICMSCupom", "rbNaoICMSCupom", nullptr,
         rbSimICMSCupom_, rbNaoICMSCupom_);
  simNao("Leitura automática da Memória Fiscal:", "rbSimLMFAutomatica", "rbNaoLMFAutomatica",
         "Emite a Leitura da Memória Fiscal automaticamente após o 1º comando enviado para a "
         "impressora na virada do mês.",
         rbSimLMFAutomatica_, rbNaoLMFAutomatica_);
  simNao("Ajuste automático do relógio do ECF:", "rbSimAjusteRelogio", "rbNaoAjusteRelogio",
         "Ajusta o relógio do ECF em + ou - 5 minutos na emissão da Redução Z", rbSimAjusteRelogio_,
         rbNaoAjusteRelogio_);

  cmbUF_ = Lista("cmbUF", this);
  formulario->addRow(QStringLiteral("UF do estabelecimento:"), cmbUF_);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  auto* salvar = new BotaoAcao(QStringLiteral("Salvar"), this);
  salvar->setObjectName("bntSalvar");
  salvar->setDefault(true);
  connect(salvar, &QPushButton::clicked, this, &TfrmConfiguracoes::SalvaConfiguracoes);
  auto* restaurar = new BotaoAcao(QStringLiteral("Restaurar Padrão"), this);
  restaurar->setObjectName("btnRestaurarPadrao");
  connect(restaurar, &QPushButton::clicked, this, &TfrmConfiguracoes::RestauraPadrao);
  botoes->addWidget(salvar);
  botoes->addWidget(restaurar);
  coluna->addLayout(botoes);
  coluna->addStretch(1);

  // Mostra dereferences every widget pointer, so it can run only after the last one has been
  // created.
  Mostra();
}

TfrmConfiguracoes::~TfrmConfiguracoes() = default;

// The ports are listed before the file is read, so that the stored port is matched against the
// current list. Widgets are then rewritten from the controls, which drops edits left unsaved from
// an earlier visit.
void TfrmConfiguracoes::Abre() {
  logica_->PreenchePortas();
  logica_->CarregaConfiguracoes();
  Mostra();
  cbModeloImp_->setFocus();
}

// Le comes first, otherwise the save would write the values last shown instead of those the user
// typed. The result is not needed here, because the widgets already match the controls.
void TfrmConfiguracoes::SalvaConfiguracoes() {
  Le();
  logica_->SalvaConfiguracoes();
}

// There is no Le here, since the edits are meant to be replaced. Showing the defaults before the
// save lets the user see them while answering its question. Refusing leaves them on the form,
// unsaved, because nothing reloads the file.
void TfrmConfiguracoes::RestauraPadrao() {
  logica_->PoeValoresPadrao();
  Mostra();
  logica_->SalvaConfiguracoes();
}

// Mostra rewrites all fields, not just the folder, so without the Le before it edits pending
// elsewhere on the form would be lost.
void TfrmConfiguracoes::ExploraPath() {
  Le();
  logica_->ExploraPath();
  Mostra();
}

// Same order as ExploraPath, and for the same reason.
void TfrmConfiguracoes::ExploraNFP() {
  Le();
  logica_->ExploraNFP();
  Mostra();
}

void TfrmConfiguracoes::Mostra() {
  const ControlesConfiguracao& c = logica_->controles;
  MostraLista(cbModeloImp_, c.modeloImp);
  MostraLista(cbPorta_, c.porta);
  MostraLista(cbBaudRate_, c.baudRate);
  MostraLista(cbSangria_, c.sangria);
  MostraLista(cbSuprimento_, c.suprimento);
  MostraLista(cbSincornismoGav_, c.sincronismoGav);
  MostraLista(cmbUF_, c.uf);
  edtDiretorioTemp_->setText(Q(c.diretorioTemp));
  edtDiretorioNFP_->setText(Q(c.diretorioNFP));
  edtTimOutRedZ_->setText(Q(c.timeOutRedZ));
  edtTimeOutComandos_->setText(Q(c.timeOutComandos));
  edtEspacamento_->setText(Q(c.espacamento));
  // Pairs and values are matched by position, so both arrays must keep the same order. For
  // example, geraNFP is at index 1 in both, and when it is false the loop checks rbNaoNFP_.
  // Checking one button is enough, as its exclusive group clears the other; unchecking the
  // selected one would have no effect.
  const std::pair<QRadioButton*, QRadioButton*> pares[] = {
      {rbSimCTS_, rbNaoCTS_},
      {rbSimNFP_, rbNaoNFP_},
      {rbSimLog_, rbNaoLog_},
      {rbSimCorte_, rbNaoCorte_},
      {rbSimICMSCupom_, rbNaoICMSCupom_},
      {rbSimLMFAutomatica_, rbNaoLMFAutomatica_},
      {rbSimAjusteRelogio_, rbNaoAjusteRelogio_}};
  const bool valores[] = {c.checaCTS,  c.geraNFP,       c.log,          c.corte,
                          c.icmsCupom, c.lmfAutomatica, c.ajusteRelogio};
  for (size_t i = 0; i < std::size(valores); ++i) {
    (valores[i] ? pares[i].first : pares[i].second)->setChecked(true);
  }
}

// The reverse of Mostra; a control added to one must be added to the other, or its edits are lost
// or never shown.
void TfrmConfiguracoes::Le() {
  ControlesConfiguracao& c = logica_->controles;
  LeLista(cbModeloImp_, c.modeloImp);
  LeLista(cbPorta_, c.porta);
  LeLista(cbBaudRate_, c.baudRate);
  LeLista(cbSangria_, c.sangria);
  LeLista(cbSuprimento_, c.suprimento);
  LeLista(cbSincornismoGav_, c.sincronismoGav);
  LeLista(cmbUF_, c.uf);
  c.diretorioTemp = edtDiretorioTemp_->text().toStdString();
  c.diretorioNFP = edtDiretorioNFP_->text().toStdString();
  c.timeOutRedZ = edtTimOutRedZ_->text().toStdString();
  c.timeOutComandos = edtTimeOutComandos_->text().toStdString();
  c.espacamento = edtEspacamento_->text().toStdString();
  // Reading the Sim button is enough: Mostra has left one button of each pair checked, so an
  // unchecked Sim means Não.
  c.checaCTS = rbSimCTS_->isChecked();
  c.geraNFP = rbSimNFP_->isChecked();
  c.log = rbSimLog_->isChecked();
  c.corte = rbSimCorte_->isChecked();
  c.icmsCupom = rbSimICMSCupom_->isChecked();
  c.lmfAutomatica = rbSimLMFAutomatica_->isChecked();
  c.ajusteRelogio = rbSimAjusteRelogio_->isChecked();
}

}  // namespace nimbral
