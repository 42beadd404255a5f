// The main window on Qt's offscreen platform: what it shows, the keyboard and mouse routes, the
// launcher, the user log and its saving.
#include "manager/main/TfrmQuadrel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/main/Dialogos.h"
#include "manager/pages/kit/PageWidget.h"
#include "platform/IniFile.h"
#include "sarvo.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FakeLibrary;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Stands in for the real dialog boxes, so no test waits for a user. Texts that come with a caption
// are kept as "caption: text", which lets a test compare both in one string, and the yes/no
// question is answered with yes so that the operation behind it goes on.
class RecordingDialogs : public nimbral::Dialogos {
 public:
  bool Pergunta(QWidget*, const std::string& text, const std::string& caption) override {
    questions.push_back(caption + ": " + text);
    return true;
  }
  // Goes into the same list as the yes/no questions, so a check on the size of that list covers
  // both kinds.
  nimbral::Janela::Resposta PerguntaSimNaoCancelar(QWidget*, const std::string& text,
                                                   const std::string& caption) override {
    questions.push_back(caption + ": " + text);
    return nimbral::Janela::Resposta::Cancelar;
  }
  void MostraErro(QWidget*, const std::string& text, const std::string& caption) override {
    errors.push_back(caption + ": " + text);
  }
  void Informa(QWidget*, const std::string& text) override { informations.push_back(text); }
  void Avisa(QWidget*, const std::string& text, const std::string& caption) override {
    warnings.push_back(caption + ": " + text);
  }
  // Acts like a folder choice the user cancelled: the caller's string stays as it was.
  bool SelecionaPasta(QWidget*, std::string&, const std::string&) override { return false; }
  void MostraAjuda(QWidget*, int context) override { help.push_back(context); }

  std::vector<std::string> questions, errors, informations, warnings;
  std::vector<int> help;
};

// A page of this test: records what the launcher gave it; opening can be made to fail.
int g_opened = 0;
// These globals outlive a single test, so a test that sets this one has to clear it again before
// it ends.
bool g_failOpening = false;
bool g_runningWhileOpening = false;
int g_groupAfterF2WhileOpening = 0;

// Looks at the main window from inside the launcher's call to Abre. The results go into globals,
// because the page itself may already be freed when the test checks them.
class TestPage : public nimbral::PageWidget {
 public:
  TestPage() { setWindowTitle(QStringLiteral("Página de teste")); }
  void Abre() override {
    ++g_opened;
    g_runningWhileOpening = nimbral::frmQuadrel().OperacaoEmAndamento();
    // Input arriving while the page opens (the user log pumps events) must not reach the menu.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so a change of group caused by it would
    // already show when MenuAtual is read below.
    QApplication::sendEvent(this, &f2);
    nimbral::frmQuadrel().AdicionaRetorno("-> Abrindo");
    // The group is read after both the direct key and the log line, so it covers input handled by
    // either. The cast is needed to reach Menu() from what frmQuadrel() returns.
    g_groupAfterF2WhileOpening =
        static_cast<nimbral::TfrmQuadrel&>(nimbral::frmQuadrel()).Menu().MenuAtual();
    // Thrown last, so the values above are recorded even when opening fails. The text is what the
    // error box is expected to show.
    if (g_failOpening) throw std::runtime_error("sem impressora");
  }
};

// Prepares the folder and the INI file first and leaves the window to the first call of Window().
// A test can therefore still change files, the environment or the globals before the window reads
// them.
class TfrmQuadrelTest : public testing::Test {
 protected:
  TfrmQuadrelTest() {
    // The pictures are looked up relative to the working directory, so the real folder is linked
    // into the temporary one.
    std::filesystem::create_directory_symlink(SARVO_BIN_DIR "/Imagens", host.Cwd() + "/Imagens");
    // Path differs from the default only by its lower-case letter, and PathRFD is left out, so one
    // file covers both a value that must stay and one that creation must fill in.
    host.WriteIni("[Sistema]\r\nPath=c:\\\r\nTimeOutComandos=9\r\n");
  }

