// The page table and the page gallery: every registered page belongs to a menu row and is what
// its row names; every page opens inside the main window at 1280x720 on the offscreen platform,
// with its texts whole and the user log still on the screen. The gallery writes a picture of each
// page to build/<config>/pages/<Class>.png for a person to look at.
#include "manager/main/Paginas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/main/Dialogos.h"
#include "manager/main/MenuQuadrel.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

// Where a page class sits in the menu: group 1..9 and item.
struct Lugar {
  int grupo = 0, item = -1;
};

Lugar LugarNoMenu(std::string_view classe) {
  const auto& grupos = nimbral::TabelaMenu();
  for (int g = 0; g < static_cast<int>(grupos.size()); ++g) {
    for (int i = 0; i < static_cast<int>(grupos[g].itens.size()); ++i) {
      const char* pagina = grupos[g].itens[i].pagina;
      if (pagina && classe == pagina) return {g + 1, i};
    }
  }
  return {};
}

class PaginasTest : public testing::Test {
 protected:
  manager_testing::Application application;
};

TEST_F(PaginasTest, EveryRegisteredPageIsAMenuRowAndIsTheClassItsRowNames) {
  std::set<std::string_view> vistas;
  for (const auto& [classe, fabrica] : nimbral::PaginasRegistradas()) {
    EXPECT_TRUE(vistas.insert(classe).second) << classe << " is registered twice";
    EXPECT_NE(LugarNoMenu(classe).grupo, 0) << classe << " is in no menu row";
    std::unique_ptr<nimbral::PageWidget> pagina(fabrica());
    EXPECT_EQ(pagina->objectName().toStdString(), classe);
    EXPECT_FALSE(pagina->windowTitle().isEmpty()) << classe;
  }
}

TEST_F(PaginasTest, EveryMenuRowWithAPageIsEnabledByItsRow) {
  for (const nimbral::GrupoMenu& grupo : nimbral::TabelaMenu()) {
    for (const nimbral::ItemMenu& item : grupo.itens) {
      if (!item.pagina) continue;
      nimbral::FabricaPagina fabrica = nimbral::ProcuraPagina(item.pagina);
      if (!fabrica) continue;  // not built yet: shown disabled
      std::unique_ptr<nimbral::PageWidget> pagina(fabrica());
      EXPECT_EQ(pagina->objectName().toStdString(), item.pagina);
    }
  }
}

// The controls whose text must fit: labels, buttons, radio buttons and check boxes.
void ConfereTextos(const QWidget* pagina, const std::string& classe) {
  for (const QWidget* controle : pagina->findChildren<QWidget*>()) {
    if (!controle->isVisible()) continue;
    const auto* rotulo = qobject_cast<const QLabel*>(controle);
    const bool botao = qobject_cast<const QAbstractButton*>(controle) != nullptr;
    if (!rotulo && !botao) continue;
    const std::string nome =
        classe + "." + controle->objectName().toStdString() + " \"" +
        (rotulo ? rotulo->text() : static_cast<const QAbstractButton*>(controle)->text())
            .toStdString() +
        "\"";
    if (rotulo && rotulo->wordWrap()) {
      EXPECT_GE(controle->height(), rotulo->heightForWidth(controle->width())) << nome;
      continue;
    }
    const QSize precisa = controle->minimumSizeHint().expandedTo(controle->sizeHint());
    EXPECT_GE(controle->width(), precisa.width()) << nome << " is cut on the right";
    EXPECT_GE(controle->height(), precisa.height()) << nome << " is cut at the bottom";
  }
}

// The local database of the pages that show it, with one product and one layout.
class BaseComUmaLinha {
 public:
  BaseComUmaLinha() {
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
    std::string erro;
    EXPECT_TRUE(base_.DataModuleCreate(erro)) << erro;
    nimbral::DefineDmQuadrel(&base_);
    nimbral::LayoutCheque layout{237, "Bradesco", {}};
    for (size_t i = 0; i < layout.posicoes.size(); ++i) layout.posicoes[i] = 100 + int(i) * 10;
    EXPECT_TRUE(base_.Grava("inserir produto", "SALVAR_PRODUTO",
                            {{"COD_PRODUTO", "7891000100103"},
                             {"DESCRICAO_PRODUTO", QStringLiteral("Café torrado 500 g")},
                             {"ALIQUOTA_PRODUTO", "T1"},
                             {"UNIDADE_PRODUTO", "UN"},
                             {"CASASDECIMAIS_PRODUTO", 2},
                             {"VALORUNITARIO_PRODUTO", "12,90"}},
                            base_.ibListaProdutos()));
    EXPECT_TRUE(base_.Grava("salvar layout", "SALVAR_CHEQUE", nimbral::ParametrosCheque(layout),
                            base_.ibListaCheques()));
  }
  ~BaseComUmaLinha() { nimbral::DefineDmQuadrel(nullptr); }

