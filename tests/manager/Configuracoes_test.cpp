// The configuration page: loading and saving every key of SARVO.INI, the page defaults, the
// questions, the folder buttons, and the page embedded by the main window (offscreen).
#include "manager/pages/ecf/Configuracoes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/main/Dialogos.h"
#include "manager/main/Paginas.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/pages/ecf/UConfiguracoes.h"
#include "platform/IniFile.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace {

using nimbral::ControlesConfiguracao;
using testing::ElementsAre;
using testing::IsEmpty;

const char* const kSaveQuestion =
    "Salvar configurações: Você tem certeza que deseja alterar as informações de configuração da "
    "ECF?";
const char* const kRestartQuestion =
    "Salvar configurações: Para que as alterações sejam aplicadas é necessário reiniciar o "
    "aplicativo. Você deseja realmente sair?";

// The window stand-in, answering questions in turn (Yes once the answers run out) and folder
// pickers with `folder` (a cancel when empty).
class Window : public manager_testing::RecordingWindow {
 public:
  // The base call records the question, and its own result is ignored. With no answers queued the
  // reply is yes, so a test that sets none saves and also agrees to the restart.
  bool Pergunta(const std::string& text, const std::string& caption) override {
    RecordingWindow::Pergunta(text, caption);
    if (answers.empty()) return true;
    bool next = answers.front();
    answers.pop_front();
    return next;
  }
  // The path comes in as the folder to start from and goes out as the choice. It is recorded
  // before being replaced, and a cancel leaves it untouched.
  bool SelecionaPasta(std::string& path, const std::string& title) override {
    pickerTitles.push_back(title);
    pickerStart.push_back(path);
    if (folder.empty()) return false;
    path = folder;
    return true;
  }

  // Taken from the front, one for each question: {true, false} saves but declines the restart.
  std::deque<bool> answers;
  std::string folder;
  std::vector<std::string> pickerTitles, pickerStart;
};

// Every control as text: lists their selected item, Sim/Não pairs "1"/"0".
std::map<std::string, std::string> Shown(const ControlesConfiguracao& c) {
  auto yes = [](bool value) { return std::string(value ? "1" : "0"); };
  // The keys are names used in SARVO.INI, so a test can name a control by its key.
  return {{"ModeloImp", c.modeloImp.Texto()},
          {"Porta", c.porta.Texto()},
          {"Baud", c.baudRate.Texto()},
          {"Path", c.diretorioTemp},
          {"PathRFD", c.diretorioNFP},
          {"TIMEOUTREDZ", c.timeOutRedZ},
          {"TimeOutComandos", c.timeOutComandos},
          {"EspacamentoDocumentos", c.espacamento},
          {"Sangria", c.sangria.Texto()},
          {"Suprimento", c.suprimento.Texto()},
          {"MODOGAVETA", c.sincronismoGav.Texto()},
          {"ChecaCTS", yes(c.checaCTS)},
          {"GERA_RFD_REDZ", yes(c.geraNFP)},
          {"HOMOLOGAR", yes(c.log)},
          {"HabilitaCorte", yes(c.corte)},
          {"HabilitaICMSCupom", yes(c.icmsCupom)},
          {"LMFAutomatico", yes(c.lmfAutomatica)},
          {"CorrigeRelogioZ", yes(c.ajusteRelogio)},
          {"UF", c.uf.Texto()}};
}

// What Shown gives once the page holds its defaults, with folder in both folder fields.
std::map<std::string, std::string> DefaultsShown(const std::string& folder) {
  // The folder is a parameter because the defaults differ by route: loading with no file shows
  // C:\, while restoring puts in the host folder with a closing slash.
  return {{"ModeloImp", "SARVO_KYT"},
          {"Porta", "COM1"},
          {"Baud", "115200"},
          {"Path", folder},
          {"PathRFD", folder},
          {"TIMEOUTREDZ", "40"},
          {"TimeOutComandos", "10"},
          {"EspacamentoDocumentos", "7"},
          {"Sangria", "1"},
          {"Suprimento", "0"},
          {"MODOGAVETA", "Similar a Dll"},
          {"ChecaCTS", "1"},
          {"GERA_RFD_REDZ", "0"},
          {"HOMOLOGAR", "0"},
          {"HabilitaCorte", "0"},
          {"HabilitaICMSCupom", "0"},
          {"LMFAutomatico", "0"},
          {"CorrigeRelogioZ", "0"},
          {"UF", ""}};
}

