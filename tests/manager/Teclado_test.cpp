// The manager driven from the keyboard: the focus each page chooses survives the launcher, typed
// amounts reach the library with their decimals, incomplete dates and times never reach it, and
// input made while an operation runs is dropped instead of replayed afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "manager/EntradaReal.h"
#include "manager/ManagerSupport.h"
#include "manager/main/BuscaImpressoraJanela.h"
#include "manager/main/MenuQuadrel.h"
#include "manager/main/Paginas.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/USeqComandos1.h"
#include "platform/Folders.h"

namespace {

using manager_testing::Controle;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The real main window with the real pages, on the scripted library.
class JanelaNoTecladoTest : public testing::Test {
 protected:
  JanelaNoTecladoTest() {
    std::filesystem::create_directory_symlink(SARVO_BIN_DIR "/Imagens", host.Cwd() + "/Imagens");
    host.WriteIni("[Sistema]\r\nTimeOutComandos=5\r\n");
    janela = std::make_unique<nimbral::TfrmQuadrel>(dialogs);
    janela->resize(1280, 800);
    janela->show();
    janela->activateWindow();
    QApplication::processEvents();
  }

  // Chooses the item as the user does: the group's function key, then Alt + the item's letter.
  void Escolhe(int grupo, int item) {
    QTest::keyClick(janela.get(), static_cast<Qt::Key>(Qt::Key_F1 + grupo - 1));
    const char letra = nimbral::Atalho(nimbral::TabelaMenu()[grupo - 1].itens[item]);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(std::toupper(letra)),
                    Qt::AltModifier);
  }

  // A posted click (press and release) at a point of a widget.
  static void PostaClique(QWidget* alvo, QPoint ponto) {
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons botoes =
          tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QApplication::postEvent(
          alvo, new QMouseEvent(tipo, QPointF(ponto), alvo->mapToGlobal(QPointF(ponto)),
                                Qt::LeftButton, botoes, Qt::NoModifier));
    }
  }

  static void PostaTecla(QWidget* alvo, int tecla, Qt::KeyboardModifiers modificadores) {
    QApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, tecla, modificadores));
    QApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyRelease, tecla, modificadores));
  }

  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::Application application;
  manager_testing::ScriptedLibrary sarvo;
  manager_testing::QuietDialogs dialogs;
  std::unique_ptr<nimbral::TfrmQuadrel> janela;
};

struct Foco {
  const char* pagina;
  int grupo, item;
  // The control with the focus, or the radio group whose button has it.
  const char* controle;
};

class FocoAoAbrir : public JanelaNoTecladoTest, public testing::WithParamInterface<Foco> {};

// The launcher reselects its menu item after the page opened; the control the page chose keeps
// the focus (not the option list, not the page itself).
TEST_P(FocoAoAbrir, StaysOnTheControlThePageChose) {
  const Foco& foco = GetParam();
  Escolhe(foco.grupo, foco.item);
  ASSERT_NE(janela->FormAtual(), nullptr);
  EXPECT_EQ(janela->FormAtual()->objectName().toStdString(), foco.pagina);
  QWidget* focado = QApplication::focusWidget();
  ASSERT_NE(focado, nullptr);
  const std::string nome = focado->objectName().toStdString();
  const std::string pai =
      focado->parentWidget() ? focado->parentWidget()->objectName().toStdString() : "";
  EXPECT_TRUE(nome == foco.controle || pai == foco.controle) << nome << " in " << pai;
  EXPECT_EQ(janela->findChild<QListWidget*>("Opcoes")->currentRow(), foco.item);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FocoAoAbrir,
    testing::Values(Foco{"TfrmAbreCupom", 7, 0, "btnOK"}, Foco{"TfrmAbreCNF", 8, 0, "edtCNPJ_CPF"},
                    Foco{"TAbreCNFVinc", 8, 1, "edtPag"},
                    Foco{"TfrmCancelarItem", 7, 3, "edtNumItem"},
                    Foco{"TfrmAcresceItem", 7, 2, "rgDescAcres"},
                    Foco{"TfrmAlterarSubtotal", 7, 5, "cbCancelar"},
                    Foco{"TFrmLeituraX", 6, 0, "rgDestino"}, Foco{"TfrmReducaoZ", 6, 1, "Button1"},
                    Foco{"TfrmLeituraMFMFD", 6, 2, "rgTipo"}, Foco{"TfrmStatusImp", 5, 0, "btnOK"},
                    Foco{"TfrmConfiguracoes", 1, 4, "cbModeloImp"}),
    [](const testing::TestParamInfo<Foco>& info) { return std::string(info.param.pagina); });

// Opens a page by its class as the user does: its group's function key, its row of the option
// list, Enter.
void AbrePorClasse(nimbral::TfrmQuadrel& janela, const std::string& classe) {
  const auto& tabela = nimbral::TabelaMenu();
  for (std::size_t g = 0; g < tabela.size(); ++g) {
    for (std::size_t i = 0; i < tabela[g].itens.size(); ++i) {
      const char* pagina = tabela[g].itens[i].pagina;
      if (!pagina || classe != pagina) continue;
      QTest::keyClick(&janela, static_cast<Qt::Key>(Qt::Key_F1 + g));
      auto* opcoes = janela.findChild<QListWidget*>("Opcoes");
      opcoes->setCurrentRow(static_cast<int>(i));
      QTest::keyClick(opcoes, Qt::Key_Return);
      return;
    }
  }
  ADD_FAILURE() << classe << " is in no menu group";
}

struct FocoDaPagina {
  const char* pagina;
  // The control with the focus, or the widget whose child has it.
  const char* controle;
};

class FocoEmTodaPagina : public JanelaNoTecladoTest,
                         public testing::WithParamInterface<FocoDaPagina> {};

