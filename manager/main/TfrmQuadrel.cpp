/*
 * Builds the main window and carries the user's choices from the menu to pages and direct
 * operations. A group choice goes through AtualizaMenu, which frees the page and refills the
 * option list; an item choice goes through EscolheItem, which creates a page or runs a direct
 * call. Both share menu_ for the current group and last item, formAtual_ for the open page and
 * operacoes_ for the operations in progress. An event filter on the whole application sees input
 * first, drops it while an operation runs and serves the shortcut keys. Running code reports back
 * through AdicionaRetorno and the dialog methods.
 */
#include "manager/main/TfrmQuadrel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "manager/calls/Texto1252.h"
#include "manager/main/Dialogos.h"
#include "manager/main/LogUsuario.h"
#include "manager/main/PicShow.h"
#include "manager/pages/kit/BotaoAcao.h"
#include "manager/pages/kit/PageWidget.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace nimbral {

namespace {

QString Q(const std::string& texto) {
  return QString::fromStdString(texto);
}

const char* const kTitulo = "Nimbral - Gerenciador de ECF Sarvo";

// The small picture every option-list item shows (image 0 of the image list).
QIcon IconeOpcao() {
  QPixmap imagem(12, 12);
  imagem.fill(Qt::transparent);
  QPainter pintor(&imagem);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setBrush(QColor(0x1f, 0x6f, 0xb5));
  pintor.setPen(Qt::NoPen);
  const QPointF seta[] = {{2, 1}, {10, 6}, {2, 11}};
  pintor.drawPolygon(seta, 3);
  return QIcon(imagem);
}

// The left column: 273 pixels, or wider when an item of some group would not fit whole.
int LarguraOpcoes(const QListWidget& lista) {
  // The column's width is fixed once, when the window is built, so the items of all groups are
  // measured and not just those on show.
  int texto = 0;
  for (const GrupoMenu& grupo : TabelaMenu()) {
    for (const ItemMenu& item : grupo.itens) {
      texto = std::max(texto, lista.fontMetrics().horizontalAdvance(QString::fromUtf8(item.texto)));
    }
  }
  const int margens = 2 * lista.frameWidth() +
                      lista.style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      lista.style()->pixelMetric(QStyle::PM_SmallIconSize) + 24;
  // With margins of 60, a widest text of 150 gives 210 and the minimum of 273 holds; a text of 300
  // gives 360.
  return std::max(273, texto + margens);
}

QLabel* Rotulo(const QString& texto, QWidget* pai, bool habilitado = true) {
  auto* rotulo = new QLabel(texto, pai);
  rotulo->setEnabled(habilitado);
  return rotulo;
}

// While an operation runs the user's input is let through, to be dropped by the window's filter
// (EntradaRecusada): input left waiting would be replayed once the operation has ended.
void Processa(bool operacaoEmCurso) {
  QCoreApplication::processEvents(operacaoEmCurso ? QEventLoop::AllEvents
                                                  : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

TfrmQuadrel::TfrmQuadrel(Dialogos& dialogos, LocalizaPagina localiza, QWidget* parent)
    : QMainWindow(parent),
      dialogos_(dialogos),
      localiza_(std::move(localiza)),
      menu_([this](const ItemMenu& item) {
        // Decides which items are enabled: a direct operation needs a call that exists and takes
        // no arguments, and any other item needs a page name for which localiza_ gives a factory.
        if (item.direta) return OperacaoDisponivel(*item.direta);
        return item.pagina && static_cast<bool>(localiza_(item.pagina));
      }) {
  setWindowTitle(kTitulo);
  setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));

  auto* central = new QWidget(this);
  auto* coluna = new QVBoxLayout(central);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(0);
  auto* topo = new QWidget(central);
  topo->setObjectName("Topo");
  topo->setFixedHeight(51);
  MontaTopo(topo);
  coluna->addWidget(topo);
  auto* meio = new QHBoxLayout;
  meio->setSpacing(0);
  meio->addWidget(MontaMenu());
  meio->addWidget(MontaCliente(), 1);
  coluna->addLayout(meio, 1);
  auto* rodape = new QLabel(
      QStringLiteral("Sarvo Impressoras Fiscais - Nimbral, gerenciador de ECF"), central);
  rodape->setObjectName("EspacoInferior");
  rodape->setAlignment(Qt::AlignCenter);
  rodape->setStyleSheet(QStringLiteral("color: #f0f0f0; background: #0b3d6e; padding: 3px;"));
  coluna->addWidget(rodape);
  setCentralWidget(central);
  MontaBarraDeStatus();

  // Installed once the widgets exist, because eventFilter reads grupos_ and opcoes_. It sits on
  // the application so that keys are seen whichever child has the focus.
  qApp->installEventFilter(this);
  DefineJanela(this);
  // Comes last: it puts images on the labels, fills the option list and may open an error box over
  // this window.
  FormCreate();
}

TfrmQuadrel::~TfrmQuadrel() {
  // Removed before the members are destroyed, so no event is filtered through a window half gone.
  qApp->removeEventFilter(this);
  // Cleared only if this window is still the registered one; another registered since then stays.
  if (&frmQuadrel() == this) DefineJanela(nullptr);
}

void TfrmQuadrel::MontaTopo(QWidget* pai) {
  auto* linha = new QHBoxLayout(pai);
  linha->setContentsMargins(0, 0, 0, 0);
  linha->setSpacing(0);
  auto* marca = new QLabel(QStringLiteral("<b>NIMBRAL</b><br><small>BETA 11.10</small>"), pai);
  marca->setObjectName("MarcaQuadrel");
  marca->setAlignment(Qt::AlignCenter);
  marca->setFixedWidth(205);
  marca->setStyleSheet(QStringLiteral("color: white; background: #0b3d6e;"));
  fundoTopo_ = new PicShow(pai);
  fundoTopo_->setObjectName("FundoTopo");
  auto* logo = new QLabel(QStringLiteral("<b>SARVO</b>"), pai);
  logo->setObjectName("LogoSarvo");
  logo->setAlignment(Qt::AlignCenter);
  logo->setFixedWidth(120);
  logo->setStyleSheet(QStringLiteral("color: #0b3d6e; background: white; font-size: 18px;"));
  linha->addWidget(marca);
  linha->addWidget(fundoTopo_, 1);
  linha->addWidget(logo);
}

QWidget* TfrmQuadrel::MontaMenu() {
  auto* menu = new QWidget;
  menu->setObjectName("Menu");
  menu->setFixedWidth(205);
  auto* coluna = new QVBoxLayout(menu);
  coluna->setContentsMargins(2, 4, 2, 4);
  // Button height plus spacing makes 30 pixels, so the labels keep that pitch if kAlturaBotao
  // changes, as long as it does not exceed 30.
  coluna->setSpacing(30 - kAlturaBotao);
  const char* const nomes[] = {"Ecf",          "Operacoes",      "Intervencao",
                               "Programacoes", "Status",         "Relatorios",
                               "CupomFiscal",  "CupomNaoFiscal", "Comandos"};
  // grupos_[i] belongs to group i + 1: index 0 is group 1 (F1) and index 8 is group 9 (F9). They
  // are plain labels without a click signal, so eventFilter recognises presses on them.
  for (int i = 0; i < 9; ++i) {
    grupos_[i] = new QLabel(menu);
    grupos_[i]->setObjectName(nomes[i]);
    grupos_[i]->setFixedSize(kLarguraBotao, kAlturaBotao);
    grupos_[i]->setCursor(Qt::PointingHandCursor);
    coluna->addWidget(grupos_[i]);
  }
  coluna->addSpacing(12);
  auto* atalhos = new QGroupBox(QStringLiteral("Atalhos"), menu);
  atalhos->setObjectName("grpAtalhos");
  QFont menor = atalhos->font();
  menor.setPointSizeF(menor.pointSizeF() * 0.85);
  atalhos->setFont(menor);
  auto* legenda = new QVBoxLayout(atalhos);
  legenda->setSpacing(1);
  for (const char* texto :
       {"F1 = ECF", "F2 = Operações", "F3 = Intervenção Técnica", "F4 = Programações",
        "F5 = Status", "F6 = Relatórios", "F7 = Cupom Fiscal", "F8 = Cupom Não Fiscal",
        "F9 = Comandos ECF 2E", "F12 = Ajuda", "Alt+<Letra> = Op Menu Atual"}) {
    legenda->addWidget(Rotulo(QString::fromUtf8(texto), atalhos));
  }
  coluna->addWidget(atalhos);
  coluna->addStretch(1);
  return menu;
}

QWidget* TfrmQuadrel::MontaCliente() {
  auto* cliente = new QWidget;
  cliente->setObjectName("Cliente");
  auto* coluna = new QVBoxLayout(cliente);
  coluna->setContentsMargins(4, 4, 4, 4);

  tituloOperacao_ = new QLabel(cliente);
  tituloOperacao_->setObjectName("TituloOperacao");
  tituloOperacao_->setFixedHeight(kAlturaTitulo);
  coluna->addWidget(tituloOperacao_);

  auto* meio = new QHBoxLayout;
  auto* esquerda = new QWidget(cliente);
  esquerda->setObjectName("ConteudoEsquerda");
  auto* colunaEsquerda = new QVBoxLayout(esquerda);
  colunaEsquerda->setContentsMargins(0, 0, 0, 0);
  opcoes_ = new QListWidget(esquerda);
  esquerda->setFixedWidth(LarguraOpcoes(*opcoes_));
  opcoes_->setObjectName("Opcoes");
  opcoes_->setSelectionMode(QAbstractItemView::SingleSelection);
  opcoes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(opcoes_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ClicaItem(opcoes_->row(item)); });
  colunaEsquerda->addWidget(opcoes_, 1);