class ConfiguracoesTest : public testing::Test {
 protected:
  // The callback counts requests to end the application instead of closing anything. Window and
  // counter are declared above page, so they exist when page is given them.
  ConfiguracoesTest() : page(window, [this] { ++ended; }) {
    page.PreenchePortas({"COM1", "COM3", "COM7"});
  }

  platform::IniFile Ini() const { return platform::IniFile(host.Host() + "/SARVO.INI"); }

  testing_support::HostFolder host;
  Window window;
  int ended = 0;
  nimbral::Configuracoes page;
};

TEST_F(ConfiguracoesTest, MissingFileLoadsThePageDefaultsAndSaysSo) {
  page.CarregaConfiguracoes();
  EXPECT_THAT(
      window.lines,
      ElementsAre("-> Lendo dados do arquivo Sarvo.ini.", " -> Arquivo Sarvo.ini não encontrado.",
                  " -> Preenchendo configurações padrão.", "<- Operação executada com Sucesso!"));
  EXPECT_EQ(Shown(page.controles), DefaultsShown("C:\\"));
}

TEST_F(ConfiguracoesTest, AFileWithItsSectionLoadsWithoutTheMissingFileLines) {
  host.WriteIni("[sistema]\r\nBaud=9600\r\n");
  page.CarregaConfiguracoes();
  EXPECT_THAT(window.lines, ElementsAre("-> Lendo dados do arquivo Sarvo.ini.",
                                        "<- Operação executada com Sucesso!"));
  EXPECT_EQ(page.controles.baudRate.Texto(), "9600");
}

struct LoadCase {
  std::string ini;  // lines after [Sistema] (a "[ECF]" line starts that section)
  // A key of the map that Shown returns. It needs the map's spelling, not the file's: TimeoutRedZ
  // in the file is looked up as TIMEOUTREDZ.
  std::string control;
  std::string shown;
};

// GoogleTest finds this by argument type and prints the file lines in place of raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.ini;
}

class LoadTest : public ConfiguracoesTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, ShowsTheStoredValue) {
  // The text goes in after [Sistema], so a case that begins with [ECF] leaves that section empty
  // and puts UF under its own.
  host.WriteIni("[Sistema]\r\n" + GetParam().ini + "\r\n");
  page.CarregaConfiguracoes();
  EXPECT_EQ(Shown(page.controles).at(GetParam().control), GetParam().shown) << GetParam().ini;
}