  // Builds the window on the first call and returns the same one afterwards. The lookup passed in
  // knows two page classes and gives an empty factory for any other name, which is how a menu item
  // without a page is produced.
  nimbral::TfrmQuadrel& Window() {
    if (!window) {
      window = std::make_unique<nimbral::TfrmQuadrel>(dialogs, [](std::string_view classe) {
        return classe == "TfrmCortarPapel" || classe == "TfrmDataHora"
                   ? nimbral::FabricaPagina([] { return new TestPage; })
                   : nimbral::FabricaPagina();
      });
      window->resize(1024, 768);
      window->show();
      window->activateWindow();
      // Lets the show and activation events through, so that focus is settled before the first key
      // is sent.
      QApplication::processEvents();
    }
    return *window;
  }

  // Finds a widget by its object name and gives nullptr when no child has that name and type.
  template <class T>
  T* Child(const char* name) {
    return Window().findChild<T*>(QString::fromLatin1(name));
  }

  // Sends the key where a real one would go: to the focused widget, or to the window when nothing
  // has focus. Qt passes a key press the widget doesn't accept on to its parents.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &Window(),
                            &press);
  }

  // Sends a press without a release, so what is tested this way has to react to the press itself.
  void Click(QWidget* widget) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }

  // Emits the list's signal directly instead of simulating the mouse, so neither the item's
  // position nor its enabled flag plays a part.
  void ClickItem(int row) {
    QListWidget* list = Child<QListWidget>("Opcoes");
    emit list->itemClicked(list->item(row));
  }

  std::vector<std::string> Items() {
    std::vector<std::string> items;
    QListWidget* list = Child<QListWidget>("Opcoes");
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
  }

  // The order of these members matters, since they are destroyed in reverse: the window goes
  // first, while the dialogs, the application, the clock and the folder still exist.
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  // QApplication keeps references to argc and argv, so they are members declared before it and
  // outlive it.
  int argc = 1;
  char name[8] = "nimbral";
  char* argv[1] = {name};
  QApplication application{argc, argv};
  RecordingDialogs dialogs;
  std::unique_ptr<nimbral::TfrmQuadrel> window;
};

TEST_F(TfrmQuadrelTest, ShowsItsNineGroupPicturesAndTheFirstGroupsOptions) {
  nimbral::TfrmQuadrel& w = Window();
  // Both sides of the comparison are brought to the same pixel format, because images in different
  // formats don't compare equal.
  QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Optional: the picture is saved only when the variable is set, and the checks don't depend on
  // it.
  if (const char* path = std::getenv("NIMBRAL_SCREENSHOT")) shot.save(QString::fromLocal8Bit(path));

  // In group order, so group n has the name at index n - 1.
  const char* const names[] = {"Ecf",          "Operacoes",      "Intervencao",
                               "Programacoes", "Status",         "Relatorios",
                               "CupomFiscal",  "CupomNaoFiscal", "Comandos"};
  for (int group = 1; group <= 9; ++group) {
    QLabel* button = Child<QLabel>(names[group - 1]);
    ASSERT_NE(button, nullptr) << names[group - 1];
    // Group 1 is the chosen one at the start, so it alone shows its highlighted picture.
    std::string file = group == 1 ? nimbral::ImagemDestacada(1) : nimbral::ImagemNormal(group);
    QImage picture(QString::fromStdString(host.Cwd() + "/" + file));
    ASSERT_FALSE(picture.isNull()) << file;
    // The label's corner in window coordinates, which are those of the grabbed picture.
    QPoint at = button->mapTo(&w, QPoint(0, 0));
    EXPECT_EQ(shot.copy(QRect(at, picture.size())), picture.convertToFormat(QImage::Format_RGB32))
        << "group " << group << " is not shown as " << file;
  }
  EXPECT_THAT(Items(), ElementsAre("(C)onectar", "(D)esconectar", "(A)brir Gaveta",
                                   "C(o)rtar Papel", "Co(n)figurações"));
  EXPECT_EQ(w.windowTitle().toStdString(), "Nimbral - Gerenciador de ECF Sarvo");
  EXPECT_THAT(dialogs.errors, IsEmpty());
}