  statusImpressora_ = new QGroupBox(QStringLiteral(" Informações da Impressora "), esquerda);
  statusImpressora_->setObjectName("GroupBox1");
  statusImpressora_->setToolTip(
      QStringLiteral("Clique aqui para atualizar o status da impressora"));
  auto* grade = new QGridLayout(statusImpressora_);
  // The printer search (BuscaImpressoraJanela) finds these labels by their names.
  const struct {
    const char* nome;
    const char* texto;
    int linha, coluna;
  } rotulos[] = {{"ConexaoImpressora", "Impressora conectada", 0, 0},
                 {"SensorPapel", "Sem papel", 0, 1},
                 {"StatusCupom", "Cupom Aberto", 1, 0},
                 {"StatusRedZ", "Z Pendente", 1, 1},
                 {"StatusIntervencao", "Intervenção", 2, 0}};
  for (const auto& rotulo : rotulos) {
    // The last argument creates the label disabled, so all five indicators start greyed.
    QLabel* label = Rotulo(QString::fromUtf8(rotulo.texto), statusImpressora_, false);
    label->setObjectName(rotulo.nome);
    grade->addWidget(label, rotulo.linha, rotulo.coluna);
  }
  QLabel* strStatusMFD = Rotulo(QStringLiteral("Status MFD:"), statusImpressora_);
  strStatusMFD->setObjectName("strStatusMFD");
  // A large memory's totals are wider than the box: they wrap instead of being cut.
  strStatusMFD->setWordWrap(true);
  grade->addWidget(strStatusMFD, 3, 0, 1, 2);
  statusMFD_ = new QProgressBar(statusImpressora_);
  statusMFD_->setObjectName("StatusMFD");
  statusMFD_->setValue(0);
  grade->addWidget(statusMFD_, 4, 0, 1, 2);
  colunaEsquerda->addWidget(statusImpressora_);
  meio->addWidget(esquerda);