// The cases fix the rules for odd values. A number that cannot be read falls back to the default
// (doze gives 7, ChecaCTS=x gives 1), and a flag is on for 5 and -1 as well as 1. Sangria=07 is
// matched as the number 7, while Suprimento=um stays text. Of the MODOGAVETA values tried, 1 alone
// gives Invertido. Models and ports match whatever the case of the letters, but UF=sp stays sp.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, LoadTest,
    testing::Values(
        LoadCase{"ModeloImp=SARVO_R4", "ModeloImp", "SARVO_R4"},
        LoadCase{"modeloimp=sarvo_kiro_serial", "ModeloImp", "SARVO_KIRO_SERIAL"},
        // A stored value a list lacks is shown as it is (an extra item), never replaced.
        LoadCase{"ModeloImp=SARVO_640", "ModeloImp", "SARVO_640"},
        LoadCase{"Porta=Com3", "Porta", "COM3"}, LoadCase{"Porta=LPT1", "Porta", "LPT1"},
        LoadCase{"Baud=38400", "Baud", "38400"}, LoadCase{"Baud=1200", "Baud", "1200"},
        LoadCase{"Path=D:\\Dados\\", "Path", "D:\\Dados\\"},
        LoadCase{"PathRFD=C:\\Relat\xF3rios", "PathRFD", "C:\\Relatórios"},
        LoadCase{"TimeoutRedZ=90", "TIMEOUTREDZ", "90"},
        LoadCase{"TimeOutComandos=3", "TimeOutComandos", "3"},
        LoadCase{"EspacamentoDocumentos=12", "EspacamentoDocumentos", "12"},
        LoadCase{"EspacamentoDocumentos=doze", "EspacamentoDocumentos", "7"},
        LoadCase{"Sangria=15", "Sangria", "15"}, LoadCase{"Sangria=16", "Sangria", "16"},
        LoadCase{"Sangria=07", "Sangria", "7"}, LoadCase{"Suprimento=um", "Suprimento", "um"},
        LoadCase{"Suprimento=4", "Suprimento", "4"},
        LoadCase{"ModoGaveta=1", "MODOGAVETA", "Invertido"},
        LoadCase{"MODOGAVETA=0", "MODOGAVETA", "Similar a Dll"},
        LoadCase{"MODOGAVETA=2", "MODOGAVETA", "Similar a Dll"},
        LoadCase{"MODOGAVETA=sim", "MODOGAVETA", "Similar a Dll"},
        LoadCase{"ChecaCTS=0", "ChecaCTS", "0"}, LoadCase{"ChecaCTS=x", "ChecaCTS", "1"},
        LoadCase{"GERA_RFD_REDZ=1", "GERA_RFD_REDZ", "1"},
        LoadCase{"Homologar=5", "HOMOLOGAR", "1"},
        LoadCase{"HabilitaCorte=1", "HabilitaCorte", "1"},
        LoadCase{"HabilitaICMSCupom=1", "HabilitaICMSCupom", "1"},
        LoadCase{"LMFAutomatico=1", "LMFAutomatico", "1"},
        LoadCase{"CorrigeRelogioZ=-1", "CorrigeRelogioZ", "1"},
        LoadCase{"[ECF]\r\nUF=SP", "UF", "SP"}, LoadCase{"[ECF]\r\nUF=  RJ", "UF", "RJ"},
        LoadCase{"[ECF]\r\nUF=sp", "UF", "sp"}, LoadCase{"[ECF]\r\nUF=XX", "UF", "XX"},
        LoadCase{"[ECF]\r\nUF=", "UF", ""}));

TEST_F(ConfiguracoesTest, NoSerialPortLeavesThePortListEmptyAndSavesAnEmptyPort) {
  host.WriteIni("[Sistema]\r\nBaud=9600\r\n");
  page.PreenchePortas({});
  page.CarregaConfiguracoes();
  EXPECT_EQ(page.controles.porta.indice, -1);
  ASSERT_TRUE(page.SalvaConfiguracoes());
  // ReadString would give its default for a missing key, so this check and the next together show
  // that Porta was written and is empty.
  EXPECT_TRUE(Ini().ValueExists("Sistema", "Porta"));
  EXPECT_EQ(Ini().ReadString("Sistema", "Porta", "?"), "");
}

TEST_F(ConfiguracoesTest, PortsComeFromTheSystemList) {
  // Linked with the higher number first: the list must come back in order.
  host.LinkPort("COM4", "/dev/null");
  host.LinkPort("COM2", "/dev/null");
  page.PreenchePortas();
  EXPECT_THAT(page.controles.porta.itens, ElementsAre("COM2", "COM4"));
}

