// The Sintegra page on the scripted library: its period controls, the company data and record
// types read from and written to SARVO.INI (trims, cuts, ticks only on load), the destination
// folder question, and the file's viewing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/relatorios/RelatoriosSintegra.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::Clica;
using manager_testing::Controle;
using manager_testing::RecordingWindow;
using manager_testing::ScriptedLibrary;
using nimbral::RelatoriosSintegra;
using testing::ElementsAre;
using testing::IsEmpty;

using manager_testing::kFalha;
using manager_testing::kSucesso;
// The full text as the window records it, with its title in front; several tests expect it more
// than once or not at all.
const char* const kPergunta =
    "Nimbral: Pasta de destino para o arquivo não existe. Deseja criá-la ?";

// Receives what the desktop is asked to open.
class Desktop : public QObject {
  Q_OBJECT

 public:
  // Qt finds the handler by its name as text, so Abre has to remain a slot and the class needs
  // Q_OBJECT, with the moc file included at the end.
  Desktop() { QDesktopServices::setUrlHandler("file", this, "Abre"); }
  // The registration is global to the program, so it is withdrawn here before it could point to a
  // destroyed object.
  ~Desktop() override { QDesktopServices::unsetUrlHandler("file"); }

 public slots:
  void Abre(const QUrl& url) { arquivos.push_back(url.toLocalFile().toStdString()); }

 public:
  std::vector<std::string> arquivos;
};

// Opens the page on a scripted library that records its calls, with a window that records
// questions, boxes and log lines. The fixed clock sets the starting period. The application is
// declared before the window and the library, and tests that need settings write SARVO.INI before
// they open the page, because the page loads it on opening.
class PaginaSintegraTest : public testing::Test {
 protected:
  std::unique_ptr<nimbral::PageWidget> Abre() {
    return manager_testing::AbrePagina("TfrmRelatoriosSintegra");
  }

  static QString Texto(QWidget& pagina, const char* nome) {
    return Controle<QLineEdit>(pagina, nome)->text();
  }
  static bool Marcado(QWidget& pagina, const char* nome) {
    return Controle<QCheckBox>(pagina, nome)->isChecked();
  }

  // Reads the file afresh on each call, so it sees what was saved. The default "<ausente>" tells a
  // key that is missing from one saved with an empty value.
  std::string Ini(const char* secao, const char* chave) const {
    return platform::IniFile(host.Host() + "/SARVO.INI").ReadString(secao, chave, "<ausente>");
  }

  // Company data with every text set, 60D and 60R ticked.
  static RelatoriosSintegra::Dados Empresa() {
    RelatoriosSintegra::Dados dados;
    const char* textos[] = {"Loja Boa Vista", "Rua Um", "12",       "Sala 3",
                            "Centro",         "Recife", "50000000", "8133330000",
                            "8133331111",     "Ana",    "PE"};
    // The order is that of the page's fields: ten company texts, then the UF in the last place, at
    // index kEmpresa.
    for (std::size_t i = 0; i < dados.textos.size(); ++i)
      dados.textos[i] = nimbral::Texto1252::DeUtf8(textos[i]);
    // The order is 60I, 60D, 60R.
    dados.tipos = {false, true, true};
    return dados;
  }

  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  manager_testing::Application application;
  RecordingWindow window;
  ScriptedLibrary sarvo;
};

TEST_F(PaginaSintegraTest, ThePeriodStartsAtTodaysMonthAndYearAndTheYearStaysWithin2000And3000) {
  auto pagina = Abre();
  auto* mes = Controle<QComboBox>(*pagina, "cmbMes");
  auto* ano = Controle<QSpinBox>(*pagina, "edtAno");
  EXPECT_EQ(mes->count(), 12);
  // The fixed clock stands in March 2024, which is where the month and year come from.
  EXPECT_EQ(mes->currentText(), QStringLiteral("Março"));
  EXPECT_EQ(mes->itemText(11), QStringLiteral("Dezembro"));
  EXPECT_EQ(ano->value(), 2024);
  // A window that is not active gives no control the focus, so the focus is only demanded when the
  // page is active.
  EXPECT_TRUE(mes->hasFocus() || !pagina->isActiveWindow());

  ano->setValue(3000);
  // A step beyond the limit stays put and does not wrap round to 2000; the lower end is checked
  // the same way.
  ano->stepUp();
  EXPECT_EQ(ano->value(), 3000);
  EXPECT_EQ(ano->text(), QStringLiteral("3000")) << "no thousands separator";
  ano->setValue(2000);
  ano->stepDown();
  EXPECT_EQ(ano->value(), 2000);
}