  clienteDireita_ = new QWidget(cliente);
  clienteDireita_->setObjectName("ClienteDireita");
  // Hidden between a group change and the next item, it keeps its place: the left column stays.
  QSizePolicy politica = clienteDireita_->sizePolicy();
  politica.setRetainSizeWhenHidden(true);
  clienteDireita_->setSizePolicy(politica);
  auto* colunaDireita = new QVBoxLayout(clienteDireita_);
  colunaDireita->setContentsMargins(0, 0, 0, 0);
  tituloPagina_ = new QWidget(clienteDireita_);
  tituloPagina_->setObjectName("ClienteDireitaTitulo");
  tituloPagina_->setStyleSheet(QStringLiteral("background: #dde8f3;"));
  auto* linhaTitulo = new QHBoxLayout(tituloPagina_);
  linhaTitulo->setContentsMargins(4, 2, 4, 2);
  iconeSubMenu_ = new QLabel(tituloPagina_);
  iconeSubMenu_->setObjectName("Icon_SubMenu");
  iconeSubMenu_->setPixmap(IconeOpcao().pixmap(12, 12));
  tituloSubMenu_ = new QLabel(tituloPagina_);
  tituloSubMenu_->setObjectName("TituloSub_Menu");
  tituloSubMenu_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  linhaTitulo->addWidget(iconeSubMenu_);
  linhaTitulo->addWidget(tituloSubMenu_, 1);
  tituloPagina_->hide();
  colunaDireita->addWidget(tituloPagina_);
  conteudo_ = new QWidget(clienteDireita_);
  conteudo_->setObjectName("ClienteDireitaConteudo");
  auto* celula = new QGridLayout(conteudo_);
  celula->setContentsMargins(0, 0, 0, 0);
  lblOcupado_ = new QLabel(QStringLiteral("Por Favor Aguarde..."), conteudo_);
  lblOcupado_->setObjectName("lblOcupado");
  lblOcupado_->setAlignment(Qt::AlignCenter);
  lblOcupado_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lblOcupado_->hide();
  // The busy label and the scroll area share cell (0, 0) and overlap, which is why ExecutaLancador
  // raises the area when it shows a page.
  celula->addWidget(lblOcupado_, 0, 0);
  // Pages are hosted in a scroll area: a page taller or wider than the panel scrolls instead of
  // growing the window, so the user log below stays on the screen.
  rolagem_ = new QScrollArea(conteudo_);
  rolagem_->setObjectName("RolagemPagina");
  rolagem_->setWidgetResizable(true);
  rolagem_->setFrameShape(QFrame::NoFrame);
  rolagem_->hide();
  celula->addWidget(rolagem_, 0, 0);
  colunaDireita->addWidget(conteudo_, 1);
  meio->addWidget(clienteDireita_, 1);
  coluna->addLayout(meio, 1);