// Controls set away from every default, as the user would leave them.
void Edit(ControlesConfiguracao& c) {
  c.modeloImp.Seleciona("SARVO_KIRO_LPT");
  // Seleciona picks from the list, and COM7 is there because the fixture put it among the ports.
  c.porta.Seleciona("COM7");
  c.baudRate.Seleciona("19200");
  c.diretorioTemp = "/srv/sarvo/tmp";
  c.diretorioNFP = "C:\\Relatórios";
  c.timeOutRedZ = "120";
  c.timeOutComandos = "8";
  c.espacamento = "3";
  c.sangria.Seleciona("11");
  c.suprimento.Seleciona("9");
  c.sincronismoGav.Seleciona("Invertido");
  c.checaCTS = false;
  // One chain sets the six flags that are off by default; checaCTS above is on by default and goes
  // the other way.
  c.geraNFP = c.log = c.corte = c.icmsCupom = c.lmfAutomatica = c.ajusteRelogio = true;
  c.uf.Seleciona("MG");
}

TEST_F(ConfiguracoesTest, SaveWritesEveryKeyInOrderAsCp1252) {
  Edit(page.controles);
  ASSERT_TRUE(page.SalvaConfiguracoes());
  // Compares the whole file, so a changed key order, a lost key or an added one fails. The
  // accented letter of the folder is two bytes in the control and the single byte F3 in the file.
  EXPECT_EQ(host.ReadIni(),
            "[Sistema]\r\nModeloImp=SARVO_KIRO_LPT\r\nPorta=COM7\r\nBaud=19200\r\n"
            "Path=/srv/sarvo/tmp\r\nPathRFD=C:\\Relat\xF3rios\r\nTIMEOUTREDZ=120\r\n"
            "TimeOutComandos=8\r\nEspacamentoDocumentos=3\r\nSangria=11\r\nSuprimento=9\r\n"
            "GERA_RFD_REDZ=1\r\nHOMOLOGAR=1\r\nHabilitaCorte=1\r\nMODOGAVETA=1\r\n"
            "ChecaCTS=0\r\nHabilitaICMSCupom=1\r\nLMFAutomatico=1\r\nCorrigeRelogioZ=1\r\n"
            "[ECF]\r\nUF=MG\r\n");
  EXPECT_THAT(window.questions, ElementsAre(kSaveQuestion, kRestartQuestion));
  EXPECT_THAT(window.lines, ElementsAre("-> Salvando configurações no arquivo Sarvo.ini.",
                                        "<- Operação executada com Sucesso!"));
  EXPECT_EQ(ended, 1);
}

TEST_F(ConfiguracoesTest, WhatIsSavedLoadsBackAndOtherKeysStay) {
  host.WriteIni(
      "; configuração\r\n[Sistema]\r\nENDERECO=301\r\nModeloImp=SARVO_640\r\n[Flags]\r\nX=1\r\n");
  page.CarregaConfiguracoes();
  Edit(page.controles);
  const std::map<std::string, std::string> saved = Shown(page.controles);
  window.answers = {true, false};
  ASSERT_TRUE(page.SalvaConfiguracoes());

  // A second page starts without the edits, so equal values can have come only through the file.
  nimbral::Configuracoes reloaded(window, [] {});
  reloaded.PreenchePortas({"COM1", "COM3", "COM7"});
  reloaded.CarregaConfiguracoes();
  EXPECT_EQ(Shown(reloaded.controles), saved);
  EXPECT_EQ(Ini().ReadString("Sistema", "ENDERECO", ""), "301");
  EXPECT_EQ(Ini().ReadString("Flags", "X", ""), "1");
  // The comment line must still be first: a save changes keys inside the file, and a file built
  // anew would lose it.
  EXPECT_EQ(host.ReadIni().rfind("; configuração\r\n", 0), 0u);
  EXPECT_EQ(ended, 0);  // the restart question was answered No
}