TEST_F(PaginaSintegraTest, LoadingTrimsAndCutsTheTextsAndTicksWhatStartsWithOne) {
  // The name has two leading blanks and 40 letters. Trimming comes before cutting, which leaves 35
  // letters; cutting first would have left 33. The tab alone in Complemento trims to nothing.
  host.WriteIni(
      "[Sintegra]\r\nRazaoSocial=  " + std::string(40, 'R') +
      "\r\nEndereco=Rua da Aurora\r\nNumero=123456\r\nComplemento=\t\r\nBairro=Boa Vista\r\n"
      "Cidade=Jaboat\xE3o dos Guararapes e mais\r\nCEP=50050-000\r\nTelefone=(81)3333-44445\r\n"
      "FAX=81 3333 4444 5\r\nContato=Maria da Concei\xE7\xE3o Silva\r\n"
      "Flag60I= 1x\r\nFlag60D=0\r\nFlag60R=\r\n[ECF]\r\nUF= pe \r\n");
  auto pagina = Abre();
  EXPECT_EQ(Texto(*pagina, "edtRazaoSocial"), QString(35, 'R'));
  EXPECT_EQ(Texto(*pagina, "edtEndereco"), QStringLiteral("Rua da Aurora"));
  EXPECT_EQ(Texto(*pagina, "edtNumero"), QStringLiteral("12345"));
  EXPECT_EQ(Texto(*pagina, "edtComplemento"), QString());
  EXPECT_EQ(Texto(*pagina, "edtCidade"), QStringLiteral("Jaboatão dos Guararapes e mais"));
  // The limits count characters with their punctuation: the nine of "50050-000" are cut to eight,
  // and the phone number to twelve.
  EXPECT_EQ(Texto(*pagina, "edtCep"), QStringLiteral("50050-00"));
  EXPECT_EQ(Texto(*pagina, "edtTelefone"), QStringLiteral("(81)3333-444"));
  EXPECT_EQ(Texto(*pagina, "edtFax"), QStringLiteral("81 3333 44"));
  EXPECT_EQ(Texto(*pagina, "edtContato"), QStringLiteral("Maria da Conceição"));
  EXPECT_EQ(Texto(*pagina, "edtUF"), QStringLiteral("pe"));
  // The value " 1x" ticks the box, since only the first character after trimming counts. "0" and
  // an empty value leave theirs unticked.
  EXPECT_TRUE(Marcado(*pagina, "chkTipo60I"));
  EXPECT_FALSE(Marcado(*pagina, "chkTipo60D"));
  EXPECT_FALSE(Marcado(*pagina, "chkTipo60R"));
  // The controls carry the same limits for typing as the load applies to the file's values.
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtRazaoSocial")->maxLength(), 35);
  EXPECT_EQ(Controle<QLineEdit>(*pagina, "edtUF")->maxLength(), 2);
}