  auto* inferior = new QWidget(cliente);
  inferior->setObjectName("ClienteInferior");
  inferior->setFixedHeight(150);
  auto* linhaInferior = new QHBoxLayout(inferior);
  linhaInferior->setContentsMargins(0, 0, 0, 0);
  retornoUsuario_ = new QListWidget(inferior);
  retornoUsuario_->setObjectName("RetornoUsuario");
  linhaInferior->addWidget(retornoUsuario_, 1);
  auto* botoes = new QVBoxLayout;
  btAjuda_ = new QToolButton(inferior);
  btAjuda_->setObjectName("btAjuda");
  btAjuda_->setText(QStringLiteral("?"));
  btAjuda_->setToolTip(QStringLiteral("Ajuda (F12)"));
  btSalvar_ = new QPushButton(QStringLiteral("Salvar"), inferior);
  btSalvar_->setObjectName("btSalvar");
  btLimpar_ = new QPushButton(QStringLiteral("Limpar"), inferior);
  btLimpar_->setObjectName("btLimpar");
  connect(btAjuda_, &QToolButton::clicked, this, [this] { AcionaAjuda(); });
  connect(btSalvar_, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(btLimpar_, &QPushButton::clicked, this, [this] { Limpar(); });
  botoes->addWidget(btAjuda_);
  botoes->addWidget(btSalvar_);
  botoes->addWidget(btLimpar_);
  botoes->addStretch(1);
  linhaInferior->addLayout(botoes);
  coluna->addWidget(inferior);
  return cliente;
}

void TfrmQuadrel::MontaBarraDeStatus() {
  const int larguras[] = {50, 600, 80};
  const char* const textos[] = {"Status:", "", ""};
  // Panel 0 keeps its caption and panel 2 receives the date in showEvent. The widths are minimums,
  // so a longer text can still widen its panel.
  for (int i = 0; i < 3; ++i) {
    painelStatus_[i] = new QLabel(QString::fromUtf8(textos[i]), statusBar());
    painelStatus_[i]->setObjectName(QStringLiteral("PainelStatus%1").arg(i));
    painelStatus_[i]->setMinimumWidth(larguras[i]);
    statusBar()->addWidget(painelStatus_[i]);
  }
}

// The folder is written in cp1252, as every text of the file.
bool TfrmQuadrel::GravaPastasIniciais(std::string& erro) {
  const std::string pasta = platform::HostProgramFolder();
  platform::IniFile ini = IniDoPrograma();
  for (const char* chave : {"Path", "PathRFD"}) {
    if (ini.ReadString("Sistema", chave, "C:\\") == "C:\\" &&
        !ini.WriteString("Sistema", chave, Texto1252::DeUtf8(pasta).Bytes())) {
      erro = "Não foi possível gravar o arquivo \"" + ini.Path() + "\".";
      return false;
    }
  }
  return true;
}

void TfrmQuadrel::FormCreate() {
  timeOutComandos_ = IniDoPrograma().ReadString("Sistema", "TimeOutComandos", "6");
  // A file that cannot be written (a read-only program folder) is said; the window is built whole.
  if (std::string erro; !GravaPastasIniciais(erro)) MostraErro(erro, kTitulo);
  // Groups 2 to 9 get the normal image and group 1 the highlighted one, matching the title image
  // of group 1 loaded below. The first image that fails ends the setup, so the user sees one error
  // box and not one per group.
  for (int grupo = 2; grupo <= 9; ++grupo) {
    if (!CarregaImagem(grupos_[grupo - 1], ImagemNormal(grupo))) return;
  }
  if (!CarregaImagem(grupos_[0], ImagemDestacada(1))) return;
  PreencheOpcoes();
  CarregaImagem(tituloOperacao_, ImagemTitulo(1));
}

void TfrmQuadrel::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  platform::LocalTime hoje = platform::ToLocalTime(platform::CurrentClock().WallNow());
  // Day and month are padded to two digits: 5 March 2024 shows as 05/03/2024. The date is read at
  // each show and does not change while the window stays open.
  painelStatus_[2]->setText(QStringLiteral("%1/%2/%3")
                                .arg(hoje.day, 2, 10, QLatin1Char('0'))
                                .arg(hoje.month, 2, 10, QLatin1Char('0'))
                                .arg(hoje.year));
}