TEST_F(ConfiguracoesTest, StoredValuesTheListsLackAreSavedBackUnchanged) {
  const struct {
    const char* key;  // under [Sistema], or [ECF] for UF
    const char* stored;
  } cases[] = {{"ModeloImp", "SARVO_650"},
               {"ModeloImp", "SARVO_640"},
               {"Porta", "LPT2"},
               {"Baud", "4800"},
               {"Sangria", "16"},
               {"Suprimento", "-1"},
               {"Sangria", "abc"},
               {"UF", "XX"},
               {"UF", "Rj"}};
  for (const auto& c : cases) {
    const std::string section = std::string(c.key) == "UF" ? "ECF" : "Sistema";
    // Replaces the whole file, while the same page object serves each pass. A load therefore has
    // to drop the extra item that an earlier load added to the list.
    host.WriteIni("[" + section + "]\r\n" + c.key + "=" + c.stored + "\r\n");
    page.CarregaConfiguracoes();
    ASSERT_TRUE(page.SalvaConfiguracoes());
    EXPECT_EQ(Ini().ReadString(section, c.key, "?"), c.stored) << c.key;
  }
  // Only the last load's extra item stays in its list.
  EXPECT_EQ(page.controles.uf.itens.size(), 28u);
  // No extra item is left here: the last two passes stored no Sangria, so "16" and "abc" are gone.
  EXPECT_EQ(page.controles.sangria.itens.size(), 16u);
  // Restoring the defaults still picks the first items.
  page.PoeValoresPadrao();
  EXPECT_EQ(page.controles.uf.Texto(), "");
  EXPECT_EQ(page.controles.modeloImp.Texto(), "SARVO_KYT");
}

TEST_F(ConfiguracoesTest, AnAccentedFolderIsShownAsUtf8SavedAsCp1252AndFoundByTheLibrary) {
  // Both folders hold a RETORNO.TXT with different text, so the line read at the end tells which
  // folder the library opened.
  host.Write("host/Gestão/RETORNO.TXT", "antigo\r\n");
  host.Write("host/Relatório/RETORNO.TXT", "ValorInteiro=42\r\n");
  host.WriteIni("[Sistema]\r\nPath=C:\\Gest\xE3o\\\r\n");
  page.CarregaConfiguracoes();
  EXPECT_EQ(page.controles.diretorioTemp, "C:\\Gestão\\");

  window.folder = host.Host() + "/Relatório";  // the folder picker speaks UTF-8
  page.ExploraPath();
  ASSERT_TRUE(page.SalvaConfiguracoes());
  EXPECT_EQ(Ini().ReadString("Sistema", "Path", ""), host.Host() + "/Relat\xF3rio");

  testing_support::LoadedLibrary library;  // reads the file as it loads
  std::string linha(SARVO_MAX_ARQUIVO_RETORNO + 1, '\0');
  ASSERT_EQ(library.Get<decltype(Sarvo_LeArquivoRetorno)>("Sarvo_LeArquivoRetorno")(linha.data()),
            1);
  // Compared as a C string because linha keeps its full length. The line end of the file is not
  // part of the result.
  EXPECT_STREQ(linha.c_str(), "ValorInteiro=42");
}

TEST_F(ConfiguracoesTest, AnsweringNoToTheSaveQuestionWritesAndLogsNothing) {
  host.WriteIni("[Sistema]\r\nBaud=9600\r\n");
  Edit(page.controles);
  window.answers = {false};
  EXPECT_FALSE(page.SalvaConfiguracoes());
  EXPECT_EQ(host.ReadIni(), "[Sistema]\r\nBaud=9600\r\n");
  // The restart question is not reached, and the empty log below shows that the start line is
  // written after the yes.
  EXPECT_THAT(window.questions, ElementsAre(kSaveQuestion));
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_EQ(ended, 0);
}

