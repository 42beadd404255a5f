/*
 * Connects the printer search to a live window: the constructor looks up the widgets, builds the
 * screen adapter and the search on top of them, and installs event filters. From then on
 * eventFilter starts the work, through the modal splash on the window's first Show or directly on
 * a click on the status box. Both routes end in DetectaImpressora.
 */
#include "manager/main/BuscaImpressoraJanela.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <utility>

#include "manager/main/Splash.h"
#include "manager/window/Janela.h"

namespace nimbral {

namespace {

template <class W>
W* Procura(QWidget& janela, const char* nome) {
  return janela.findChild<W*>(QString::fromLatin1(nome));
}

}  // namespace

BuscaImpressoraJanela::BuscaImpressoraJanela(QWidget& janela, std::string& portaSelecionada,
                                             const std::string& timeOutComandos,
                                             std::unique_ptr<TformSplash> splash)
    : QObject(&janela), janela_(&janela), splash_(std::move(splash)) {
  if (!splash_) splash_ = std::make_unique<TformSplash>(std::function<void()>{}, &janela);
  splash_->DefineBusca([this] {
    // Emptying the member before the call makes the work run once, even if the splash calls back
    // again while it is still running.
    if (antesDaBusca_) std::exchange(antesDaBusca_, nullptr)();
    DetectaImpressora();
  });
  WidgetsStatus widgets;
  widgets.ConexaoImpressora = Procura<QLabel>(janela, "ConexaoImpressora");
  widgets.SensorPapel = Procura<QLabel>(janela, "SensorPapel");
  widgets.StatusCupom = Procura<QLabel>(janela, "StatusCupom");
  widgets.StatusRedZ = Procura<QLabel>(janela, "StatusRedZ");
  widgets.StatusIntervencao = Procura<QLabel>(janela, "StatusIntervencao");
  widgets.strStatusMFD = Procura<QLabel>(janela, "strStatusMFD");
  widgets.StatusMFD = Procura<QProgressBar>(janela, "StatusMFD");
  widgets.PainelStatus = Procura<QLabel>(janela, "PainelStatus1");
  // tela_ must exist first, because busca_ is built on a reference to it; members are destroyed in
  // reverse order, so busca_ also goes before it.
  tela_ = std::make_unique<BuscaImpressoraTela>(widgets, splash_.get());
  busca_ = std::make_unique<BuscaImpressora>(*tela_, portaSelecionada, timeOutComandos);

  caixaStatus_ = Procura<QWidget>(janela, "GroupBox1");
  if (caixaStatus_) caixaStatus_->installEventFilter(this);
  janela.installEventFilter(this);
}

BuscaImpressoraJanela::~BuscaImpressoraJanela() = default;

void BuscaImpressoraJanela::MostraSplash() {
  splash_->exec();
}

void BuscaImpressoraJanela::DetectaImpressora() {
  busca_->DetectaImpressora();
}

// The labels of the box take no clicks (a disabled one gets none at all), so a click on one of
// them reaches the box.
bool BuscaImpressoraJanela::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == caixaStatus_ && evento->type() == QEvent::MouseButtonRelease) {
    // The search holds the window like any operation: input meanwhile is dropped, not replayed.
    OperacaoEmCurso emCurso(frmQuadrel());
    DetectaImpressora();
  } else if (objeto == janela_ && evento->type() == QEvent::Show && !mostrada_) {
    // Set before the splash opens: exec() runs its own event loop, and a second Show arriving
    // there would otherwise open the splash again.
    mostrada_ = true;
    MostraSplash();
  }
  // The base filter returns false, so the box and the window still handle the event themselves.
  return QObject::eventFilter(objeto, evento);
}

}  // namespace nimbral