// Every page opens with the focus on one of its controls: the one it chooses, else its first
// input, never the page itself (a digit typed at once would go nowhere).
TEST_P(FocoEmTodaPagina, IsOnTheChosenControlOrTheFirstInput) {
  const FocoDaPagina& foco = GetParam();
  AbrePorClasse(*janela, foco.pagina);
  ASSERT_NE(janela->FormAtual(), nullptr);
  ASSERT_EQ(janela->FormAtual()->objectName().toStdString(), foco.pagina);
  QWidget* focado = QApplication::focusWidget();
  ASSERT_NE(focado, nullptr);
  EXPECT_TRUE(janela->FormAtual()->isAncestorOf(focado));
  const std::string nome = focado->objectName().toStdString();
  const std::string pai =
      focado->parentWidget() ? focado->parentWidget()->objectName().toStdString() : "";
  EXPECT_TRUE(nome == foco.controle || pai == foco.controle) << nome << " in " << pai;
}

// One row for every page of the page table (HasARowForEveryRegisteredPage checks it): the control
// with the focus once the page opened, or the radio group or box holding it.
const FocoDaPagina kFocos[] = {
    {"TfrmCortarPapel", "rgTipoCorte"},
    {"TfrmConfiguracoes", "cbModeloImp"},
    {"TfrmAlterarFormaTotalizacao", "btnCapturar"},
    {"TfrmProgramaHorarioVerao", "btnCapturar"},
    {"TfrmProgramarEquipamento", "Aba4"},
    {"TfrmProgramarQVs", "btnCapturarQV"},
    {"TfrmProgramaProprietario", "btnCapturar"},
    {"TfrmProgramaCabecalho", "btnCapturar"},
    {"TfrmProgramaDataHora", "btnCapturar"},
    {"TfrmImprimeMFD", "rgTipo"},
    {"TfrmStatusImp", "btnOK"},
    {"TfrmStatusCupom", "btnOK"},
    {"TFrmStatusEstadoFiscal", "Button1"},
    {"TfrmDataHora", "Button1"},
    {"TfrmStatusLeituraIndicadores", "Button1"},
    {"TfrmStatusTroco", "btnOK"},
    {"TfrmCNF", "btnOK"},
    {"TfrmDadosUltimaRedZ", "Button1"},
    {"TfrmDadosCliche", "btnOk"},
    {"TfrmDadosECF", "btnOK"},
    {"TFrmLeituraX", "rgDestino"},
    {"TfrmReducaoZ", "Button1"},
    {"TfrmLeituraMFMFD", "rgTipo"},
    {"TfrmDownloadMFD", "rgTipo"},
    {"TfrmRelatorioGerencial", "edtRelatorioGerencial"},
    {"TfrmRelatoriosSintegra", "cmbMes"},
    {"TfrmAliquotas", "btnOK"},
    {"TfrmMeiosPgto", "btCapturar"},
    {"TfrmTotalizadoresNF", "btCapturar"},
    {"TfrmStatusRelatGerenciais", "Button1"},
    {"TfrmStatusDepartamentos", "Button1"},
    {"TfrmDefineAliquotas", "btnCapturar"},
    {"TfrmDefMeioPgto", "btnCapturar"},
    {"TfrmDefRelatorioGerencial", "btnCapturar"},
    {"TfrmDefDepartamento", "btnCapturar"},
    {"TfrmDefineNaoFiscal", "btnCapturar"},
    {"TGeraRFD", "dtpInicio"},
    {"TfrmAbreCupom", "btnOK"},
    {"TfrmVendeItem", "grdProdutos"},
    {"TfrmAcresceItem", "rgDescAcres"},
    {"TfrmCancelarItem", "edtNumItem"},
    {"TfrmAlterarSubtotal", "cbCancelar"},
    {"TfrmPagamento", "btnConectar"},
    {"TfrmEncerrarDoc", "btnConectar"},
    {"TfrmAllCupom", "edtNumItem"},
    {"TfrmAbreCNF", "edtCNPJ_CPF"},
    {"TAbreCNFVinc", "edtPag"},
    {"TfrmEmiteItemNF", "edtCodNF"},
    {"TfrmTextoLivre", "btnImprimir"},
    {"TfrmEstornoVinculado", "edtCGC"},
    {"TfrmGerenciaLayouts", "grdLayout"},
    {"TfrmImprimeCheque", "edtdbNumBanco"},
    {"TfrmAutenticaDocumento", "cbNumSaltoLinhas"},
    {"TfrmSeqComandos", "List_TipoComandos"},
};

INSTANTIATE_TEST_SUITE_P(Table, FocoEmTodaPagina, testing::ValuesIn(kFocos),
                         [](const testing::TestParamInfo<FocoDaPagina>& info) {
                           return std::string(info.param.pagina);
                         });

TEST(FocoDasPaginas, HasARowForEveryRegisteredPage) {
  for (const auto& [classe, fabrica] : nimbral::PaginasRegistradas()) {
    EXPECT_TRUE(std::any_of(std::begin(kFocos), std::end(kFocos),
                            [&nome = classe](const FocoDaPagina& f) { return nome == f.pagina; }))
        << classe;
  }
}

struct TeclaNaPagina {
  const char* pagina;
  const char* campo;
  const char* digitado;
  std::string chamada;
};

class EnterEEsc : public JanelaNoTecladoTest, public testing::WithParamInterface<TeclaNaPagina> {};

// Enter in a field presses the page's OK with what was typed.
TEST_P(EnterEEsc, EnterPressesThePagesOK) {
  const TeclaNaPagina& t = GetParam();
  AbrePorClasse(*janela, t.pagina);
  ASSERT_NE(janela->FormAtual(), nullptr);
  auto* campo = Controle<QLineEdit>(*janela->FormAtual(), t.campo);
  campo->setFocus();
  campo->clear();
  QTest::keyClicks(campo, QString::fromUtf8(t.digitado));
  sarvo.calls.clear();
  QTest::keyClick(campo, Qt::Key_Return);
  EXPECT_THAT(sarvo.calls, ElementsAre(t.chamada));
}