 private:
  nimbral::TdmQuadrel base_;
};

// One case per registered page, each in its own process.
class Galeria : public PaginasTest, public testing::WithParamInterface<std::string> {};

// 1280x720: the client area of a 1280x800 screen less a title bar and a panel.
TEST_P(Galeria, ThePageInsideTheMainWindowAt1280x720) {
  const std::string& classe = GetParam();
  testing_support::HostFolder host;
  std::filesystem::create_directory_symlink(SARVO_BIN_DIR "/Imagens", host.Cwd() + "/Imagens");
  // The command catalogue the build writes into the program folder.
  for (const auto& arquivo : std::filesystem::directory_iterator(SARVO_BIN_DIR)) {
    if (arquivo.path().extension() == ".txt") {
      std::filesystem::create_symlink(arquivo.path(),
                                      host.Host() + "/" + arquivo.path().filename().string());
    }
  }
  manager_testing::FixedClock clock;
  manager_testing::ScriptedLibrary sarvo;
  manager_testing::QuietDialogs dialogs;
  const QString pasta = QStringLiteral(SARVO_BIN_DIR "/../pages");
  QDir().mkpath(pasta);

  // The pages on the local database show it with a row.
  std::optional<BaseComUmaLinha> base;
  if (classe == "TfrmVendeItem" || classe == "TfrmGerenciaLayouts") base.emplace();

  nimbral::TfrmQuadrel janela(dialogs);
  janela.resize(1280, 720);
  janela.show();
  QApplication::processEvents();
  Lugar lugar = LugarNoMenu(classe);
  janela.ClicaGrupo(lugar.grupo);
  janela.ClicaItem(lugar.item);
  for (int passo = 0; passo < 3; ++passo) QApplication::processEvents();
  nimbral::PageWidget* pagina = janela.FormAtual();
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(pagina->objectName().toStdString(), classe);

  const QString arquivo = pasta + "/" + QString::fromStdString(classe) + ".png";
  EXPECT_TRUE(janela.grab().save(arquivo)) << arquivo.toStdString();

  ConfereTextos(pagina, classe);
  EXPECT_LE(janela.height(), 720) << "the page grew the window";
  auto* log = janela.findChild<QListWidget*>(QStringLiteral("RetornoUsuario"));
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isVisible());
  const QRect onde(log->mapTo(&janela, QPoint(0, 0)), log->size());
  EXPECT_TRUE(QRect(0, 0, 1280, 720).contains(onde)) << "the user log is off the screen";
  EXPECT_GE(log->height(), 3 * log->fontMetrics().height());
  EXPECT_THAT(dialogs.errors, testing::IsEmpty());

  // The pages a technician works in for long fit without scrolling; the sell-item page shows at
  // least 8 rows of its product grid in a 1280x800 window.
  if (classe == "TfrmVendeItem" || classe == "TfrmSeqComandos") {
    auto* rolagem = janela.findChild<QScrollArea*>(QStringLiteral("RolagemPagina"));
    ASSERT_NE(rolagem, nullptr);
    EXPECT_FALSE(rolagem->verticalScrollBar()->isVisible()) << "the page scrolls";
  }
  if (classe == "TfrmVendeItem") {
    janela.resize(1280, 800);  // on the screen of 1280x800 in full
    for (int passo = 0; passo < 3; ++passo) QApplication::processEvents();
    auto* grade = pagina->findChild<QTableView*>(QStringLiteral("grdProdutos"));
    ASSERT_NE(grade, nullptr);
    ASSERT_GT(grade->model()->rowCount(), 0);
    EXPECT_GE(grade->viewport()->height(), 8 * grade->rowHeight(0));
  }
}

std::vector<std::string> ClassesRegistradas() {
  std::vector<std::string> classes;
  for (const auto& linha : nimbral::PaginasRegistradas()) classes.emplace_back(linha.first);
  return classes;
}

INSTANTIATE_TEST_SUITE_P(Paginas, Galeria, testing::ValuesIn(ClassesRegistradas()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