TEST_F(TfrmQuadrelTest, TheStatusBoxShowsTheLongestTextsOfTheSearchWhole) {
  Window();
  // What the printer search writes for a large detail memory and paper near its end.
  Child<QLabel>("strStatusMFD")
      ->setText(QStringLiteral("Status MFD: Total: 2048 MB / Ocupado: 1024 MB"));
  Child<QLabel>("SensorPapel")->setText(QStringLiteral("Pouco Papel"));
  // A wrapped label gets its height one layout pass after its width.
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  for (QLabel* label : Child<QWidget>("GroupBox1")->findChildren<QLabel*>()) {
    // A wrapped label loses text when it is too low for its width, a single-line one when it is
    // too narrow, so each kind is measured its own way.
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width()))
          << label->objectName().toStdString();
    } else {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
  }
}

TEST_F(TfrmQuadrelTest, ItemsWhosePageOrFunctionIsMissingAreDisabled) {
  QListWidget* list = Child<QListWidget>("Opcoes");
  auto enabled = [&](int row) { return bool(list->item(row)->flags() & Qt::ItemIsEnabled); };
  EXPECT_TRUE(enabled(0));   // Conectar: Sarvo_AbrePortaSerial exists
  EXPECT_TRUE(enabled(3));   // the test's page
  EXPECT_FALSE(enabled(4));  // this lookup has no TfrmConfiguracoes
}

TEST_F(TfrmQuadrelTest, CreationPutsTheProgramFolderIntoPathsStillAtTheDefault) {
  Window();
  platform::IniFile ini(host.Host() + "/SARVO.INI");
  EXPECT_EQ(ini.ReadString("Sistema", "Path", ""), "c:\\");  // any other text stays
  // The key was absent from the INI file, and creation wrote the program folder with a closing
  // slash.
  EXPECT_EQ(ini.ReadString("Sistema", "PathRFD", ""), host.Host() + "/");
  EXPECT_EQ(Window().TimeOutComandos(), "9");
  EXPECT_EQ(Window().LePathRFD(), host.Host() + "/");
}

// A SARVO.INI that cannot be written (here a folder takes its name, as a read-only program folder
// refuses the file) is said in a box, and the window is still whole.
TEST_F(TfrmQuadrelTest, AnIniThatCannotBeWrittenIsSaidAndTheWindowIsStillWhole) {
  // The fixture has already written the file, and a folder can't be created while that name is
  // taken.
  std::filesystem::remove(host.Host() + "/SARVO.INI");
  std::filesystem::create_directory(host.Host() + "/SARVO.INI");
  nimbral::TfrmQuadrel& w = Window();
  // Stops the test here if there is no box, since the next line reads the first entry.
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_THAT(dialogs.errors[0], HasSubstr("Não foi possível gravar o arquivo"));
  EXPECT_THAT(Items(), ElementsAre("(C)onectar", "(D)esconectar", "(A)brir Gaveta",
                                   "C(o)rtar Papel", "Co(n)figurações"));
  for (const char* name : {"Ecf", "Comandos"}) {
    QLabel* group = Child<QLabel>(name);
    ASSERT_NE(group, nullptr) << name;
    EXPECT_FALSE(group->pixmap().isNull()) << name;
  }
  EXPECT_EQ(w.windowTitle().toStdString(), "Nimbral - Gerenciador de ECF Sarvo");
}

TEST_F(TfrmQuadrelTest, AnAccentedProgramFolderIsWrittenAsCp1252AndReadBackAsUtf8) {
  const std::string pasta = host.Root() + "/Gestão";
  host.Write("Gestão/SARVO.INI", "[Sistema]\r\nPath=C:\\\r\n");
  // Has to come before Window(), because creating the window is what reads and writes the paths.
  setenv("SARVO_HOST_DIR", pasta.c_str(), 1);
  Window();
  // The byte E3 is ã in CP1252. The escape ends there because the o that follows is not a
  // hexadecimal digit.
  const std::string cp1252 = host.Root() + "/Gest\xE3o/";
  EXPECT_EQ(host.Read("Gestão/SARVO.INI"),
            "[Sistema]\r\nPath=" + cp1252 + "\r\nPathRFD=" + cp1252 + "\r\n");
  EXPECT_EQ(Window().LePathRFD(), pasta + "/");
}