TEST_F(PaginaSintegraTest, KeysAreReadOnlyFromTheirSectionsAndEveryTextIsSet) {
  // [Sintegra] missing: no company text, no box; [ECF] missing: no UF.
  host.WriteIni("[Sistema]\r\nRazaoSocial=Outra\r\nUF=SP\r\n[ECF]\r\nUF=PE\r\n");
  // Starts from filled data so that the load has something to empty. A text that merely stayed as
  // it was would fail the checks below.
  RelatoriosSintegra::Dados dados = Empresa();
  dados.tipos = {};
  RelatoriosSintegra::LeConfiguracaoSintegra(dados);
  for (std::size_t i = 0; i < RelatoriosSintegra::kEmpresa; ++i)
    EXPECT_TRUE(dados.textos[i].Vazio()) << RelatoriosSintegra::Campos()[i].chave;
  // The UF comes from [ECF], not from the "SP" under [Sistema].
  EXPECT_EQ(dados.textos[RelatoriosSintegra::kEmpresa].Bytes(), "PE");
  EXPECT_THAT(dados.tipos, ElementsAre(false, false, false));

  host.WriteIni("[Sintegra]\r\nCidade=Recife\r\nFlag60R=1\r\n");
  dados = Empresa();
  // 60I is ticked beforehand and has no key in the file; it stays ticked, while 60R becomes ticked
  // from its key.
  dados.tipos = {true, false, false};
  RelatoriosSintegra::LeConfiguracaoSintegra(dados);
  EXPECT_EQ(dados.textos[5].Bytes(), "Recife");
  EXPECT_TRUE(dados.textos[0].Vazio()) << "a missing key empties its text";
  EXPECT_TRUE(dados.textos[RelatoriosSintegra::kEmpresa].Vazio());
  EXPECT_THAT(dados.tipos, ElementsAre(true, false, true)) << "a box is only ever ticked on load";
}

TEST_F(PaginaSintegraTest, PreparingAGenerationSavesEveryKeyIntoAFileWithoutTheSection) {
  host.WriteIni("[Sistema]\r\nPath=" + host.Cwd() + "\r\n");
  // Returns the file to write, or nothing when the generation must not go on. Path already exists
  // here, so no question is asked.
  std::optional<nimbral::Texto1252> destino = RelatoriosSintegra::PreparaGeracao(Empresa());
  ASSERT_TRUE(destino);
  EXPECT_EQ(destino->Bytes(), host.Cwd() + "/Sintegra.txt");
  EXPECT_THAT(window.questions, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());

  const char* chaves[] = {"RazaoSocial", "Endereco", "Numero",   "Complemento", "Bairro",
                          "Cidade",      "CEP",      "Telefone", "FAX",         "Contato"};
  const char* valores[] = {"Loja Boa Vista", "Rua Um",   "12",         "Sala 3",     "Centro",
                           "Recife",         "50000000", "8133330000", "8133331111", "Ana"};
  for (std::size_t i = 0; i < std::size(chaves); ++i)
    EXPECT_EQ(Ini("Sintegra", chaves[i]), valores[i]) << chaves[i];
  // An unticked type is saved as a present key with an empty value, not left out, so a "1" from an
  // earlier save does not survive.
  EXPECT_EQ(Ini("Sintegra", "Flag60I"), "");
  EXPECT_EQ(Ini("Sintegra", "Flag60D"), "1");
  EXPECT_EQ(Ini("Sintegra", "Flag60R"), "1");
  EXPECT_EQ(Ini("ECF", "UF"), "PE");
  EXPECT_EQ(Ini("Sistema", "Path"), host.Cwd()) << "the other keys stay";
}

TEST_F(PaginaSintegraTest, AMissingDestinationFolderIsCreatedOnlyAfterAYes) {
  // Two levels are missing, and a single Yes creates both.
  const std::string pasta = host.Cwd() + "/saida/mes";
  host.WriteIni("[Sistema]\r\nPath=" + pasta + "\r\n");

  // The refusal comes first and leaves no folder behind, which is why the second attempt asks the
  // same question again.
  window.answers = {false};
  EXPECT_FALSE(RelatoriosSintegra::PreparaGeracao(Empresa()));
  EXPECT_FALSE(platform::FolderExists(pasta));
  EXPECT_EQ(Ini("Sintegra", "RazaoSocial"), "<ausente>") << "a refusal saves nothing";

  window.answers = {true};
  std::optional<nimbral::Texto1252> destino = RelatoriosSintegra::PreparaGeracao(Empresa());
  ASSERT_TRUE(destino);
  EXPECT_EQ(destino->Bytes(), pasta + "/Sintegra.txt");
  EXPECT_TRUE(platform::FolderExists(pasta));
  EXPECT_EQ(Ini("Sintegra", "RazaoSocial"), "Loja Boa Vista");
  EXPECT_THAT(window.questions, ElementsAre(kPergunta, kPergunta));
  EXPECT_THAT(window.informations, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());
}