// Esc leaves the fields as typed, sends nothing and gives the focus back to the option list.
TEST_P(EnterEEsc, EscKeepsTheFieldsAndFocusesTheOptionList) {
  const TeclaNaPagina& t = GetParam();
  AbrePorClasse(*janela, t.pagina);
  ASSERT_NE(janela->FormAtual(), nullptr);
  auto* campo = Controle<QLineEdit>(*janela->FormAtual(), t.campo);
  campo->setFocus();
  campo->clear();
  QTest::keyClicks(campo, QString::fromUtf8(t.digitado));
  sarvo.calls.clear();
  QTest::keyClick(campo, Qt::Key_Escape);
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_EQ(campo->text(), QString::fromUtf8(t.digitado));
  EXPECT_EQ(QApplication::focusWidget(), janela->findChild<QListWidget*>("Opcoes"));
  ASSERT_NE(janela->FormAtual(), nullptr);
  EXPECT_EQ(janela->FormAtual()->objectName().toStdString(), t.pagina);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnterEEsc,
    testing::Values(
        TeclaNaPagina{"TfrmCancelarItem", "edtNumItem", "3", R"(Sarvo_CancelaItemGenerico("3"))"},
        TeclaNaPagina{"TfrmEmiteItemNF", "edtValor", "25",
                      R"(Sarvo_EfetuaRecebimentoNaoFiscalMFD("0","25,00"))"},
        TeclaNaPagina{"TfrmAbreCupom", "edtNome", "Ana", R"(Sarvo_AbreCupomMFD("","Ana",""))"},
        TeclaNaPagina{"TAbreCNFVinc", "edtPag", "Dinheiro",
                      R"(Sarvo_AbreComprovanteNaoFiscalVinculado("Dinheiro","0,00","0"))"}),
    [](const testing::TestParamInfo<TeclaNaPagina>& info) {
      return std::string(info.param.pagina);
    });

struct RodaSobre {
  const char* pagina;
  const char* controle;
};

class RodaNaPagina : public JanelaNoTecladoTest, public testing::WithParamInterface<RodaSobre> {};

// The value a combo, spin or list box shows.
QString Valor(QWidget* controle) {
  if (auto* lista = qobject_cast<QComboBox*>(controle)) return lista->currentText();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(controle)) return spin->text();
  if (auto* lista = qobject_cast<QListWidget*>(controle)) {
    return QString::number(lista->currentRow());
  }
  return {};
}

// The wheel, turned as the window system delivers it, over a control of a scrolling page that
// does not have the focus scrolls the page: the control neither changes nor takes the focus (a
// wheel passing over the settings once turned the drawer's signal to "Invertido" and focused it,
// so the next save wrote it). Clicked, the control takes the focus and its own wheel.
TEST_P(RodaNaPagina, OverAnUnfocusedControlScrollsThePage) {
  const RodaSobre& r = GetParam();
  janela->resize(1280, 360);  // short enough for every page here to scroll
  QApplication::processEvents();
  AbrePorClasse(*janela, r.pagina);
  ASSERT_NE(janela->FormAtual(), nullptr);
  auto* controle = Controle<QWidget>(*janela->FormAtual(), r.controle);
  auto* rolagem = janela->findChild<QScrollArea*>("RolagemPagina");
  rolagem->ensureWidgetVisible(controle);
  QApplication::processEvents();
  const int posicao = rolagem->verticalScrollBar()->value();
  ASSERT_GT(rolagem->verticalScrollBar()->maximum(), posicao) << "the page must scroll down";
  ASSERT_FALSE(controle->hasFocus());
  const QString antes = Valor(controle);

  manager_testing::Roda(controle);
  EXPECT_EQ(Valor(controle), antes);
  EXPECT_FALSE(controle->hasFocus());
  EXPECT_GT(rolagem->verticalScrollBar()->value(), posicao);

  // Clicked, it has the focus and the wheel is its own.
  rolagem->ensureWidgetVisible(controle);
  QApplication::processEvents();
  QTest::mouseClick(controle, Qt::LeftButton, Qt::NoModifier, QPoint(3, controle->height() / 2));
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  EXPECT_TRUE(controle->hasFocus() || controle->isAncestorOf(QApplication::focusWidget()));
}

INSTANTIATE_TEST_SUITE_P(Table, RodaNaPagina,
                         testing::Values(RodaSobre{"TfrmConfiguracoes", "cbSincornismoGav"},
                                         RodaSobre{"TfrmRelatoriosSintegra", "edtAno"},
                                         RodaSobre{"TfrmGerenciaLayouts", "edtHPosValor"},
                                         RodaSobre{"TfrmSeqComandos", "List_SequenciasSalvas"}),
                         [](const testing::TestParamInfo<RodaSobre>& info) {
                           return std::string(info.param.pagina);
                         });

// The control with the focus takes the wheel as its own.
TEST_F(JanelaNoTecladoTest, TheWheelOverTheFocusedChoiceChangesIt) {
  janela->resize(1280, 360);
  QApplication::processEvents();
  AbrePorClasse(*janela, "TfrmConfiguracoes");
  ASSERT_NE(janela->FormAtual(), nullptr);
  auto* gaveta = Controle<QComboBox>(*janela->FormAtual(), "cbSincornismoGav");
  janela->findChild<QScrollArea*>("RolagemPagina")->ensureWidgetVisible(gaveta);
  const int escolha = gaveta->currentIndex();
  gaveta->setFocus(Qt::TabFocusReason);
  manager_testing::Roda(gaveta);
  EXPECT_NE(gaveta->currentIndex(), escolha);
}

// A group key pressed in a half-typed CPF/CNPJ: the box says it is invalid, and the page stays with
// its fields as typed and the focus back in that field.
TEST_F(JanelaNoTecladoTest, AGroupKeyInAPartialCpfKeepsThePageAndItsFields) {
  AbrePorClasse(*janela, "TfrmEstornoVinculado");
  ASSERT_NE(janela->FormAtual(), nullptr);
  const int grupo = janela->Menu().MenuAtual();
  auto* cpf = Controle<QLineEdit>(*janela->FormAtual(), "edtCGC");
  ASSERT_EQ(QApplication::focusWidget(), cpf);
  QTest::keyClicks(cpf, "12345");
  QTest::keyClick(cpf, Qt::Key_F6);
  QApplication::processEvents();
  ASSERT_NE(janela->FormAtual(), nullptr);
  EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("TfrmEstornoVinculado"));
  EXPECT_EQ(janela->Menu().MenuAtual(), grupo);
  EXPECT_EQ(cpf->text(), QStringLiteral("12345"));
  EXPECT_EQ(QApplication::focusWidget(), cpf);

  cpf->clear();  // an empty field may be left
  QTest::keyClick(cpf, Qt::Key_F6);
  EXPECT_EQ(janela->Menu().MenuAtual(), 6);
}