TEST_F(TfrmQuadrelTest, FunctionKeysChooseGroupsAndF12OpensTheirHelp) {
  Window();
  Key(Qt::Key_F6);
  EXPECT_EQ(Window().Menu().MenuAtual(), 6);
  EXPECT_EQ(Items().front(), "Leitura (X)");
  EXPECT_TRUE(Child<QListWidget>("Opcoes")->hasFocus());
  Key(Qt::Key_F12);
  Key(Qt::Key_F7);
  Key(Qt::Key_F12);
  Click(Child<QLabel>("Operacoes"));
  EXPECT_EQ(Window().Menu().MenuAtual(), 2);
  Window().AcionaAjuda();
  // The entries come from groups 6, 7 and 2 in turn. The last one comes from calling AcionaAjuda
  // directly, which records help just as F12 does.
  EXPECT_THAT(dialogs.help, ElementsAre(0, 49, 0));
}

TEST_F(TfrmQuadrelTest, AltLetterRunsTheDirectOperationAfterItsQuestion) {
  FakeLibrary library;
  FAKE(library, Sarvo_AbrePortaSerial, []() -> int32_t { return 1; });
  Window();
  Key(Qt::Key_C, Qt::AltModifier);
  EXPECT_THAT(dialogs.questions, ElementsAre("Nimbral: Deseja realmente conectar o ECF?"));
  EXPECT_THAT(Window().LinhasRetorno(),
              ElementsAre("-> Conectando ECF", "<- Operação executada com Sucesso!"));
  EXPECT_FALSE(Window().OperacaoEmAndamento());
  EXPECT_FALSE(Child<QLabel>("lblOcupado")->isVisible());
  EXPECT_EQ(Child<QListWidget>("Opcoes")->currentRow(), 0);

  Key(Qt::Key_C, Qt::AltModifier);  // the item just run, again: nothing
  Key(Qt::Key_X, Qt::AltModifier);  // a letter the group lacks: nothing
  EXPECT_EQ(dialogs.questions.size(), 1u);
}

TEST_F(TfrmQuadrelTest, WhileAnOperationRunsClicksFunctionKeysAndAltLettersWait) {
  FakeLibrary library;
  FAKE(library, Sarvo_AbrePortaSerial, []() -> int32_t { return 1; });
  // Started by hand, so the busy state lasts until the test ends it.
  Window().IniciaOperacao();
  Key(Qt::Key_F5);
  Click(Child<QLabel>("Status"));
  Key(Qt::Key_C, Qt::AltModifier);
  ClickItem(0);
  Key(Qt::Key_F12);
  EXPECT_EQ(Window().Menu().MenuAtual(), 1);
  EXPECT_THAT(dialogs.questions, IsEmpty());
  EXPECT_THAT(dialogs.help, IsEmpty());
  Window().TerminaOperacao();
  // The same key that was ignored above now works, which shows that the running operation was what
  // held it back.
  Key(Qt::Key_F5);
  EXPECT_EQ(Window().Menu().MenuAtual(), 5);
}

TEST_F(TfrmQuadrelTest, TheLauncherEmbedsThePageWithItsTitleAndHelp) {
  Window();
  ClickItem(3);
  // A QPointer becomes null when its object is deleted, so the later checks can tell a freed page
  // from one merely hidden.
  QPointer<nimbral::PageWidget> page = Window().FormAtual();
  ASSERT_FALSE(page.isNull());
  // The counter is never set back, so the value 1 counts on no earlier test of the same process
  // having opened a page.
  EXPECT_EQ(g_opened, 1);
  EXPECT_TRUE(g_runningWhileOpening);
  EXPECT_EQ(g_groupAfterF2WhileOpening, 1);  // the F2 that arrived meanwhile was not run
  EXPECT_EQ(Window().Menu().MenuAtual(), 1);
  EXPECT_FALSE(Window().OperacaoEmAndamento());
  EXPECT_TRUE(Child<QWidget>("ClienteDireitaConteudo")->isAncestorOf(page));
  EXPECT_TRUE(Child<QWidget>("ClienteDireitaTitulo")->isVisible());
  EXPECT_EQ(Child<QLabel>("TituloSub_Menu")->text(), QStringLiteral(" Página de teste"));
  EXPECT_EQ(Window().ContextoAjudaAtual(), 6);
  EXPECT_EQ(Child<QListWidget>("Opcoes")->currentRow(), 3);

  FakeLibrary library;
  FAKE(library, Sarvo_AbrePortaSerial, []() -> int32_t { return 1; });
  ClickItem(0);  // another item frees the page first
  EXPECT_TRUE(page.isNull());
  // The one question is that of Conectar; opening the page asked none.
  EXPECT_EQ(dialogs.questions.size(), 1u);

  ClickItem(3);
  page = Window().FormAtual();
  Key(Qt::Key_F5);  // leaving the group frees the page and forgets the item
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(Window().Menu().ItemUltimaOperacao(), -1);
  EXPECT_FALSE(Child<QWidget>("ClienteDireitaTitulo")->isVisible());
  // The same row now belongs to group 5, so a different page opens, with its own help context.
  ClickItem(3);  // (D)ata e Hora
  ASSERT_NE(Window().FormAtual(), nullptr);
  EXPECT_EQ(Window().ContextoAjudaAtual(), 30);
}