TEST_F(ConfiguracoesTest, ASpacingThatIsNoNumberStopsTheSaveBeforeAnyWrite) {
  // Empty, a number followed by a letter, and a value above 2147483647, the top of a 32-bit int.
  // Loading replaces an unreadable spacing by 7, but saving refuses it.
  for (const char* spacing : {"", "7a", "99999999999"}) {
    host.WriteIni("[Sistema]\r\nBaud=9600\r\n");
    // Errors are cleared for each pass but the log is not, so three passes leave three pairs of
    // lines, six in all.
    window.errors.clear();
    Edit(page.controles);
    page.controles.espacamento = spacing;
    EXPECT_FALSE(page.SalvaConfiguracoes()) << spacing;
    EXPECT_EQ(host.ReadIni(), "[Sistema]\r\nBaud=9600\r\n") << spacing;
    ASSERT_EQ(window.errors.size(), 1u) << spacing;
    EXPECT_NE(window.errors[0].find(std::string("\"") + spacing + "\""), std::string::npos);
  }
  const std::vector<std::string> save = {"-> Salvando configurações no arquivo Sarvo.ini.",
                                         manager_testing::kFalha};
  std::vector<std::string> threeSaves;
  for (int i = 0; i < 3; ++i) threeSaves.insert(threeSaves.end(), save.begin(), save.end());
  EXPECT_EQ(window.lines, threeSaves);
  EXPECT_EQ(ended, 0);
}

TEST_F(ConfiguracoesTest, AFileThatCannotBeWrittenIsReportedNotLoggedAsSaved) {
  // A folder under the file's name makes opening it for writing fail even for a user whom file
  // permissions do not stop.
  std::filesystem::create_directory(host.Host() + "/SARVO.INI");  // a folder in its place
  Edit(page.controles);
  EXPECT_FALSE(page.SalvaConfiguracoes());
  ASSERT_EQ(window.errors.size(), 1u);
  EXPECT_NE(window.errors[0].find("SARVO.INI"), std::string::npos);
  EXPECT_THAT(window.lines, ElementsAre("-> Salvando configurações no arquivo Sarvo.ini.",
                                        manager_testing::kFalha));
  EXPECT_EQ(ended, 0);
}

TEST_F(ConfiguracoesTest, EachSaveOpensTheFileAnew) {
  page.CarregaConfiguracoes();
  window.answers = {true, false, true, false};
  ASSERT_TRUE(page.SalvaConfiguracoes());
  platform::IniFile ini = Ini();
  // Changes the file behind the page's back. The second save has to work on this state and put
  // back 115200, the value still on the controls.
  ini.WriteString("Sistema", "Baud", "9600");
  ASSERT_TRUE(page.SalvaConfiguracoes());
  EXPECT_EQ(Ini().ReadString("Sistema", "Baud", ""), "115200");
  EXPECT_EQ(window.questions.size(), 4u);
}

TEST_F(ConfiguracoesTest, RestoreDefaultsPutsThemOnScreenThenSaves) {
  host.WriteIni("[Sistema]\r\nModeloImp=SARVO_R4\r\nENDERECO=301\r\n[ECF]\r\nUF=SP\r\n");
  page.CarregaConfiguracoes();
  Edit(page.controles);
  page.RestauraPadrao();
  const std::string folder = host.Host() + "/";
  EXPECT_EQ(Shown(page.controles), DefaultsShown(folder));
  platform::IniFile ini = Ini();
  EXPECT_EQ(ini.ReadString("Sistema", "ModeloImp", ""), "SARVO_KYT");
  EXPECT_EQ(ini.ReadString("Sistema", "Path", ""), folder);
  EXPECT_EQ(ini.ReadString("Sistema", "MODOGAVETA", ""), "0");
  EXPECT_EQ(ini.ReadString("Sistema", "ChecaCTS", ""), "1");
  EXPECT_EQ(ini.ReadString("ECF", "UF", "?"), "");
  EXPECT_EQ(ini.ReadString("Sistema", "ENDERECO", ""), "301");
  EXPECT_THAT(window.questions, ElementsAre(kSaveQuestion, kRestartQuestion));
}

TEST_F(ConfiguracoesTest, RestoreAnsweredNoKeepsTheDefaultsOnScreenUnsaved) {
  host.WriteIni("[Sistema]\r\nModeloImp=SARVO_R4\r\n");
  page.CarregaConfiguracoes();
  window.answers = {false};
  page.RestauraPadrao();
  // A no stops the write but does not bring the loaded values back: the screen shows the defaults
  // while the file keeps SARVO_R4.
  EXPECT_EQ(page.controles.modeloImp.Texto(), "SARVO_KYT");
  EXPECT_EQ(host.ReadIni(), "[Sistema]\r\nModeloImp=SARVO_R4\r\n");
}

