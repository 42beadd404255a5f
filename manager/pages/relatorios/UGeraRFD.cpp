/*
 * Shows the choices for an RFD file and drives its generation in small steps, so the window stays
 * alive meanwhile. btIniciarClick locks the page, packs the choices into a Pedido and hands it to
 * logica_; after that timerPasso_ calls Passo until the logic says there is nothing left. Passo is
 * also the single place where a run is wound up, so whatever btIniciarClick switches on
 * (animation, wait cursor, locked controls) has to be undone there.
 */
#include "manager/pages/relatorios/UGeraRFD.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "manager/generation/Esperas.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/EmAndamento.h"
#include "manager/pages/kit/Formulario.h"
#include "platform/Clock.h"

namespace nimbral {

namespace {

// Both sides count months and days from 1, so nothing is shifted; the casts are there because
// chrono's month and day take unsigned values.
Data DataDe(const QDate& data) {
  return Data{std::chrono::year(data.year()),
              std::chrono::month(static_cast<unsigned>(data.month())),
              std::chrono::day(static_cast<unsigned>(data.day()))};
}

CampoData* Calendario(const char* nome, const QDate& data, QWidget* pai) {
  auto* picker = new CampoData(pai, true);
  picker->setObjectName(nome);
  picker->setDate(data);
  return picker;
}

// Holds a Z number of up to 6 characters; the length is the one limit set here, digits are not
// enforced.
QLineEdit* EditZ(const char* nome, QWidget* pai) {
  auto* edit = new QLineEdit(pai);
  edit->setObjectName(nome);
  edit->setMaxLength(6);
  return edit;
}

}  // namespace

TGeraRFD::TGeraRFD() : PageWidget("TGeraRFD", QStringLiteral("Gera Ato Cotepe"), 48) {
  Formulario f(this);
  rgIntervaloGeracao_ = f.Opcoes("rgIntervaloGeracao", QStringLiteral("Intervalo de geração"),
                                 {QStringLiteral("por Data"), QStringLiteral("por Redução Z")});
  // Set before the signals are connected, so no handler runs yet; the end of the constructor calls
  // them by hand.
  rgIntervaloGeracao_->DefineIndice(0);

  // The date pickers sit in the edits' place: one of each pair shows, by the interval chosen.
  grbIntervalo_ = new QGroupBox(QStringLiteral("Intervalo"), this);
  grbIntervalo_->setObjectName("grbIntervalo");
  auto* intervalo = new QFormLayout(grbIntervalo_);
  const platform::LocalTime agora = platform::ToLocalTime(platform::CurrentClock().WallNow());
  const QDate hoje(agora.year, agora.month, agora.day);
  edtInicio_ = EditZ("edtInicio", grbIntervalo_);
  edtFim_ = EditZ("edtFim", grbIntervalo_);
  // One month back by the calendar: Qt moves a day the month lacks to its last day, so 31 March
  // starts at 28 or 29 February.
  dtpInicio_ = Calendario("dtpInicio", hoje.addMonths(-1), grbIntervalo_);
  dtpFim_ = Calendario("dtpFim", hoje, grbIntervalo_);
  // Each row holds an edit and a picker side by side; the hidden one takes no room, so the visible
  // one seems to be alone.
  for (auto [rotulo, edit, picker] : {std::tuple{QStringLiteral("Inicio:"), edtInicio_, dtpInicio_},
                                      std::tuple{QStringLiteral("Fim:"), edtFim_, dtpFim_}}) {
    auto* lugar = new QHBoxLayout;
    lugar->addWidget(edit);
    lugar->addWidget(picker);
    intervalo->addRow(rotulo, lugar);
  }
  f.Linha(QString(), grbIntervalo_);

  rgTipoGeracao_ = f.Opcoes("rgTipoGeracao", QStringLiteral("Tipo de  geração"),
                            {QStringLiteral("por Texto"), QStringLiteral("pela Leitura Binária")});
  rgTipoGeracao_->DefineIndice(0);
  rgArquivoGerado_ =
      f.Opcoes("rgArquivoGerado", QStringLiteral("Arquivo gerado"),
               {QStringLiteral("Arquivo único"), QStringLiteral("Um arquivo por dia")});
  rgArquivoGerado_->setToolTip(QStringLiteral("Defini o número de arquivos gerados por período"));
  rgArquivoGerado_->DefineIndice(1);

  Progresso_ = new QProgressBar(this);
  Progresso_->setObjectName("Progresso");
  // A starting range until MostraProgresso sets the maximum of the real run.
  Progresso_->setRange(0, 100);
  Progresso_->setValue(0);
  f.Linha(QStringLiteral("Progresso: "), Progresso_);
  lblEmAndamento_ = f.Andamento();

  btIniciar_ = f.Botao("btIniciar", QStringLiteral("Iniciar"));
  btExplorar_ = f.Botao("btExplorar", QStringLiteral("Explorar"));
  btExplorar_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  btExplorar_->setToolTip(QStringLiteral("Visualizar arquivos"));
  // Kept in a member so that Habilita can leave it out.
  btParar_ = f.Parar(logica_);

  timerPasso_ = new QTimer(this);
  timerPasso_->setInterval(static_cast<int>(esperas::kPassoPagina.count()));
  connect(timerPasso_, &QTimer::timeout, this, &TGeraRFD::Passo);
  connect(rgIntervaloGeracao_, &GrupoOpcoes::mudou, this, &TGeraRFD::rgIntervaloGeracaoClick);
  connect(rgTipoGeracao_, &GrupoOpcoes::mudou, this, &TGeraRFD::rgTipoGeracaoClick);
  connect(btIniciar_, &QPushButton::clicked, this, &TGeraRFD::btIniciarClick);
  connect(btExplorar_, &QPushButton::clicked, this, &TGeraRFD::btExplorarClick);
  // Brings the fields in line with the starting choices, which were made before the connections.
  rgIntervaloGeracaoClick();
  rgTipoGeracaoClick();
}

// Focuses the first field of the pair in use. The cast gives both branches one pointer type, as an
// edit and a picker have no conversion between them.
void TGeraRFD::Abre() {
  (rgIntervaloGeracao_->Indice() == 1 ? static_cast<QWidget*>(edtInicio_) : dtpInicio_)->setFocus();
}

void TGeraRFD::rgIntervaloGeracaoClick() {
  const bool porReducao = rgIntervaloGeracao_->Indice() == 1;
  edtInicio_->setVisible(porReducao);
  edtFim_->setVisible(porReducao);
  dtpInicio_->setVisible(!porReducao);
  dtpFim_->setVisible(!porReducao);
}

void TGeraRFD::rgTipoGeracaoClick() {
  const bool binaria = rgTipoGeracao_->Indice() == 1;
  rgArquivoGerado_->setEnabled(binaria);
  // Reading as text goes with one file per day, so the choice returns to that; the binary reading
  // leaves it to the user.
  if (!binaria) rgArquivoGerado_->DefineIndice(1);
}

void TGeraRFD::timerEmAndamentoTimer() {
  lblEmAndamento_->Avanca();
}

// The page's controls, all but "Parar", which follows the run.
void TGeraRFD::Habilita(bool habilitada) {
  // Direct children are enough: Qt disables what lies inside a disabled widget, so the edits and
  // pickers follow grbIntervalo_.
  for (QWidget* controle : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (controle != btParar_) controle->setEnabled(habilitada);
  }
}

void TGeraRFD::btIniciarClick() {
  // A second start during a run would replace its request and lock the page again.
  if (logica_.Rodando()) return;
  // Dates are checked just when they are the interval in use. Leaving here is free, since nothing
  // has been locked yet.
  if (rgIntervaloGeracao_->Indice() == 0 &&
      (!DataPreenchida(dtpInicio_, QStringLiteral("Inicio")) ||
       !DataPreenchida(dtpFim_, QStringLiteral("Fim")))) {
    return;
  }
  Habilita(false);
  GeraRFD::Pedido pedido;
  // The request carries both ranges whatever was chosen; porReducao tells which one counts.
  pedido.porReducao = rgIntervaloGeracao_->Indice() == 1;
  pedido.binaria = rgTipoGeracao_->Indice() == 1;
  pedido.arquivoUnico = rgArquivoGerado_->Indice() == 0;
  pedido.inicio = DataDe(dtpInicio_->date());
  pedido.fim = DataDe(dtpFim_->date());
  pedido.inicioZ = edtInicio_->text().toStdString();
  pedido.fimZ = edtFim_->text().toStdString();
  lblEmAndamento_->Inicia();
  // Qt stacks override cursors, so this one needs exactly one restore, which Passo does.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (logica_.Inicia(pedido)) {
    MostraProgresso();
    timerPasso_->start();
    return;
  }
  // The run did not start, so one tick is made by hand to unlock the page. This relies on
  // logica_.Passo() answering false when nothing runs: with true the page would stay locked, as
  // the timer is not started.
  Passo();
}

void TGeraRFD::Passo() {
  const bool segue = logica_.Passo();
  // Shown before the end is tested, so the last position reaches the bar too.
  MostraProgresso();
  if (segue) return;
  timerPasso_->stop();
  lblEmAndamento_->Para();
  // Passo can also be called with no wait cursor set, so it looks before restoring.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  Habilita(true);
}

void TGeraRFD::MostraProgresso() {
  // The range goes first because QProgressBar ignores a value outside it: position 250 of 400
  // would be lost against the starting 0 to 100. A maximum of 0 turns the bar into a busy
  // indicator.
  Progresso_->setRange(0, logica_.Maximo());
  Progresso_->setValue(logica_.Posicao());
}

void TGeraRFD::btExplorarClick() {
  // The logic picks the folder and the page supplies the opening, so the desktop stays out of
  // GeraRFD. fromLocalFile is needed to make a file URL of a plain path.
  GeraRFD::Explora([](const std::string& pasta) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pasta)));
  });
}

}  // namespace nimbral