bool TfrmQuadrel::CarregaImagem(QLabel* destino, const std::string& arquivo) {
  QPixmap imagem;
  // Folder and file name are joined as they are, so one of them must carry the separator. On
  // failure the label keeps the picture it had.
  if (!imagem.load(Q(platform::CurrentDirectory() + arquivo))) {
    MostraErro("Não foi possível abrir o arquivo \"" + arquivo + "\".", kTitulo);
    return false;
  }
  destino->setPixmap(imagem);
  return true;
}

bool TfrmQuadrel::AtualizaMenu(int grupo) {
  // Read before SelecionaGrupo changes the current group, because the old label needs its normal
  // image back.
  const int anterior = menu_.MenuAtual();
  // This is the only case that returns false: the group was not changed and the page is untouched.
  // An image that fails later still returns true, since the menu has moved by then.
  if (!menu_.SelecionaGrupo(grupo, formAtual_ != nullptr)) return false;
  lblOcupado_->hide();
  if (formAtual_) {
    LiberaPagina();
    Processa(OperacaoEmAndamento());
    tituloPagina_->hide();
    clienteDireita_->hide();
  }
  // Going from group 1 to 5, grupos_[0] gets the normal image and grupos_[4] the highlighted one.
  // Restoring the old label first means that, if both groups are the same, the label ends
  // highlighted.
  if (!CarregaImagem(grupos_[anterior - 1], ImagemNormal(anterior))) return true;
  if (!CarregaImagem(grupos_[grupo - 1], ImagemDestacada(grupo))) return true;
  PreencheOpcoes();
  CarregaImagem(tituloOperacao_, ImagemTitulo(grupo));
  return true;
}

void TfrmQuadrel::PreencheOpcoes() {
  opcoes_->clear();
  // Local to the function because a QPixmap may only be made once the application object exists;
  // drawn on the first fill and reused afterwards.
  static const QIcon icone = IconeOpcao();
  const auto& itens = menu_.Grupo().itens;
  for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
    auto* item = new QListWidgetItem(icone, QString::fromUtf8(itens[i].texto), opcoes_);
    // An unavailable item is greyed and not left out, so list rows stay equal to the item indexes
    // of menu_ that ClicaItem, TrataTecla and ReselecionaItem use.
    if (!menu_.Disponivel(i)) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
}

void TfrmQuadrel::LiberaPagina() {
  // Works without a page too, just hiding the area and resetting the state; the error path of
  // ExecutaLancador needs this when the factory itself threw.
  if (formAtual_) {
    formAtual_->close();
    // Takes the page out of the scroll area before deleting it, so the area no longer holds it.
    if (rolagem_->widget() == formAtual_) rolagem_->takeWidget();
    delete formAtual_;
  }
  rolagem_->hide();
  formAtual_ = nullptr;
  formAtualVisivel_ = false;
}

void TfrmQuadrel::ClicaGrupo(int grupo) {
  if (OperacaoEmAndamento()) return;
  // The page is asked only when the group really changes, so pressing the current group does not
  // disturb a field being edited.
  if (grupo != menu_.MenuAtual() && !SaiDaPagina()) return;
  AtualizaMenu(grupo);
}

void TfrmQuadrel::ClicaItem(int item) {
  // Guards the mouse route. TrataTecla makes the same test for the keyboard, and EscolheItem
  // itself has none, so a new caller must check first.
  if (OperacaoEmAndamento()) return;
  EscolheItem(item);
}

void TfrmQuadrel::EscolheItem(int i) {
  const ItemMenu* item = menu_.EscolheItem(i);
  // Null means that menu_ accepted no choice; the open page then stays as it is.
  if (!item) return;
  if (formAtual_) {
    // A page that refuses to be left ends the choice here, before anything is freed or hidden.
    if (!SaiDaPagina()) return;
    LiberaPagina();
  }
  tituloPagina_->hide();
  clienteDireita_->show();
  lblOcupado_->show();
  // The matching TerminaOperacao is inside ExecutaDireta and ExecutaLancador. A new way out of
  // either must call it too, or the window goes on refusing input.
  IniciaOperacao();
  if (item->direta) {
    ExecutaDireta(*item->direta);
  } else {
    ExecutaLancador(*item);
  }
}