TEST_F(PaginaSintegraTest, AFolderThatCannotBeCreatedEndsTheGenerationWithABox) {
  // A plain file stands where a folder is needed, so creating "mes" beneath it fails even after
  // the Yes.
  host.Write("cwd/arquivo", "um arquivo, não uma pasta");
  host.WriteIni("[Sistema]\r\nPath=" + host.Cwd() + "/arquivo/mes\r\n");
  window.answers = {true};
  EXPECT_FALSE(RelatoriosSintegra::PreparaGeracao(Empresa()));
  EXPECT_THAT(window.questions, ElementsAre(kPergunta));
  EXPECT_THAT(window.informations, ElementsAre("Operação falhou!"));
  // The folder is settled before the data is saved, so a failure there leaves the settings as they
  // were.
  EXPECT_EQ(Ini("Sintegra", "RazaoSocial"), "<ausente>");
  EXPECT_THAT(window.lines, IsEmpty());
}

TEST_F(PaginaSintegraTest, VisualizarOpensTheFileInPathOrSaysItCannot) {
  Desktop desktop;
  auto pagina = Abre();
  // Path missing: "c:\", the program folder.
  Clica(*pagina, "btnVisualizar");
  EXPECT_THAT(window.warnings, ElementsAre("Erro: Não foi possível abrir o arquivo"));
  EXPECT_THAT(desktop.arquivos, IsEmpty());

  // "c:\" is mapped to the host folder here, so a file written there is the one the page looks
  // for.
  host.Write("host/Sintegra.txt", "10...\r\n");
  Clica(*pagina, "btnVisualizar");
  EXPECT_THAT(desktop.arquivos, ElementsAre(platform::NativePath("c:\\Sintegra.txt")));
  EXPECT_EQ(window.warnings.size(), 1u);

  std::string aberto;
  // Takes an opener of its own in place of the desktop, which lets the test see the path and
  // answer that the opening failed.
  RelatoriosSintegra::Visualiza([&aberto](const std::string& arquivo) {
    aberto = arquivo;
    return false;
  });
  EXPECT_EQ(aberto, platform::NativePath("c:\\Sintegra.txt"));
  // The count rises from one to two because the earlier warning is still in the list.
  EXPECT_EQ(window.warnings.size(), 2u) << "a failed open says so";
}

// One generation: the ticked types and period set on the page, and the flags and period expected
// in the library call.
struct Geracao {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* caso;
  std::array<bool, 3> tipos;  // 60I, 60D, 60R
  int mes, ano;
  std::string flags, periodo;  // as passed
};

// Adds a parameter to the page fixture, so the table tests share its window, library and settings.
class GerarSintegra : public PaginaSintegraTest, public testing::WithParamInterface<Geracao> {};

