// End to end on the emulated printer through the real library and call layer: the Sintegra page
// makes the file of a month of sales in the Path folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emulator/TapeScenario.h"
#include "manager/ManagerSupport.h"
#include "manager/pages/kit/PageWidget.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"
#include "support/SintegraFile.h"

namespace {

using manager_testing::Controle;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::ElementsAre;
using testing::IsEmpty;

// Fills in the Sintegra page as a user would, presses the generate button and checks the file that
// results from a printed month. The sales go into the emulated printer first, then SARVO.INI gets
// the destination path, and only then is the page opened and filled. The host folder, the emulated
// library and the application exist before the page that depends on them.
TEST(PaginaSintegraEmulador, TheFileOfTheMonthLandsInPath) {
  testing_support::HostFolder host;
  LibraryOnEmulator sarvo{host};
  manager_testing::Application application;
  RecordingWindow window;
  {
    // The emulator's lock covers the writing of the month into its model. It must be released by
    // the end of the block, because the generation below talks to the same printer.
    auto lock = sarvo.printer.Lock();
    ASSERT_TRUE(emulator::PrintSintegraMonth(sarvo.printer.Model(), {4, 3, 2024}));
  }
  platform::IniFile(host.Host() + "/SARVO.INI")
      .WriteString("Sistema", "Path", host.Cwd() + "/sintegra");
  // The month's conversion copies its RFD files into the default PathRFD folder.
  std::filesystem::create_directories(host.Host() + "/RFD");

  auto pagina = manager_testing::AbrePagina("TfrmRelatoriosSintegra");
  const char* campos[] = {"edtRazaoSocial", "edtEndereco", "edtNumero", "edtComplemento",
                          "edtBairro",      "edtCidade",   "edtCep",    "edtTelefone",
                          "edtFax",         "edtContato"};
  for (std::size_t i = 0; i < std::size(campos); ++i)
    Controle<QLineEdit>(*pagina, campos[i])
        ->setText(QString::fromUtf8(testing_support::kSintegraCompany[i]));
  Controle<QLineEdit>(*pagina, "edtUF")->setText(QStringLiteral("SP"));
  Controle<QCheckBox>(*pagina, "chkTipo60D")->setChecked(true);
  Controle<QCheckBox>(*pagina, "chkTipo60R")->setChecked(true);
  // The month list starts at 0, so 2 is March, the month printed above.
  Controle<QComboBox>(*pagina, "cmbMes")->setCurrentIndex(2);
  Controle<QSpinBox>(*pagina, "edtAno")->setValue(2024);
  // The destination folder does not exist yet, so the page asks whether to create it. Without this
  // Yes there would be no file.
  window.answers = {true};

  manager_testing::ExecutaComSucesso(window, *pagina, "btnGerar");
  EXPECT_EQ(window.lines.front(), "-> Gerando Relatório Sintegra");
  EXPECT_THAT(window.informations, ElementsAre("Operação executada com Sucesso!"));

  const std::string arquivo = host.Read("cwd/sintegra/Sintegra.txt");
  ASSERT_FALSE(arquivo.empty()) << "the file is in the Path folder";
  EXPECT_THAT(testing_support::CheckSintegraFile(arquivo), IsEmpty());
  // The company name starts at byte 30 and is padded with blanks to 35: 13 letters and 22 spaces.
  EXPECT_EQ(arquivo.substr(30, 35), std::string("LOJA DO TESTE") + std::string(22, ' '));
  // Record 10's period: the month asked.
  EXPECT_EQ(arquivo.substr(107, 16), "2024030120240331");
  EXPECT_NE(arquivo.find("\r\n60D"), std::string::npos);
  EXPECT_NE(arquivo.find("\r\n60R"), std::string::npos);
  // Type 60I was left unticked and must be absent. Searching with the line break in front finds
  // record types only at the start of a line.
  EXPECT_EQ(arquivo.find("\r\n60I"), std::string::npos);
}

}  // namespace