void TfrmQuadrel::ExecutaLancador(const ItemMenu& item) {
  // A QPointer becomes null if the control is deleted while events are processed below, so the
  // later test does not read a dead widget.
  QPointer<QWidget> foco;
  try {
    FabricaPagina fabrica = localiza_(item.pagina);
    PageWidget* pagina = fabrica ? fabrica() : nullptr;
    if (!pagina) throw std::runtime_error(std::string("A página ") + item.pagina + " não existe.");
    // Recorded before Abre runs, so that LiberaPagina can find and free the page if Abre throws.
    formAtual_ = pagina;
    // Must precede Abre, which may depend on it. A negative tag in the menu table leaves the
    // page's own value.
    if (item.tag >= 0) pagina->Tag = item.tag;
    rolagem_->setWidget(pagina);
    rolagem_->show();
    rolagem_->raise();
    pagina->setVisible(true);
    pagina->Abre();
    // The control the page chose keeps the focus once the window has reselected its item; a page
    // that chose none gives it to its first input, so what is typed at once lands there.
    foco = pagina->focusWidget();
    if (!foco) foco = pagina->PrimeiraEntrada();
    // Set after Abre, so the menu's help context replaces one the page may have given itself. In
    // the same way a legend in the menu table replaces the page's title, and without one the
    // page's title is shown.
    pagina->ContextoAjuda = item.ajuda;
    if (item.legenda) pagina->setWindowTitle(QString::fromUtf8(item.legenda));
    MostraSubTitulo(pagina->windowTitle());
    formAtualVisivel_ = true;
    Processa(OperacaoEmAndamento());
  } catch (const std::exception& erro) {
    // Undoes the launch: the page is freed, the busy label hidden and the last item forgotten. The
    // operation ends before the error box opens, so the box does not wait for an answer with the
    // operation still counted.
    LiberaPagina();
    lblOcupado_->hide();
    menu_.EsqueceUltimoItem();
    TerminaOperacao();
    MostraErro(erro.what(), kTitulo);
    return;
  }
  TerminaOperacao();
  ReselecionaItem();
  // TerminaOperacao may have processed events, so the page is tested again before its focus is
  // set.
  if (!formAtual_) return;
  // ReselecionaItem has just given the focus to the option list; this takes it back to the page,
  // or to the page as a whole when the chosen control is gone.
  if (foco && formAtual_->isAncestorOf(foco)) {
    foco->setFocus();
  } else {
    formAtual_->setFocus();
  }
}

void TfrmQuadrel::ExecutaDireta(const OperacaoDireta& operacao) {
  tituloPagina_->hide();
  // The result is not needed: a declined question and a finished call leave the window in the same
  // state.
  ExecutaOperacaoDireta(operacao, *this);
  TerminaOperacao();
  // AdicionaRetorno hides the label when a line has "<-", but a declined question, or a failure
  // set to write no closing line, produces none.
  lblOcupado_->hide();
  ReselecionaItem();
}

void TfrmQuadrel::MostraSubTitulo(const QString& legenda) {
  tituloSubMenu_->setText(QStringLiteral(" ") + legenda);
  tituloSubMenu_->setToolTip(legenda);
  iconeSubMenu_->setToolTip(legenda);
  tituloPagina_->show();
}

void TfrmQuadrel::ReselecionaItem() {
  // With -1 there is no item to return to, and neither the selection nor the focus moves.
  if (menu_.ItemUltimaOperacao() == -1) return;
  opcoes_->setCurrentRow(menu_.ItemUltimaOperacao());
  opcoes_->setFocus();
}

void TfrmQuadrel::AcionaAjuda() {
  if (OperacaoEmAndamento()) return;
  dialogos_.MostraAjuda(this, ContextoAjudaAtual());
}

int TfrmQuadrel::ContextoAjudaAtual() const {
  // The open page's context comes first; without a page the menu supplies its own.
  return formAtual_ ? formAtual_->ContextoAjuda : menu_.ContextoAjudaMenu();
}

bool TfrmQuadrel::EntradaRecusada(QObject* objeto, QEvent* evento) const {
  if (!OperacaoEmAndamento() || !EntradaDoUsuario(evento->type())) return false;
  auto* alvo = qobject_cast<QWidget*>(objeto);
  // Only widgets of this window are blocked. A dialog is a window of its own, so a question asked
  // during the operation can still be answered.
  if (!alvo || alvo->window() != this) return false;
  // Climbs from the target towards the window: the control stays usable if it, or a container
  // around it, carries the property.
  for (QWidget* w = alvo; w && w != this; w = w->parentWidget()) {
    if (w->property(kAtivoDuranteOperacao).toBool()) return false;
  }
  return true;
}

bool TfrmQuadrel::eventFilter(QObject* objeto, QEvent* evento) {
  // Tested before everything else, so refused input reaches neither the menu nor the page.
  if (EntradaRecusada(objeto, evento)) return true;
  if (evento->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 9; ++i) {
      if (objeto == grupos_[i]) {
        ClicaGrupo(i + 1);
        return true;
      }
    }
  } else if (evento->type() == QEvent::KeyPress) {
    // Qt also delivers key presses to the QWindow behind the widgets. That object is not a
    // QWidget, so the cast leaves it out and the key is not handled there as well.
    auto* alvo = qobject_cast<QWidget*>(objeto);
    if (alvo && alvo->window() == this) return TrataTecla(static_cast<QKeyEvent*>(evento));
  }
  return QMainWindow::eventFilter(objeto, evento);
}