TEST_P(GerarSintegra, PassesTheFlagsTheMonthTheYearAndTheTextsAsTyped) {
  host.WriteIni("[Sistema]\r\nPath=" + host.Cwd() + "\r\n");
  auto pagina = Abre();
  const RelatoriosSintegra::Dados dados = Empresa();
  const auto& campos = RelatoriosSintegra::Campos();
  // Campos gives the control names in the same order as the texts, so one index serves both.
  for (std::size_t i = 0; i < campos.size(); ++i)
    Controle<QLineEdit>(*pagina, campos[i].nome)->setText(nimbral::DeCp1252(dados.textos[i]));
  // Replaces the name set by the loop with one that has outer blanks, an accent and quotes, to
  // show that the call gets it unchanged.
  Controle<QLineEdit>(*pagina, "edtRazaoSocial")->setText(QStringLiteral("  Lojão \"Boa\" "));
  const char* caixas[] = {"chkTipo60I", "chkTipo60D", "chkTipo60R"};
  for (std::size_t i = 0; i < 3; ++i)
    Controle<QCheckBox>(*pagina, caixas[i])->setChecked(GetParam().tipos[i]);
  Controle<QComboBox>(*pagina, "cmbMes")->setCurrentIndex(GetParam().mes - 1);
  Controle<QSpinBox>(*pagina, "edtAno")->setValue(GetParam().ano);

  Clica(*pagina, "btnGerar");
  // Month and year travel as texts without padding, and the file path comes from Path. The UF is
  // not among the arguments; it reaches only the settings file.
  EXPECT_THAT(sarvo.calls,
              ElementsAre("Sarvo_RelatorioSintegraMFD(" + GetParam().flags + ",\"" + host.Cwd() +
                          "/Sintegra.txt\"," + GetParam().periodo +
                          ",\"  Loj\xE3o \"Boa\" \",\"Rua Um\","
                          "\"12\",\"Sala 3\",\"Centro\",\"Recife\",\"50000000\",\"8133330000\","
                          "\"8133331111\",\"Ana\")"));
  EXPECT_THAT(window.lines, ElementsAre("-> Gerando Relatório Sintegra", kSucesso));
  EXPECT_THAT(window.informations, ElementsAre("Operação executada com Sucesso!"));
  EXPECT_TRUE(Controle<QLabel>(*pagina, "lblEmAndamento")->isHidden());
  EXPECT_EQ(Ini("Sintegra", "RazaoSocial"), "Loj\xE3o \"Boa\"") << "saved as typed, read trimmed";
  // No hold on the window may remain once the run has ended.
  EXPECT_EQ(window.operations, 0);
}

// The flags add up: 60I alone gives 8, 60D with 60R gives 20, and all three give 28. No type at
// all gives 0 and still makes the call.
INSTANTIATE_TEST_SUITE_P(
    Table, GerarSintegra,
    testing::Values(
        Geracao{"Types60DAnd60RInMarch2031", {false, true, true}, 3, 2031, "20", "\"3\",\"2031\""},
        Geracao{"NoTypeInDecember2000", {false, false, false}, 12, 2000, "0", "\"12\",\"2000\""},
        Geracao{"Only60I", {true, false, false}, 1, 2024, "8", "\"1\",\"2024\""},
        Geracao{"EveryType", {true, true, true}, 10, 2024, "28", "\"10\",\"2024\""}),
    [](const testing::TestParamInfo<Geracao>& info) { return std::string(info.param.caso); });

TEST_F(PaginaSintegraTest, AFailedGenerationSaysSoAfterTheDataWasSaved) {
  host.WriteIni("[Sistema]\r\nPath=" + host.Cwd() + "\r\n");
  sarvo.Answer("Sarvo_RelatorioSintegraMFD", 0);
  auto pagina = Abre();
  Controle<QLineEdit>(*pagina, "edtRazaoSocial")->setText(QStringLiteral("Loja"));
  Clica(*pagina, "btnGerar");
  // Guards the index into the second line, and asks for at least a start, an error and a closing
  // line.
  ASSERT_GE(window.lines.size(), 3u);
  EXPECT_EQ(window.lines.front(), "-> Gerando Relatório Sintegra");
  EXPECT_THAT(window.lines[1], testing::StartsWith("  <- Erro"));
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_THAT(window.informations, ElementsAre("Operação falhou!"));
  // The data is saved before the library is called, so a failed generation does not lose what was
  // typed.
  EXPECT_EQ(Ini("Sintegra", "RazaoSocial"), "Loja");
  EXPECT_TRUE(Controle<QLabel>(*pagina, "lblEmAndamento")->isHidden());
}