struct DigitadoAoAbrir {
  const char* pagina;
  const char* campo;
  const char* digitado;
};

class DigitosAoAbrir : public JanelaNoTecladoTest,
                       public testing::WithParamInterface<DigitadoAoAbrir> {};

// Digits typed right after opening replace the default of the field the page focused (a "3"
// typed into Emissão Completa's "1" once made "13"), and a field entered again with the keyboard
// has its text selected.
TEST_P(DigitosAoAbrir, ReplaceTheFocusedFieldsText) {
  const DigitadoAoAbrir& d = GetParam();
  AbrePorClasse(*janela, d.pagina);
  ASSERT_NE(janela->FormAtual(), nullptr);
  auto* campo = Controle<QLineEdit>(*janela->FormAtual(), d.campo);
  ASSERT_EQ(QApplication::focusWidget(), campo);
  QTest::keyClicks(QApplication::focusWidget(), d.digitado);
  EXPECT_EQ(campo->text(), QString::fromLatin1(d.digitado));

  // Out with Tab and back with Shift+Tab.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), campo);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), campo);
  EXPECT_EQ(campo->selectedText(), QString::fromLatin1(d.digitado));
}

INSTANTIATE_TEST_SUITE_P(Table, DigitosAoAbrir,
                         testing::Values(DigitadoAoAbrir{"TfrmCancelarItem", "edtNumItem", "12"},
                                         DigitadoAoAbrir{"TfrmAllCupom", "edtNumItem", "3"}),
                         [](const testing::TestParamInfo<DigitadoAoAbrir>& info) {
                           return std::string(info.param.pagina);
                         });

// Keys and clicks that arrive while the page reads the printer (the user log lets events run) are
// dropped: neither the group, nor the page, nor the printer search, nor a second capture follows.
TEST_F(JanelaNoTecladoTest, InputDuringAnOperationIsDroppedNotReplayed) {
  nimbral::BuscaImpressoraJanela busca(*janela, janela->PortaSelecionada, "5");
  auto* opcoes = janela->findChild<QListWidget*>("Opcoes");
  bool postado = false;
  sarvo.duringCall = [&](const std::string&) {
    if (postado) return;
    postado = true;
    PostaTecla(janela.get(), Qt::Key_F7, Qt::NoModifier);
    PostaTecla(janela.get(), Qt::Key_E, Qt::AltModifier);
    PostaClique(opcoes->viewport(), opcoes->visualItemRect(opcoes->item(2)).center());
    PostaClique(janela->findChild<QWidget*>("GroupBox1"), QPoint(5, 5));
    if (auto* pagina = janela->FormAtual()) {
      auto* botao = Controle<QPushButton>(*pagina, "btnOK");
      PostaClique(botao, botao->rect().center());
    }
  };
  Escolhe(5, 1);  // Cupom (F)iscal: six reads on opening
  ASSERT_NE(janela->FormAtual(), nullptr);
  const std::size_t leituras = sarvo.calls.size();
  postado = false;
  QTest::mouseClick(Controle<QPushButton>(*janela->FormAtual(), "btnOK"), Qt::LeftButton);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  EXPECT_EQ(janela->Menu().MenuAtual(), 5);
  ASSERT_NE(janela->FormAtual(), nullptr);
  EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("TfrmStatusCupom"));
  EXPECT_EQ(opcoes->currentRow(), 1);
  EXPECT_EQ(sarvo.calls.size(), 2 * leituras);  // the capture ran once more, not twice
  EXPECT_THAT(janela->LinhasRetorno(), Not(testing::Contains(HasSubstr("Procurando ECF"))));
  EXPECT_FALSE(janela->OperacaoEmAndamento());
  EXPECT_EQ(janela->cursor().shape(), Qt::ArrowCursor);

  QTest::keyClick(janela.get(), Qt::Key_F7);  // afterwards the keys work again
  EXPECT_EQ(janela->Menu().MenuAtual(), 7);
}

// While an operation holds the window only a control marked active during it (a run's "Parar")
// takes a click.
TEST_F(JanelaNoTecladoTest, OnlyAMarkedControlTakesClicksDuringAnOperation) {
  Escolhe(7, 0);
  ASSERT_NE(janela->FormAtual(), nullptr);
  auto* parar = new QPushButton(QStringLiteral("Parar"), janela->FormAtual());
  parar->setProperty(nimbral::kAtivoDuranteOperacao, true);
  auto* outro = new QPushButton(QStringLiteral("Outro"), janela->FormAtual());
  parar->show();
  outro->show();
  QSignalSpy paradas(parar, &QPushButton::clicked), outros(outro, &QPushButton::clicked);
  janela->IniciaOperacao();
  PostaClique(parar, parar->rect().center());
  PostaClique(outro, outro->rect().center());
  janela->TerminaOperacao();
  QApplication::processEvents();
  EXPECT_EQ(paradas.count(), 1);
  EXPECT_EQ(outros.count(), 0);
}

// The wait cursor shows for as long as an operation holds the window.
TEST_F(JanelaNoTecladoTest, TheWaitCursorShowsWhileAnOperationRuns) {
  Qt::CursorShape durante = Qt::ArrowCursor;
  sarvo.duringCall = [&](const std::string&) { durante = janela->cursor().shape(); };
  Escolhe(5, 0);  // (I)mpressora
  EXPECT_EQ(durante, Qt::WaitCursor);
  EXPECT_EQ(janela->cursor().shape(), Qt::ArrowCursor);
}

// A page alone, typed into as the user types.
class PaginaDigitadaTest : public manager_testing::PaginaRoteirizadaTest {};

struct Quantia {
  const char* caso;
  const char* pagina;
  int tag;
  const char* percentual;  // the radio group whose "Percentual" is chosen first, or nullptr
  const char* campo;
  const char* digitado;
  const char* botao;
  std::string chamada;
};

class QuantiaDigitada : public PaginaDigitadaTest, public testing::WithParamInterface<Quantia> {};