// The window previews every key: F1..F9 choose a group, F12 the help, Alt+letter an item of the
// current group, Enter in the option list the selected item. All of them wait while an operation
// runs.
bool TfrmQuadrel::TrataTecla(QKeyEvent* tecla) {
  const int codigo = tecla->key();
  const bool alt = tecla->modifiers() & Qt::AltModifier;
  // The page has the first say on Enter and Esc. This is skipped during an operation, when a
  // default button must not be pressed.
  if (!OperacaoEmAndamento() && TeclaDaPagina(codigo)) return true;
  const bool doMenu =
      (codigo >= Qt::Key_F1 && codigo <= Qt::Key_F9) || codigo == Qt::Key_F12 ||
      (alt && codigo >= 0x20 && codigo < 0x7F) ||
      (opcoes_->hasFocus() && (codigo == Qt::Key_Return || codigo == Qt::Key_Enter));
  if (!doMenu) return false;
  // Reached when EntradaRecusada let the key through to a control that stays active: menu keys are
  // swallowed, while other keys have already been passed on above.
  if (OperacaoEmAndamento()) return true;
  if (codigo >= Qt::Key_F1 && codigo <= Qt::Key_F9) {
    // Qt numbers the function keys in sequence, so F1 gives 1 and F5 gives 5.
    const int grupo = codigo - Qt::Key_F1 + 1;
    if (grupo != menu_.MenuAtual() && !SaiDaPagina()) return true;
    AtualizaMenu(grupo);
    opcoes_->setFocus();
  } else if (codigo == Qt::Key_F12) {
    AcionaAjuda();
  } else if (alt) {
    // For letters the Qt key code is the upper-case ASCII code, so Alt+r arrives as 'R' (0x52).
    // The cast loses nothing, as the test above limits the code to below 0x7F.
    int item = menu_.ItemDoAtalho(static_cast<char>(codigo));
    // No item has this letter, so the key goes on to the focused widget.
    if (item < 0) return false;
    opcoes_->setCurrentRow(item);
    opcoes_->setFocus();
    EscolheItem(item);
  } else {
    // What remains is Enter with the focus in the option list.
    EscolheItem(opcoes_->currentRow());
  }
  return true;
}

// The focus leaves the page before a group change or another item frees it: a field that refuses
// to be left as it is (a partial CPF/CNPJ says so in a box and takes the focus back) keeps the
// page and its fields; then the page itself may refuse (unsaved changes the user keeps).
bool TfrmQuadrel::SaiDaPagina() {
  if (!formAtual_) return true;
  QWidget* foco = QApplication::focusWidget();
  if (foco && formAtual_->isAncestorOf(foco)) {
    // Moving the focus away makes the field run its leaving checks now, while the page still
    // exists.
    opcoes_->setFocus();
    // Lets a focus change queued by the field take effect before the focus is tested. User input
    // stays out, so another choice cannot start in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!formAtual_) return true;
    // Focus back inside the page means the field refused. With no focused widget at all,
    // isAncestorOf receives null and returns false, so leaving goes on.
    if (formAtual_->isAncestorOf(QApplication::focusWidget())) return false;
  }
  return formAtual_->PodeSair();
}

// In a page, Esc leaves the fields as they are and gives the focus back to the option list; Enter
// presses the focused push button, else the page's default button (a memo, a grid, a list or an
// open drop-down keeps its own Enter).
bool TfrmQuadrel::TeclaDaPagina(int codigo) {
  QWidget* foco = QApplication::focusWidget();
  if (!formAtual_ || !foco || !formAtual_->isAncestorOf(foco)) return false;
  if (codigo == Qt::Key_Escape) {
    opcoes_->setFocus();
    return true;
  }
  if (codigo != Qt::Key_Return && codigo != Qt::Key_Enter) return false;
  // The focus may be on an editor or viewport inside a grid, so its parents are examined as well.
  // The climb ends at the page because the focus was found inside it above.
  for (QWidget* w = foco; w != formAtual_; w = w->parentWidget()) {
    if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QAbstractItemView*>(w)) {
      return false;
    }
  }
  // With its list closed, a combo box does not keep Enter, which then goes to the default button.
  if (auto* combo = qobject_cast<QComboBox*>(foco); combo && combo->view()->isVisible()) {
    return false;
  }
  auto* botao = qobject_cast<QPushButton*>(foco);
  if (!botao) botao = formAtual_->BotaoPadrao();
  // Without a button to press, the key is left to the focused widget.
  if (!botao) return false;
  // On a disabled button click() does nothing, yet the key still counts as handled.
  botao->click();
  return true;
}