// "Parar" during the generation: the log says the stop was asked, then what the call under way
// did with the file (it once said "interrompida" and the file was written all the same), then
// that the run ended; no closing box.
TEST_F(PaginaSintegraTest, StopDuringTheGenerationSaysWhatTheCallDidThenEnds) {
  host.WriteIni("[Sistema]\r\nPath=" + host.Cwd() + "\r\n");
  auto pagina = Abre();
  auto* parar = Controle<QPushButton>(*pagina, "btnParar");
  manager_testing::CliqueDuranteChamada clique(parar);
  // Runs while the library call is under way, which is the only time that the stop button can be
  // pressed in the middle of a generation.
  sarvo.duringCall = [&](const std::string&) { clique(); };
  Clica(*pagina, "btnGerar");
  // Cleared once the click returns, because the lambda refers to locals of this test and would
  // press the button again during later calls.
  sarvo.duringCall = nullptr;
  EXPECT_THAT(window.lines,
              ElementsAre("-> Gerando Relatório Sintegra", nimbral::PageLogic::kParadaSolicitada,
                          "  <- Arquivo " + host.Cwd() + "/Sintegra.txt gerado.",
                          "<- Operação interrompida"));
  EXPECT_THAT(window.informations, IsEmpty());

  // A call that failed under the stop says so.
  window.lines.clear();
  // A negative result is an error of the call itself, so the log explains it by number and then
  // says that the file was not made.
  sarvo.Answer("Sarvo_RelatorioSintegraMFD", -6);
  sarvo.duringCall = [&](const std::string&) { clique(); };
  Clica(*pagina, "btnGerar");
  sarvo.duringCall = nullptr;
  EXPECT_THAT(window.lines,
              ElementsAre("-> Gerando Relatório Sintegra", nimbral::PageLogic::kParadaSolicitada,
                          "  <- Erro Nº: -6 - Impressora desligada ou cabo de comunicação "
                          "desconectado",
                          "  <- Arquivo " + host.Cwd() + "/Sintegra.txt não gerado.",
                          "<- Operação interrompida"));
  EXPECT_TRUE(Controle<QLabel>(*pagina, "lblEmAndamento")->isHidden());
  // The stop button works only during a run and must be disabled again afterwards.
  EXPECT_FALSE(parar->isEnabled());
}

// The library gets the file path with the folder's one kind of separator, never doubled.
TEST_F(PaginaSintegraTest, TheFilePathKeepsTheFoldersOneKindOfSeparator) {
  const std::pair<std::string, std::string> casos[] = {
      {"c:\\", "c:\\Sintegra.txt"},
      {"C:\\Dados\\Fiscal", "C:\\Dados\\Fiscal\\Sintegra.txt"},
      {"/srv/fiscal/", "/srv/fiscal/Sintegra.txt"},
      {"/srv/fiscal", "/srv/fiscal/Sintegra.txt"}};
  // A folder that already ends in a separator gets no second one. Otherwise the added one follows
  // the folder's style: "C:\Dados\Fiscal" gets a backslash and "/srv/fiscal" a slash.
  for (const auto& [pasta, arquivo] : casos) {
    host.WriteIni("[Sistema]\r\nPath=" + pasta + "\r\n");
    EXPECT_EQ(RelatoriosSintegra::Destino().Bytes(), arquivo) << pasta;
  }
}

TEST_F(PaginaSintegraTest, ARefusedFolderCallsNothing) {
  host.WriteIni("[Sistema]\r\nPath=" + host.Cwd() + "/nova\r\n");
  window.answers = {false};
  auto pagina = Abre();
  // The refusal comes before the start line and the library call, so the click leaves nothing but
  // the question: no log line, no closing box and no hold on the window.
  Clica(*pagina, "btnGerar");
  EXPECT_THAT(window.questions, ElementsAre(kPergunta));
  EXPECT_THAT(sarvo.calls, IsEmpty());
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_THAT(window.informations, IsEmpty());
  EXPECT_EQ(window.operations, 0);
}

}  // namespace

#include "PaginaSintegra_test.moc"