TEST_F(ConfiguracoesTest, FolderButtonsFillTheirFieldOnlyWhenAFolderIsChosen) {
  page.controles.diretorioTemp = "C:\\";
  page.controles.diretorioNFP = "C:\\NFP";
  page.ExploraPath();  // cancelled
  EXPECT_EQ(page.controles.diretorioTemp, "C:\\");
  window.folder = "/home/loja/Relatórios";
  page.ExploraNFP();
  EXPECT_EQ(page.controles.diretorioNFP, "/home/loja/Relatórios");
  EXPECT_EQ(page.controles.diretorioTemp, "C:\\");
  window.folder = "/tmp/temp";
  page.ExploraPath();
  EXPECT_EQ(page.controles.diretorioTemp, "/tmp/temp");
  EXPECT_THAT(window.pickerStart, ElementsAre("C:\\", "C:\\NFP", "C:\\"));
  EXPECT_THAT(window.pickerTitles,
              testing::Each("Selecione um diretório para armazenar a Base de Dados do Cliente"));
}

// The page widget on the offscreen platform.
class TfrmConfiguracoesTest : public ConfiguracoesTest {
 protected:
  template <class T>
  T* Child(QWidget& parent, const char* name) {
    // Qt looks children up by object name, so the odd spellings used below, such as bntSalvar,
    // have to match the widgets' own.
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // QApplication keeps references to argc and argv, so both are members declared above it and
  // outlive it. The name is 7 letters plus the closing null.
  int argc = 1;
  char name[8] = "nimbral";
  char* argv[1] = {name};
  // Built before the test body creates a widget, as Qt requires. The page object of the base class
  // needs none: its own tests run without it.
  QApplication application{argc, argv};
};

TEST_F(TfrmConfiguracoesTest, OpeningShowsTheFileAndSavingWritesTheEdits) {
  host.LinkPort("COM1", "/dev/null");
  host.LinkPort("COM2", "/dev/null");
  host.WriteIni(
      "[Sistema]\r\nModeloImp=SARVO_R4\r\nPorta=com2\r\nPath=C:\\Relat\xF3rios\r\nSangria=3\r\n"
      "MODOGAVETA=1\r\nHOMOLOGAR=1\r\n[ECF]\r\nUF=BA\r\n");
  // The form has controls of its own, and the fixture's page is not used here. The fixture's
  // window still answers the questions.
  nimbral::TfrmConfiguracoes frm([this] { ++ended; });
  frm.show();
  frm.Abre();
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("Configurações"));
  EXPECT_EQ(frm.ContextoAjuda, 7);
  EXPECT_EQ(Child<QComboBox>(frm, "cbModeloImp")->currentText(), QStringLiteral("SARVO_R4"));
  EXPECT_EQ(Child<QComboBox>(frm, "cbPorta")->currentText(), QStringLiteral("COM2"));
  EXPECT_EQ(Child<QLineEdit>(frm, "edtDiretorioTemp")->text(), QStringLiteral("C:\\Relatórios"));
  EXPECT_EQ(Child<QComboBox>(frm, "cbSangria")->currentText(), QStringLiteral("3"));
  EXPECT_EQ(Child<QComboBox>(frm, "cbSincornismoGav")->currentText(), QStringLiteral("Invertido"));
  EXPECT_TRUE(Child<QRadioButton>(frm, "rbSimLog")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(frm, "rbNaoCorte")->isChecked());
  EXPECT_EQ(Child<QComboBox>(frm, "cmbUF")->currentText(), QStringLiteral("BA"));
  EXPECT_FALSE(Child<QComboBox>(frm, "cmbUF")->isEditable());