// The library reads an amount's digits as its last decimals: a field with n decimals hands over
// exactly n of them.
TEST_P(QuantiaDigitada, ReachesTheLibraryWithTheFieldsDecimals) {
  const Quantia& q = GetParam();
  auto pagina = manager_testing::AbrePagina(q.pagina, q.tag);
  if (q.percentual) {
    Controle<nimbral::GrupoOpcoes>(*pagina, q.percentual)->Botao(1)->click();
  }
  auto* campo = Controle<QLineEdit>(*pagina, q.campo);
  campo->clear();
  QTest::keyClicks(campo, QString::fromUtf8(q.digitado));
  sarvo.calls.clear();
  QTest::mouseClick(Controle<QPushButton>(*pagina, q.botao), Qt::LeftButton);
  // The sell-item page reads the item counter around a sale with a discount.
  EXPECT_THAT(manager_testing::CallsWithout(sarvo.calls, "Sarvo_UltimoItemVendido"),
              ElementsAre(q.chamada));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuantiaDigitada,
    testing::Values(
        Quantia{"ItemNaoFiscalWhole", "TfrmEmiteItemNF", 0, nullptr, "edtValor", "25",
                "btnConectar", R"(Sarvo_EfetuaRecebimentoNaoFiscalMFD("0","25,00"))"},
        Quantia{"ItemNaoFiscalOneDecimal", "TfrmEmiteItemNF", 0, nullptr, "edtValor", "10,5",
                "btnConectar", R"(Sarvo_EfetuaRecebimentoNaoFiscalMFD("0","10,50"))"},
        Quantia{"ItemNaoFiscalPoint", "TfrmEmiteItemNF", 0, nullptr, "edtValor", "12.5",
                "btnConectar", R"(Sarvo_EfetuaRecebimentoNaoFiscalMFD("0","12,50"))"},
        Quantia{"Vinculado", "TAbreCNFVinc", 0, nullptr, "edtValor", "10", "btnOk",
                R"(Sarvo_AbreComprovanteNaoFiscalVinculado("","10,00","0"))"},
        Quantia{"ItemPercent", "TfrmAcresceItem", 1, "rgValorPerc", "edtValorPerc", "10",
                "btnAcresDesc", R"(Sarvo_AcrescimoDescontoItemMFD("0","D","%","10,00"))"},
        // "Valor" is money too: typed "25" once reached the printer as R$ 0,25.
        Quantia{"ItemValue", "TfrmAcresceItem", 1, nullptr, "edtValorPerc", "25", "btnAcresDesc",
                R"(Sarvo_AcrescimoDescontoItemMFD("0","D","$","25,00"))"},
        Quantia{"ItemValueOneDecimal", "TfrmAcresceItem", 1, nullptr, "edtValorPerc", "1,5",
                "btnAcresDesc", R"(Sarvo_AcrescimoDescontoItemMFD("0","D","$","1,50"))"},
        Quantia{"SubtotalValue", "TfrmAlterarSubtotal", 0, nullptr, "edtValorPerc", "25", "btnOk",
                R"(Sarvo_AcrescimoDescontoSubtotalMFD("D","$","25,00"))"},
        Quantia{"SellItemDiscountValue", "TfrmVendeItem", 0, nullptr, "edtValorDesconto", "1,5",
                "btnVenderItem", R"(Sarvo_VendeItem("","","","","0,000",2,"","$","1,50"))"},
        // Thousands dots and a decimal comma: one million on every page.
        Quantia{"ItemNaoFiscalMillion", "TfrmEmiteItemNF", 0, nullptr, "edtValor", "1.000.000,00",
                "btnConectar", R"(Sarvo_EfetuaRecebimentoNaoFiscalMFD("0","1000000,00"))"},
        Quantia{"VinculadoMillion", "TAbreCNFVinc", 0, nullptr, "edtValor", "1.000.000,00", "btnOk",
                R"(Sarvo_AbreComprovanteNaoFiscalVinculado("","1000000,00","0"))"},
        Quantia{"PaymentMillion", "TfrmPagamento", 0, nullptr, "edtValor", "1.000.000,00",
                "btnConectar", R"(Sarvo_EfetuaFormaPagamento("-2","1000000,00"))"},
        Quantia{"ItemValueThousands", "TfrmAcresceItem", 1, nullptr, "edtValorPerc", "1.000,5",
                "btnAcresDesc", R"(Sarvo_AcrescimoDescontoItemMFD("0","D","$","1000,50"))"},
        Quantia{"SubtotalPercent", "TfrmAlterarSubtotal", 0, "rgValorPerc", "edtValorPerc", "12.5",
                "btnOk", R"(Sarvo_AcrescimoDescontoSubtotalMFD("D","%","12,50"))"},
        Quantia{"Payment", "TfrmPagamento", 0, nullptr, "edtValor", "10", "btnConectar",
                R"(Sarvo_EfetuaFormaPagamento("-2","10,00"))"},
        // A point before three digits groups thousands on every field, whatever its decimals.
        Quantia{"PaymentThousand", "TfrmPagamento", 0, nullptr, "edtValor", "1.000", "btnConectar",
                R"(Sarvo_EfetuaFormaPagamento("-2","1000,00"))"},
        Quantia{"QuantityThousand", "TfrmVendeItem", 0, nullptr, "edtQuantidade", "1.000",
                "btnVenderItem", R"(Sarvo_VendeItem("","","","","1000,000",2,"","",""))"},
        Quantia{"QuantityThousandsAndDecimals", "TfrmVendeItem", 0, nullptr, "edtQuantidade",
                "1.234,567", "btnVenderItem",
                R"(Sarvo_VendeItem("","","","","1234,567",2,"","",""))"}),
    [](const testing::TestParamInfo<Quantia>& info) { return std::string(info.param.caso); });

struct QuantiaRecusada {
  const char* caso;
  const char* pagina;
  int tag;
  const char* campo;
  const char* digitado;
  const char* botao;
  const char* aviso;
  const char* percentual = nullptr;  // the radio group whose "Percentual" is chosen first
};

class QuantiaInvalida : public PaginaDigitadaTest,
                        public testing::WithParamInterface<QuantiaRecusada> {};