TEST_F(TfrmQuadrelTest, APageThatFailsToOpenIsFreedAndTheMenuWorksAgain) {
  g_failOpening = true;
  Window();
  ClickItem(3);
  EXPECT_EQ(Window().FormAtual(), nullptr);
  EXPECT_THAT(dialogs.errors, ElementsAre("Nimbral - Gerenciador de ECF Sarvo: sem impressora"));
  EXPECT_FALSE(Window().OperacaoEmAndamento());
  EXPECT_FALSE(Child<QLabel>("lblOcupado")->isVisible());
  g_failOpening = false;
  ClickItem(3);  // the same item can be tried again
  EXPECT_NE(Window().FormAtual(), nullptr);
}

TEST_F(TfrmQuadrelTest, ALineWithTheClosingArrowHidesTheBusyLabel) {
  QLabel* busy = Child<QLabel>("lblOcupado");
  // Shown by hand, as no operation is running that would do it.
  busy->show();
  Window().AdicionaRetorno("-> Emitindo Leitura X");
  // The second line contains a "<" but not the arrow "<-", so the label has to stay.
  Window().AdicionaRetorno("-> <x é só texto");
  EXPECT_TRUE(busy->isVisible());
  // The spaces before the arrow must not keep it from being recognised.
  Window().AdicionaRetorno("  <- Operação falhou!");
  EXPECT_FALSE(busy->isVisible());
}

TEST_F(TfrmQuadrelTest, SavedLogsNeverOverwriteEachOther) {
  Window().AdicionaRetorno("-> Emitindo Redução Z");
  Window().AdicionaRetorno("<- Operação executada com Sucesso!");
  Window().Salvar();
  Window().Salvar();  // the same minute
  clock.Set(2024, 11, 1, 14, 7, 0, 0);
  Window().Salvar();
  // The name joins the date and time parts without leading zeros or separators: 2024, 11, 1, 14, 7
  // and 2024, 1, 11, 14, 7 both give 2024111147. The second file therefore gets the ending _2.
  clock.Set(2024, 1, 11, 14, 7, 0, 0);  // another minute, the same name
  Window().Salvar();
  // The file is expected in CP1252 with CRLF line ends: E7 is ç and E3 is ã. All four files hold
  // the same text, so saving doesn't empty the log.
  const std::string content =
      "-> Emitindo Redu\xE7\xE3o Z\r\n<- Opera\xE7\xE3o executada com Sucesso!\r\n";
  EXPECT_EQ(host.Read("host/log_202435147.txt"), content);
  EXPECT_EQ(host.Read("host/log_202435147_2.txt"), content);
  EXPECT_EQ(host.Read("host/log_2024111147.txt"), content);
  EXPECT_EQ(host.Read("host/log_2024111147_2.txt"), content);
  EXPECT_THAT(dialogs.informations, ElementsAre("Salvo com sucesso!", "Salvo com sucesso!",
                                                "Salvo com sucesso!", "Salvo com sucesso!"));
  Window().Limpar();
  EXPECT_THAT(Window().LinhasRetorno(), IsEmpty());
}

}  // namespace