void TfrmQuadrel::AdicionaRetorno(const std::string& linha) {
  retornoUsuario_->addItem(Q(linha));
  retornoUsuario_->scrollToItem(retornoUsuario_->item(retornoUsuario_->count() - 1),
                                QAbstractItemView::PositionAtTop);
  // "<-" marks a result line, such as "<- " followed by MsgSucesso from a direct operation, so the
  // wait message is no longer needed.
  if (linha.find("<-") != std::string::npos) lblOcupado_->hide();
  // Lets the new line be painted while the operation still blocks the main loop. Event handlers
  // may therefore run inside this call, and callers must allow for that.
  Processa(OperacaoEmAndamento());
}

std::vector<std::string> TfrmQuadrel::LinhasRetorno() const {
  std::vector<std::string> linhas;
  for (int i = 0; i < retornoUsuario_->count(); ++i) {
    linhas.push_back(retornoUsuario_->item(i)->text().toStdString());
  }
  return linhas;
}

void TfrmQuadrel::Salvar() {
  std::string arquivo = NomeLogUsuario(platform::HostProgramFolder());
  if (!SalvaLogUsuario(arquivo, LinhasRetorno())) {
    MostraErro("Não foi possível criar o arquivo \"" + arquivo + "\".", kTitulo);
    return;
  }
  Informa("Salvo com sucesso!");
}

void TfrmQuadrel::Limpar() {
  retornoUsuario_->clear();
}

// This and the dialog methods below pass the request to dialogos_ with this window as the first
// argument.
bool TfrmQuadrel::Pergunta(const std::string& texto, const std::string& titulo) {
  return dialogos_.Pergunta(this, texto, titulo);
}

Janela::Resposta TfrmQuadrel::PerguntaSimNaoCancelar(const std::string& texto,
                                                     const std::string& titulo) {
  return dialogos_.PerguntaSimNaoCancelar(this, texto, titulo);
}

void TfrmQuadrel::MostraErro(const std::string& texto, const std::string& titulo) {
  dialogos_.MostraErro(this, texto, titulo);
}

void TfrmQuadrel::Informa(const std::string& texto) {
  dialogos_.Informa(this, texto);
}

void TfrmQuadrel::Avisa(const std::string& texto, const std::string& titulo) {
  dialogos_.Avisa(this, texto, titulo);
}

bool TfrmQuadrel::SelecionaPasta(std::string& pasta, const std::string& titulo) {
  return dialogos_.SelecionaPasta(this, pasta, titulo);
}

bool TfrmQuadrel::SalvaArquivo(std::string& arquivo, const std::string& extensao,
                               const std::string& filtro) {
  return dialogos_.SalvaArquivo(this, arquivo, extensao, filtro);
}

void TfrmQuadrel::IniciaOperacao() {
  // Operations may nest: going from 0 to 1 sets the wait cursor, while 1 to 2 only counts.
  if (operacoes_++ == 0) setCursor(Qt::WaitCursor);
}

void TfrmQuadrel::TerminaOperacao() {
  // Only the outermost end restores the cursor; going from 2 to 1 leaves it waiting. The count
  // must still be 1 while events are processed, or EntradaRecusada would let the waiting input
  // through.
  if (operacoes_ == 1) {
    // Input that came in during the operation is dropped now, while it is still held.
    QCoreApplication::processEvents();
    unsetCursor();
  }
  // A call without a matching start leaves the count at 0.
  if (operacoes_ > 0) --operacoes_;
  if (operacoes_ == 0 && fechaPendente_) {
    fechaPendente_ = false;
    // Posted to the event loop, so the window closes after the functions still working with it
    // have returned.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TfrmQuadrel::closeEvent(QCloseEvent* evento) {
  // Closing now would take the window from under the running call, so the request is refused. A
  // yes is remembered for TerminaOperacao and not asked again; after a no, the next attempt asks
  // once more.
  if (OperacaoEmAndamento()) {
    evento->ignore();
    if (!fechaPendente_) {
      fechaPendente_ = Pergunta("Há uma operação em andamento. Fechar ao terminar?", "Nimbral");
    }
    return;
  }
  QMainWindow::closeEvent(evento);
}

std::string TfrmQuadrel::LePathRFD() const {
  return PathRFDDoIni();
}

std::string TfrmQuadrel::PathRFDDoIni() {
  platform::IniFile ini = IniDoPrograma();
  // Without the key, the current directory is used. A stored value is converted from cp1252 to
  // UTF-8, the reverse of what GravaPastasIniciais does when writing.
  if (!ini.ValueExists("Sistema", "PathRFD")) return platform::CurrentDirectory();
  return Texto1252::DeBytes(ini.ReadString("Sistema", "PathRFD", "")).Utf8();
}

}  // namespace nimbral