// A minus sign (no amount here has a negative meaning), more decimals than the field takes or no
// number at all never reach the library, and are not dropped unseen either: a box names the field
// and what it accepts, and the focus goes back to it.
TEST_P(QuantiaInvalida, IsRefusedNamingTheField) {
  const QuantiaRecusada& q = GetParam();
  auto pagina = manager_testing::AbrePagina(q.pagina, q.tag);
  if (q.percentual) {
    Controle<nimbral::GrupoOpcoes>(*pagina, q.percentual)->Botao(1)->click();
  }
  auto* campo = Controle<QLineEdit>(*pagina, q.campo);
  campo->clear();
  QTest::keyClicks(campo, QString::fromUtf8(q.digitado));
  EXPECT_EQ(campo->text(), QString::fromUtf8(q.digitado));  // nothing typed is cut
  sarvo.calls.clear();
  window.lines.clear();
  QTest::mouseClick(Controle<QPushButton>(*pagina, q.botao), Qt::LeftButton);
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(window.warnings, ElementsAre(std::string("Nimbral: ") + q.aviso));
  EXPECT_EQ(pagina->focusWidget(), campo);

  // Mended, the same click goes.
  campo->setText(QStringLiteral("5"));
  window.warnings.clear();
  QTest::mouseClick(Controle<QPushButton>(*pagina, q.botao), Qt::LeftButton);
  EXPECT_THAT(window.warnings, IsEmpty());
  EXPECT_THAT(sarvo.calls, Not(IsEmpty()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuantiaInvalida,
    testing::Values(
        QuantiaRecusada{"ItemNaoFiscalNegative", "TfrmEmiteItemNF", 0, "edtValor", "-5",
                        "btnConectar",
                        "O campo \"Valor\" aceita só um valor positivo de até 12 dígitos inteiros "
                        "e 2 casas decimais, como 1.234,56."},
        QuantiaRecusada{"PaymentNegative", "TfrmPagamento", 0, "edtValor", "-5", "btnConectar",
                        "O campo \"Valor Pagamento\" aceita só um valor positivo de até 15 "
                        "dígitos inteiros e 2 casas decimais, como 1.234,56."},
        QuantiaRecusada{"PaymentThreeDecimals", "TfrmPagamento", 0, "edtValor", "1,234",
                        "btnConectar",
                        "O campo \"Valor Pagamento\" aceita só um valor positivo de até 15 "
                        "dígitos inteiros e 2 casas decimais, como 1.234,56."},
        QuantiaRecusada{"ItemDiscountNegative", "TfrmAcresceItem", 1, "edtValorPerc", "-5",
                        "btnAcresDesc",
                        "O campo \"Valor / Percentual\" aceita só um valor positivo de até 8 "
                        "dígitos inteiros e 2 casas decimais, como 1.234,56."},
        QuantiaRecusada{"SubtotalTwoCommas", "TfrmAlterarSubtotal", 0, "edtValorPerc", "1,2,3",
                        "btnOk",
                        "O campo \"Valor / Percentual\" aceita só um valor positivo de até 8 "
                        "dígitos inteiros e 2 casas decimais, como 1.234,56."},
        QuantiaRecusada{"SellItemDiscountNegative", "TfrmVendeItem", 0, "edtValorDesconto", "-5",
                        "btnVenderItem",
                        "O campo \"Desconto no Item\" aceita só um valor positivo de até 8 "
                        "dígitos inteiros e 2 casas decimais, como 1.234,56."},
        // Too many decimals are refused, never cut; the example fits the field.
        QuantiaRecusada{"PaymentTooManyDecimals", "TfrmPagamento", 0, "edtValor", "99,999",
                        "btnConectar",
                        "O campo \"Valor Pagamento\" aceita só um valor positivo de até 15 "
                        "dígitos inteiros e 2 casas decimais, como 1.234,56."},
        QuantiaRecusada{"SubtotalPercentTooManyDecimals", "TfrmAlterarSubtotal", 0, "edtValorPerc",
                        "99,999", "btnOk",
                        "O campo \"Valor / Percentual\" aceita só um percentual positivo de até 2 "
                        "dígitos inteiros e 2 casas decimais, como 12,50.",
                        "rgValorPerc"},
        QuantiaRecusada{"QuantityFourDecimals", "TfrmVendeItem", 0, "edtQuantidade", "1,2345",
                        "btnVenderItem",
                        "O campo \"Quantidade\" aceita só um valor positivo de até 8 dígitos "
                        "inteiros e 3 casas decimais, como 1.234,567."},
        // A required field left empty is refused naming it, before the call.
        QuantiaRecusada{"ManagerialReportEmptyCode", "TfrmRelatorioGerencial", 0,
                        "edtRelatorioGerencial", "", "btnAbrir",
                        "O campo \"Código\" deve ser preenchido."},
        QuantiaRecusada{"ItemNumberNegative", "TfrmCancelarItem", 0, "edtNumItem", "-5",
                        "btnConectar",
                        "O campo \"Número Item\" aceita só um número inteiro positivo de até 8 "
                        "dígitos."}),
    [](const testing::TestParamInfo<QuantiaRecusada>& info) {
      return std::string(info.param.caso);
    });

struct DataImpossivel {
  const char* pagina;
  const char* opcoes;  // the radio group whose item opcao shows the date, or nullptr
  int opcao;
  const char* campo;
  const char* digitado;
  const char* mostrado;
  const char* botao;
  const char* nome;
};

class DataDigitada : public PaginaDigitadaTest,
                     public testing::WithParamInterface<DataImpossivel> {};

// Every date field shows the day as typed, over the whole text after Ctrl+A, and an impossible
// day is refused with the message of the text fields before anything is sent: a spin-style date
// edit once turned 31/06/27 into 30/06/27 and the page programmed the printer's clock with it.
TEST_P(DataDigitada, AnImpossibleDayIsRefusedNeverCorrected) {
  const DataImpossivel& d = GetParam();
  auto pagina = manager_testing::AbrePagina(d.pagina);
  pagina->activateWindow();
  if (d.opcoes) Controle<nimbral::GrupoOpcoes>(*pagina, d.opcoes)->Botao(d.opcao)->click();
  auto* campo = Controle<QLineEdit>(*pagina, d.campo);
  QTest::mouseClick(campo, Qt::LeftButton, Qt::NoModifier, QPoint(5, campo->height() / 2));
  QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(campo, QString::fromLatin1(d.digitado));
  EXPECT_EQ(campo->text(), QString::fromLatin1(d.mostrado));
  QTest::keyClick(campo, Qt::Key_Tab);
  EXPECT_EQ(campo->text(), QString::fromLatin1(d.mostrado));  // leaving corrects nothing

  sarvo.calls.clear();
  window.lines.clear();
  window.answer = true;
  QTest::mouseClick(Controle<QPushButton>(*pagina, d.botao), Qt::LeftButton);
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(window.warnings, ElementsAre(std::string("Nimbral: A data \"") + d.nome +
                                           "\" está incompleta ou inválida."));
  EXPECT_EQ(QApplication::focusWidget(), campo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataDigitada,
    testing::Values(DataImpossivel{"TfrmProgramaDataHora", nullptr, 0, "dtpData", "310627",
                                   "31/06/27", "btnProgramaRelogio", "Data"},
                    DataImpossivel{"TGeraRFD", nullptr, 0, "dtpInicio", "31042026", "31/04/2026",
                                   "btIniciar", "Inicio"},
                    DataImpossivel{"TfrmImprimeMFD", "rgTipo", 1, "dtpInicial", "290226",
                                   "29/02/26", "btnImprimir", "Data/COO Inicial"},
                    DataImpossivel{"TfrmLeituraMFMFD", "rgTipo", 0, "dtpDataInicial", "000126",
                                   "00/01/26", "Button1", "Inicial"}),
    [](const testing::TestParamInfo<DataImpossivel>& info) {
      return std::string(info.param.pagina);
    });

// A double click on an action button is one click, even when the library answers at once: the
// second press of a double click once ran the payment a second time.
TEST_F(PaginaDigitadaTest, ADoubleClickOnAnActionButtonRunsItOnce) {
  auto pagina = manager_testing::AbrePagina("TfrmPagamento");
  Controle<QLineEdit>(*pagina, "edtValor")->setText(QStringLiteral("10"));
  auto* botao = Controle<QPushButton>(*pagina, "btnConectar");
  sarvo.calls.clear();
  QTest::mousePress(botao, Qt::LeftButton);
  QTest::mouseRelease(botao, Qt::LeftButton);
  QTest::mouseDClick(botao, Qt::LeftButton);
  QTest::mouseRelease(botao, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_THAT(sarvo.calls, ElementsAre(R"(Sarvo_EfetuaFormaPagamento("-2","10,00"))"));

  QTest::mouseClick(botao, Qt::LeftButton);  // a later click runs it again
  EXPECT_EQ(sarvo.calls.size(), 2u);
}

// Clicks queued while the action ran are flushed before the button takes presses again.
TEST_F(PaginaDigitadaTest, ClicksQueuedDuringAnActionAreDropped) {
  auto pagina = manager_testing::AbrePagina("TfrmEmiteItemNF");
  auto* botao = Controle<QPushButton>(*pagina, "btnConectar");
  bool postado = false;
  sarvo.duringCall = [&](const std::string&) {
    if (postado) return;
    postado = true;
    manager_testing::PostaClique(botao);
  };
  sarvo.calls.clear();
  QTest::mouseClick(botao, Qt::LeftButton);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(sarvo.calls.size(), 1u);
}

TEST_F(PaginaDigitadaTest, TheLinkedVoucherShowsItsDefaultAmount) {
  auto pagina = manager_testing::AbrePagina("TAbreCNFVinc");
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtValor")->text(), QStringLiteral("0,00"));
}

// The non-fiscal receipt's item discount applies to its last item: no item number is shown.
TEST_F(PaginaDigitadaTest, TheItemNumberShowsOnlyForTheFiscalItem) {
  for (int tag : {0, 1}) {
    auto pagina = manager_testing::AbrePagina("TfrmAcresceItem", tag);
    EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtNumItem")->isVisible(), tag == 1) << tag;
  }
}

// The whole-number settings take digits only.
TEST_F(PaginaDigitadaTest, TheConfigurationsWholeNumbersTakeDigitsOnly) {
  auto pagina = manager_testing::AbrePagina("TfrmConfiguracoes");
  for (const char* nome : {"edtTimeOutComandos", "edtTimOutRedZ", "edtEspacamento"}) {
    auto* campo = Controle<QLineEdit>(*pagina, nome);
    campo->clear();
    QTest::keyClicks(campo, QStringLiteral("1a,5 "));
    EXPECT_EQ(campo->text(), QStringLiteral("15")) << nome;
  }
}

struct DataIncompleta {
  const char* caso;
  const char* pagina;
  const char* campo;
  const char* digitado;
  const char* aviso;
};

class DataOuHoraIncompleta : public PaginaDigitadaTest,
                             public testing::WithParamInterface<DataIncompleta> {
 protected:
  // What the page needs to send its dates at all.
  static void Prepara(QWidget& pagina) {
    if (auto* altera = pagina.findChild<QCheckBox*>("chkAlteraHora")) altera->setChecked(false);
    if (auto* tipo = pagina.findChild<nimbral::GrupoOpcoes*>("rgTipo");
        tipo && pagina.objectName() == QStringLiteral("TfrmDownloadMFD")) {
      tipo->Botao(1)->click();  // Por Data
    }
  }
};

// A date or time not wholly typed, or not a real one, never reaches the library: a box names the
// field and the focus goes back to it.
TEST_P(DataOuHoraIncompleta, IsRefusedNamingTheField) {
  const DataIncompleta& d = GetParam();
  auto pagina = manager_testing::AbrePagina(d.pagina);
  Prepara(*pagina);
  auto* campo = Controle<QLineEdit>(*pagina, d.campo);
  campo->clear();
  campo->setCursorPosition(0);
  QTest::keyClicks(campo, QString::fromUtf8(d.digitado));
  sarvo.calls.clear();
  window.lines.clear();
  for (const char* botao : {"Button1", "btnIniciar"}) {
    if (auto* b = pagina->findChild<QPushButton*>(botao)) b->click();
  }
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(window.warnings, ElementsAre(std::string("Nimbral: ") + d.aviso));
  EXPECT_EQ(pagina->focusWidget(), campo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataOuHoraIncompleta,
    testing::Values(DataIncompleta{"ZTimeCleared", "TfrmReducaoZ", "edtHora", "",
                                   "A hora \"Hora\" está incompleta ou inválida."},
                    DataIncompleta{"ZTimeHalf", "TfrmReducaoZ", "edtHora", "180",
                                   "A hora \"Hora\" está incompleta ou inválida."},
                    DataIncompleta{"ZTimeOutOfRange", "TfrmReducaoZ", "edtHora", "250000",
                                   "A hora \"Hora\" está incompleta ou inválida."},
                    DataIncompleta{"ZDateDayOnly", "TfrmReducaoZ", "edtData", "17",
                                   "A data \"Data\" está incompleta ou inválida."},
                    DataIncompleta{"ZDateNoSuchDay", "TfrmReducaoZ", "edtData", "310226",
                                   "A data \"Data\" está incompleta ou inválida."},
                    DataIncompleta{"MemoryFinalDate", "TfrmLeituraMFMFD", "dtpDataFinal", "17",
                                   "A data \"Final\" está incompleta ou inválida."},
                    DataIncompleta{"MemoryFirstDateMonth13", "TfrmLeituraMFMFD", "dtpDataInicial",
                                   "011326", "A data \"Inicial\" está incompleta ou inválida."},
                    DataIncompleta{"TapeFirstDate", "TfrmDownloadMFD", "dtpDataInicial", "1712",
                                   "A data \"Data Inicial\" está incompleta ou inválida."}),
    [](const testing::TestParamInfo<DataIncompleta>& info) {
      return std::string(info.param.caso);
    });

// Whole dates and times still go: the Z reduction with the clock typed.
TEST_F(PaginaDigitadaTest, AWholeDateAndTimeReachTheLibrary) {
  auto pagina = manager_testing::AbrePagina("TfrmReducaoZ");
  Controle<QCheckBox>(*pagina, "chkAlteraHora")->setChecked(false);
  for (auto [nome, texto] : {std::pair{"edtData", "171226"}, std::pair{"edtHora", "180339"}}) {
    auto* campo = Controle<QLineEdit>(*pagina, nome);
    campo->clear();
    campo->setCursorPosition(0);
    QTest::keyClicks(campo, QString::fromLatin1(texto));
  }
  sarvo.calls.clear();
  manager_testing::Clica(*pagina, "Button1");
  EXPECT_THAT(sarvo.calls, ElementsAre(R"(Sarvo_ReducaoZ("17/12/26","18:03:39"))"));
  EXPECT_THAT(window.warnings, IsEmpty());
}

// Leaving the sequence tool with a changed sequence asks whether to save it first.
struct SaidaDaSequencia {
  const char* caso;
  bool altera;  // a command moved after the file was opened
  nimbral::Janela::Resposta resposta;
  const char* nome;  // typed in the name field
  bool sai;          // the page was freed by the group change
  bool salva;        // the sequence was written as dois.seq
};

class SaiDaSequencia : public JanelaNoTecladoTest,
                       public testing::WithParamInterface<SaidaDaSequencia> {};

TEST_P(SaiDaSequencia, AsksToSaveAChangedSequenceBeforeTheGroupChanges) {
  const SaidaDaSequencia& caso = GetParam();
  ASSERT_TRUE(nimbral::GravaCatalogo(platform::HostProgramFolder()));
  host.Write("host/Sequencias/um.seq", "Sarvo_LeituraX();0\r\nSarvo_LeituraX();0\r\n");
  AbrePorClasse(*janela, "TfrmSeqComandos");
  auto* pagina = janela->findChild<nimbral::TfrmSeqComandos*>();
  ASSERT_NE(pagina, nullptr);
  auto* salvas = pagina->findChild<QListWidget*>("List_SequenciasSalvas");
  ASSERT_EQ(salvas->count(), 1);
  salvas->setCurrentRow(0);
  pagina->findChild<QPushButton*>("btAbrirSequencia")->click();
  auto* sequencia = pagina->findChild<QListWidget*>("ListSequenciaAtual");
  ASSERT_EQ(sequencia->count(), 2);
  if (caso.altera) {
    sequencia->setCurrentRow(0);
    emit sequencia->itemClicked(sequencia->item(0));
    pagina->findChild<QAbstractButton*>("btDown")->click();
  }
  pagina->findChild<QLineEdit*>("edtNomeArquivo")->setText(caso.nome);
  dialogs.threeWayAnswer = caso.resposta;

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  QApplication::processEvents();

  if (caso.altera) {
    EXPECT_THAT(dialogs.questions, ElementsAre("Salvar alterações?"));
  } else {
    EXPECT_THAT(dialogs.questions, IsEmpty());
  }
  EXPECT_EQ(janela->findChild<nimbral::TfrmSeqComandos*>() == nullptr, caso.sai);
  EXPECT_EQ(host.Exists("host/Sequencias/dois.seq"), caso.salva);
  if (!caso.sai && caso.resposta == nimbral::Janela::Resposta::Sim) {
    EXPECT_TRUE(pagina->findChild<QLineEdit*>("edtNomeArquivo")->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, SaiDaSequencia,
    testing::Values(
        SaidaDaSequencia{"Inalterada", false, nimbral::Janela::Resposta::Cancelar, "", true, false},
        SaidaDaSequencia{"Cancelar", true, nimbral::Janela::Resposta::Cancelar, "dois", false,
                         false},
        SaidaDaSequencia{"Nao", true, nimbral::Janela::Resposta::Nao, "dois", true, false},
        SaidaDaSequencia{"Sim", true, nimbral::Janela::Resposta::Sim, "dois", true, true},
        SaidaDaSequencia{"SimSemNome", true, nimbral::Janela::Resposta::Sim, "", false, false}),
    [](const testing::TestParamInfo<SaidaDaSequencia>& info) {
      return std::string(info.param.caso);
    });

}  // namespace