  Child<QComboBox>(frm, "cbBaudRate")->setCurrentIndex(4);
  Child<QLineEdit>(frm, "edtTimeOutComandos")->setText(QStringLiteral("25"));
  Child<QRadioButton>(frm, "rbSimCorte")->setChecked(true);
  Child<QComboBox>(frm, "cbSincornismoGav")->setCurrentIndex(0);
  Child<QPushButton>(frm, "bntSalvar")->click();
  platform::IniFile ini = Ini();
  EXPECT_EQ(ini.ReadString("Sistema", "Baud", ""), "9600");
  EXPECT_EQ(ini.ReadString("Sistema", "TimeOutComandos", ""), "25");
  EXPECT_EQ(ini.ReadString("Sistema", "HabilitaCorte", ""), "1");
  EXPECT_EQ(ini.ReadString("Sistema", "MODOGAVETA", ""), "0");
  EXPECT_EQ(ini.ReadString("Sistema", "Path", ""), "C:\\Relat\xF3rios");
  // The file had com2; the spelling in the list is what goes back.
  EXPECT_EQ(ini.ReadString("Sistema", "Porta", ""), "COM2");
  EXPECT_EQ(ended, 1);
}

TEST_F(TfrmConfiguracoesTest, ButtonsRestoreAndBrowse) {
  nimbral::TfrmConfiguracoes frm([] {});
  frm.Abre();
  window.folder = "/dados/nfp";
  Child<QToolButton>(frm, "btExplorarNFP")->click();
  EXPECT_EQ(Child<QLineEdit>(frm, "edtDiretorioNFP")->text(), QStringLiteral("/dados/nfp"));
  Child<QLineEdit>(frm, "edtTimOutRedZ")->setText(QStringLiteral("77"));
  // With a no, the defaults reach the widgets but nothing is written, so the file still does not
  // exist at the end.
  window.answers = {false};
  Child<QPushButton>(frm, "btnRestaurarPadrao")->click();
  EXPECT_EQ(Child<QLineEdit>(frm, "edtTimOutRedZ")->text(), QStringLiteral("40"));
  EXPECT_EQ(Child<QLineEdit>(frm, "edtDiretorioNFP")->text(),
            QString::fromStdString(host.Host() + "/"));
  EXPECT_EQ(Child<QComboBox>(frm, "cmbUF")->currentIndex(), -1);
  EXPECT_FALSE(host.Exists("host/SARVO.INI"));
}

TEST_F(TfrmConfiguracoesTest, TheMainWindowEmbedsThePageFromItsMenu) {
  ASSERT_TRUE(nimbral::ProcuraPagina("TfrmConfiguracoes"));
  std::filesystem::create_directory_symlink(SARVO_BIN_DIR "/Imagens", host.Cwd() + "/Imagens");
  host.WriteIni("[Sistema]\r\nBaud=57600\r\n");
  manager_testing::QuietDialogs dialogs;
  nimbral::TfrmQuadrel main(dialogs);
  main.show();
  QListWidget* list = main.findChild<QListWidget*>(QStringLiteral("Opcoes"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->item(4)->text(), QStringLiteral("Co(n)figurações"));
  EXPECT_TRUE(list->item(4)->flags() & Qt::ItemIsEnabled);
  main.ClicaItem(4);
  EXPECT_THAT(dialogs.errors, IsEmpty());
  // Gives null if the open form is of another class. The local name hides the fixture's page.
  auto* page = qobject_cast<nimbral::TfrmConfiguracoes*>(main.FormAtual());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Child<QComboBox>(*page, "cbBaudRate")->currentText(), QStringLiteral("57600"));
  // The main window takes the help number from the embedded page: 7, as ContextoAjuda gave for the
  // form opened alone.
  EXPECT_EQ(main.ContextoAjudaAtual(), 7);
  // The page's log goes to the main window here, so its lines are read from there.
  std::vector<std::string> lines = main.LinhasRetorno();
  EXPECT_THAT(lines, testing::Contains("-> Lendo dados do arquivo Sarvo.ini."));
}

}  // namespace
