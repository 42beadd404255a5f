/*
 * Runs the library's start-up against a SARVO.INI placed in a temporary set of host, system and
 * Windows folders, then checks both the state it leaves in a Biblioteca and the keys it writes
 * back. A table of cases drives one parameterized test: each row gives the file's place and text,
 * a callback for the state, and the [Sistema] keys to look up afterwards. Memory and file are
 * checked apart because they can differ, as when a value is normalized in memory while its text
 * stays as written. Two single tests follow, one for the exact keys created when no file exists,
 * the other for the same work done by loading the real library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace sarvo {
namespace {

using testing_support::HostFolder;

// Where the case's SARVO.INI is placed before start-up.
enum class Lugar { Nenhum, Host, HostMinusculo, Sistema, Windows, SistemaEWindows };

// One row of the table. The name becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
struct CasoInicio {
  const char* nome;
  // Used twice: to place the file before start-up and to choose which file is reopened afterwards.
  Lugar lugar;
  // Written byte for byte; ignored when lugar is Nenhum, since no file is placed.
  std::string ini;
  // Takes the folder too, because expected paths depend on where the case's folders were created.
  std::function<void(const Biblioteca&, const HostFolder&)> confereEstado;
  // [Sistema] keys expected in the file afterwards; nullopt = the key must be absent.
  std::map<std::string, std::optional<std::string>> confereArquivo;
};

// Lets GoogleTest print a failing parameter by its name instead of a dump of its bytes. It must
// stay in the namespace of CasoInicio to be found.
std::ostream& operator<<(std::ostream& saida, const CasoInicio& caso) {
  return saida << caso.nome;
}

// Nenhum falls to the default with Host: nothing is placed there, but that is where start-up
// creates the file. SistemaEWindows gives the system path, the one expected to win.
std::string Arquivo(const HostFolder& pasta, Lugar lugar) {
  switch (lugar) {
    case Lugar::HostMinusculo:
      return pasta.Host() + "/sarvo.ini";
    case Lugar::Sistema:
    case Lugar::SistemaEWindows:
      return pasta.System() + "/SARVO.INI";
    case Lugar::Windows:
      return pasta.Windows() + "/SARVO.INI";
    default:
      return pasta.Host() + "/SARVO.INI";
  }
}

// Must be an array, not a pointer: its first byte is NUL, so a string built without an explicit
// length would be empty. The case that uses it passes sizeof minus one to drop only the final
// terminator.
const char kIlegivel[] = "\x00\xFF[[[=\n==\r\nSistema]\n=x\n[\n\x01TimeOutRedZ=2\n\xFE\xFD";

// Only the keys a row lists are checked in the file; an unlisted key may have any value or be
// absent.
const std::vector<CasoInicio> kCasos = {
    {"SemArquivo",
     Lugar::Nenhum,
     "",
     [](const Biblioteca& b, const HostFolder& pasta) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaCorbex);
       EXPECT_EQ(b.SubModelo, 0);
       EXPECT_EQ(b.Path, "C:\\");
       // Without PathRFD the folder is placed under the host folder, and the key is not among
       // those written back.
       EXPECT_EQ(b.PastaRFD, pasta.Host() + "/RFD\\");
       EXPECT_EQ(b.TimeOutRedZ, 40);
       EXPECT_EQ(b.TimeOutComandos, 10);
       EXPECT_EQ(b.EspacamentoDocumentos, 7);
       EXPECT_TRUE(b.ChecaCTS);
       EXPECT_TRUE(b.CorrigeRelogioZ);
       EXPECT_FALSE(b.Homologar);
       EXPECT_FALSE(b.ModoDepuracao);
       // Empty means the key was not read for this model; an R4 without the key gets "0" instead.
       EXPECT_EQ(b.HabilitaCorte, "");
       EXPECT_EQ(b.TabelaPortas[1].dispositivo, "\\\\.\\COM1");
       // The speed is set although no BAUD key is written to the new file.
       EXPECT_EQ(b.TabelaPortas[1].velocidade, "115200");
       EXPECT_EQ(b.SANGRIA, "1");
       EXPECT_EQ(b.SUPRIMENTO, "0");
       EXPECT_EQ(b.GeraRFDReducaoZ, "0");
       EXPECT_EQ(b.ModoGaveta, "0");
       EXPECT_EQ(b.CupomManiaTotalImp, "0.00");
       EXPECT_EQ(b.CupomManiaValorAux, "0");
       EXPECT_TRUE(b.LMFFeita);
       EXPECT_TRUE(b.EmiteLMF);
       EXPECT_TRUE(b.ArquivoTDM);
       EXPECT_FALSE(b.ModoStorage);
       EXPECT_FALSE(b.SintegraAtivo);
       // Start-up only fills the port table; opening the port is left for later.
       EXPECT_FALSE(b.TabelaPortas[1].porta.IsOpen());
     },
     {{"ModeloImp", "SARVO_KYT"},
      {"Porta", "COM1"},
      {"Path", "C:\\"},
      {"HabilitaICMSCupom", "0"},
      {"TimeOutRedZ", "40"},
      {"TimeOutComandos", "10"},
      {"EspacamentoDocumentos", "7"},
      {"ChecaCTS", "1"},
      {"CorrigeRelogioZ", "1"},
      {"SANGRIA", "1"},
      {"SUPRIMENTO", "0"},
      {"LMFAutomatico", "0"}}},

    {"TimeOutComandosAbaixoDeCinco",
     Lugar::Host,
     "[Sistema]\nTimeOutComandos=2\n",
     [](const Biblioteca& b, const HostFolder&) { EXPECT_EQ(b.TimeOutComandos, 5); },
     {{"TimeOutComandos", "5"}}},

    {"TextosQueNaoSaoInteiros",
     Lugar::Host,
     "[Sistema]\nTimeOutComandos=abc\nTimeOutRedZ=4x\nEspacamentoDocumentos=sete\nDINHEIRO=1,5\n"
     "ConfigRede=rede\nChecaCTS=sim\nCorrigeRelogioZ=\nLMFAutomatico=x\n"
     "[Flags]\nGerencial=g\nCupomManiaLido=s\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.TimeOutComandos, 10);
       // The whole text must be a number: 4x gives the default 40, not 4.
       EXPECT_EQ(b.TimeOutRedZ, 40);
       EXPECT_EQ(b.EspacamentoDocumentos, 7);
       // This default stays in memory only: the file keeps 1,5, whereas the bad time-outs are
       // overwritten with their defaults.
       EXPECT_EQ(b.DINHEIRO, 0);
       EXPECT_EQ(b.ConfigRede, 0);
       // A missing ChecaCTS means on, but a present value that is not a number means off, and 0 is
       // written back.
       EXPECT_FALSE(b.ChecaCTS);
       EXPECT_FALSE(b.CorrigeRelogioZ);
       EXPECT_EQ(b.Gerencial, 0);
       // The test sets this flag to true before start-up, so false shows that it was really
       // assigned.
       EXPECT_FALSE(b.CupomManiaLido);
       EXPECT_TRUE(b.LMFFeita);
     },
     {{"TimeOutComandos", "10"},
      {"TimeOutRedZ", "40"},
      {"EspacamentoDocumentos", "7"},
      {"DINHEIRO", "1,5"},
      {"ConfigRede", "rede"},
      {"ChecaCTS", "0"},
      {"CorrigeRelogioZ", "0"},
      {"LMFAutomatico", "0"}}},

    {"EspacamentoGuardaOTextoLido",
     Lugar::Host,
     "[Sistema]\nEspacamentoDocumentos=+09\n",
     [](const Biblioteca& b, const HostFolder&) { EXPECT_EQ(b.EspacamentoDocumentos, 9); },
     {{"EspacamentoDocumentos", "+09"}}},

    {"R4LeHabilitaCorte",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_R4\nHabilitaCorte=02\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaCorbex);
       EXPECT_EQ(b.SubModelo, 2);
       // The value passes through a number, so 02 becomes 2 in memory and in the file.
       EXPECT_EQ(b.HabilitaCorte, "2");
     },
     {{"ModeloImp", "SARVO_R4"}, {"HabilitaCorte", "2"}}},

    {"R4SemHabilitaCorte",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_R4\n",
     [](const Biblioteca& b, const HostFolder&) { EXPECT_EQ(b.HabilitaCorte, "0"); },
     {{"HabilitaCorte", "0"}}},

    {"KYTNaoLeHabilitaCorte",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_KYT\nHabilitaCorte=02\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.SubModelo, 0);
       // The key is present but this model ignores it, and the file keeps 02 untouched.
       EXPECT_EQ(b.HabilitaCorte, "");
     },
     {{"HabilitaCorte", "02"}}},

    {"HomologarVazioLiga",
     Lugar::Host,
     "[Sistema]\nHomologar=\nDEBUGGER=\n",
     [](const Biblioteca& b, const HostFolder&) {
       // A present but empty key turns the option on, while a missing one leaves it off. The next
       // case shows that 00 also counts as on.
       EXPECT_TRUE(b.Homologar);
       EXPECT_TRUE(b.ModoDepuracao);
     },
     {{"Homologar", ""}, {"DEBUGGER", ""}}},

    {"HomologarSoZeroDesliga",
     Lugar::Host,
     "[Sistema]\nHomologar=00\n",
     [](const Biblioteca& b, const HostFolder&) { EXPECT_TRUE(b.Homologar); },
     {{"Homologar", "00"}}},

    {"PathSemBarraFinal",
     Lugar::Host,
     "[Sistema]\nPath=C:\\DADOS\nPathRFD=D:\\RFD\n",
     [](const Biblioteca& b, const HostFolder&) {
       // The closing backslash is added in memory only; the file keeps C:\DADOS.
       EXPECT_EQ(b.Path, "C:\\DADOS\\");
       EXPECT_EQ(b.PastaRFD, "D:\\RFD\\");
     },
     {{"Path", "C:\\DADOS"}, {"PathRFD", "D:\\RFD"}}},

    {"PathVazioTomaOPadrao",
     Lugar::Host,
     "[Sistema]\nPath=\n",
     [](const Biblioteca& b, const HostFolder&) { EXPECT_EQ(b.Path, "C:\\"); },
     {{"Path", "C:\\"}}},

    {"HabilitaICMSCupomPalavra",
     Lugar::Host,
     "[Sistema]\nHabilitaICMSCupom=sim\n[ECF]\nUF=RJ\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_FALSE(b.HabilitaICMSCupom);
       // UF=RJ is not enough: the line also needs HabilitaICMSCupom, which sim turns off.
       EXPECT_FALSE(b.LinhaICMSCupom);
     },
     {{"HabilitaICMSCupom", "0"}}},

    {"LinhaICMSCupomNoRJ",
     Lugar::Host,
     "[Sistema]\nHabilitaICMSCupom=1\n[ECF]\nUF=rj\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_TRUE(b.HabilitaICMSCupom);
       // The state is matched without regard to case, as UF is rj here.
       EXPECT_TRUE(b.LinhaICMSCupom);
     },
     {{"HabilitaICMSCupom", "1"}}},

    {"ValoresGuardados",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_QT4100RP\nSANGRIA=03\nSUPRIMENTO=04\nGERA_RFD_REDZ=1\n"
     "ModoGaveta=1\nIdAplicativo=PDV 2.0\nDINHEIRO=-3\nConfigRede=1\nLMFAutomatico=2\n"
     "[Flags]\nGerencial=1\nCupomManiaLido=1\nCupomManiaValorAux=123\nCupomManiaTotalImp=1.50\n"
     "LMFAUT_UltimaData=03/2024\nNumPkt=17\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.SubModelo, 1);
       // Kept as text, so the leading zero survives, unlike HabilitaCorte.
       EXPECT_EQ(b.SANGRIA, "03");
       EXPECT_EQ(b.SUPRIMENTO, "04");
       EXPECT_EQ(b.GeraRFDReducaoZ, "1");
       EXPECT_EQ(b.ModoGaveta, "1");
       EXPECT_EQ(b.IdAplicativo, "PDV 2.0");
       EXPECT_EQ(b.DINHEIRO, -3);
       EXPECT_EQ(b.ConfigRede, 1);
       EXPECT_EQ(b.Gerencial, 1);
       EXPECT_TRUE(b.CupomManiaLido);
       EXPECT_EQ(b.CupomManiaValorAux, "123");
       EXPECT_EQ(b.CupomManiaTotalImp, "1.50");
       EXPECT_EQ(b.LMFAUT_UltimaData, "03/2024");
       // LMFAutomatico=2 counts as on: the flag is the inverse of the option, and the file gets 1.
       EXPECT_FALSE(b.LMFFeita);
       // Was "antes" before the call, so an empty name proves that start-up clears it.
       EXPECT_EQ(b.NomeOperador, "");
     },
     {{"SANGRIA", "03"}, {"SUPRIMENTO", "04"}, {"LMFAutomatico", "1"}, {"GERA_RFD_REDZ", "1"}}},

    {"ModeloEmMinusculasFicaNoPadrao",
     Lugar::Host,
     "[Sistema]\nModeloImp=sarvo_650\n",
     [](const Biblioteca& b, const HostFolder&) {
       // Model names are case-sensitive; an unknown one acts as the default model, yet its text is
       // not replaced in the file.
       EXPECT_EQ(b.FamiliaModelo, FamiliaCorbex);
       EXPECT_EQ(b.SubModelo, 0);
     },
     {{"ModeloImp", "sarvo_650"}}},

    {"Classico650",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_650\n",
     [](const Biblioteca& b, const HostFolder&) { EXPECT_EQ(b.FamiliaModelo, FamiliaClassico650); },
     {{"HabilitaCorte", std::nullopt}}},

    {"KiroParalela",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_KIRO_LPT\nBAUD=9600\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaKiroLPT);
       EXPECT_EQ(b.TabelaPortas[1].dispositivo, "LPT1");
       EXPECT_EQ(b.EnderecoLPT, 0x378);
       // BAUD=9600 is in the file but is not used for a parallel port.
       EXPECT_EQ(b.TabelaPortas[1].velocidade, "");
     },
     {{"Porta", "LPT1"}, {"Endereco", std::nullopt}}},

    {"KiroSerial",
     Lugar::Host,
     "[Sistema]\nModeloImp=SARVO_KIRO_SERIAL\nPorta=COM4\n",
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaKiroSerial);
       // The default speed depends on the model: 9600 here against 115200 for the default one, and
       // BAUD is not added to the file.
       EXPECT_EQ(b.TabelaPortas[1].velocidade, "9600");
     },
     {{"Porta", "COM4"}, {"BAUD", std::nullopt}}},

    {"ArquivoSoNaPastaWindows",
     Lugar::Windows,
     "[Sistema]\nModeloImp=SARVO_640\nTimeOutComandos=2\n",
     [](const Biblioteca& b, const HostFolder& pasta) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaClassico640);
       // The file found in the Windows folder is updated in place, with no copy made in the host
       // folder.
       EXPECT_FALSE(pasta.Exists("host/SARVO.INI"));
       EXPECT_EQ(CaminhoIni(), pasta.Windows() + "/SARVO.INI");
     },
     {{"TimeOutComandos", "5"}, {"ModeloImp", "SARVO_640"}}},

    {"PastaSistemaAntesDaWindows",
     Lugar::SistemaEWindows,
     "[Sistema]\nModeloImp=SARVO_650\n",
     [](const Biblioteca& b, const HostFolder& pasta) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaClassico650);
       EXPECT_EQ(CaminhoIni(), pasta.System() + "/SARVO.INI");
       // The losing file must stay exactly as the test wrote it, without even the default keys
       // added.
       EXPECT_EQ(pasta.Read(pasta.Windows() + "/SARVO.INI"), "[Sistema]\nModeloImp=SARVO_640\n");
     },
     {{"TimeOutComandos", "10"}}},

    {"NomeEmMinusculasNoHost",
     Lugar::HostMinusculo,
     "[sistema]\nmodeloimp=SARVO_640\n",
     [](const Biblioteca& b, const HostFolder& pasta) {
       // Section and key names are in lower case too, and are still matched.
       EXPECT_EQ(b.FamiliaModelo, FamiliaClassico640);
       EXPECT_FALSE(pasta.Exists("host/SARVO.INI"));
     },
     {{"TimeOutComandos", "10"}}},

    {"ArquivoIlegivel",
     Lugar::Host,
     std::string(kIlegivel, sizeof kIlegivel - 1),
     [](const Biblioteca& b, const HostFolder&) {
       EXPECT_EQ(b.FamiliaModelo, FamiliaCorbex);
       EXPECT_EQ(b.TimeOutRedZ, 40);
       EXPECT_EQ(b.EspacamentoDocumentos, 7);
       EXPECT_EQ(b.Path, "C:\\");
     },
     {{"ModeloImp", "SARVO_KYT"}, {"TimeOutRedZ", "40"}}},
};

class Inicializacao : public ::testing::TestWithParam<CasoInicio> {};

TEST_P(Inicializacao, EstadoEChavesGravadas) {
  const CasoInicio& caso = GetParam();
  // InicializaBiblioteca takes no folder, so the folders and their files must be in place before
  // it is called.
  HostFolder pasta;
  // Names a different model from the system file, so reading the wrong one would show in the
  // family.
  if (caso.lugar == Lugar::SistemaEWindows)
    pasta.Write(pasta.Windows() + "/SARVO.INI", "[Sistema]\nModeloImp=SARVO_640\n");
  if (caso.lugar != Lugar::Nenhum) pasta.Write(Arquivo(pasta, caso.lugar), caso.ini);

  Biblioteca b;
  // Values that start-up must replace; a fresh object could hide a field that is never assigned.
  b.NomeOperador = "antes";
  b.CupomManiaLido = true;
  InicializaBiblioteca(b);

  caso.confereEstado(b, pasta);
  platform::IniFile ini(Arquivo(pasta, caso.lugar));
  for (const auto& [chave, valor] : caso.confereArquivo) {
    if (valor) {
      // The marker tells a missing key from an empty one: with "" as the fallback, the row
      // expecting an empty Homologar would pass even if the key had vanished.
      EXPECT_EQ(ini.ReadString("Sistema", chave, "<ausente>"), *valor) << chave;
    } else {
      EXPECT_FALSE(ini.ValueExists("Sistema", chave)) << chave;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, Inicializacao, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(InicializacaoSemArquivo, CriaSoAsChavesGravadasDeVolta) {
  HostFolder pasta;
  Biblioteca b;
  InicializaBiblioteca(b);
  platform::IniFile ini(pasta.Host() + "/SARVO.INI");
  // The [Flags] values get defaults in memory, but their section must not be created.
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Sistema"});
  std::vector<std::string> chaves = ini.ReadSection("Sistema");
  std::set<std::string> esperadas = {"ModeloImp",
                                     "Porta",
                                     "Path",
                                     "HabilitaICMSCupom",
                                     "TimeOutRedZ",
                                     "TimeOutComandos",
                                     "EspacamentoDocumentos",
                                     "ChecaCTS",
                                     "CorrigeRelogioZ",
                                     "SANGRIA",
                                     "SUPRIMENTO",
                                     "LMFAutomatico"};
  EXPECT_EQ(std::set<std::string>(chaves.begin(), chaves.end()), esperadas);
  // Comparing sets hides repeated keys; the count catches them.
  EXPECT_EQ(chaves.size(), esperadas.size());
}

// The real libsarvo.so runs the same start-up when it is loaded.
TEST(InicializacaoAoCarregar, BibliotecaRealGravaAsChavesNormalizadas) {
  HostFolder pasta;
  pasta.WriteIni(
      "; configuracao da loja\n"
      "[Sistema]\n"
      "ModeloImp=SARVO_R4\n"
      "Porta=COM\n"
      "BAUD=14400\n"
      "Path=C:\\DADOS\n"
      "TimeOutComandos=2\n"
      "HabilitaICMSCupom=sim\n"
      "HabilitaCorte=02\n"
      "DINHEIRO=abc\n"
      "[Flags]\n"
      "NumPkt=17\n");
  // Loading is itself the step under test, so it must come after the file is written and before it
  // is reopened.
  testing_support::LoadedLibrary biblioteca;
  platform::IniFile ini(pasta.Host() + "/SARVO.INI");
  // Eight keys come from the file and seven are added. Porta=COM is completed to COM1 and the
  // time-out of 2 is raised to 5, while DINHEIRO=abc stays as it was.
  std::map<std::string, std::string> esperado = {
      {"ModeloImp", "SARVO_R4"}, {"Porta", "COM1"},
      {"BAUD", "14400"},         {"Path", "C:\\DADOS"},
      {"TimeOutComandos", "5"},  {"HabilitaICMSCupom", "0"},
      {"HabilitaCorte", "2"},    {"DINHEIRO", "abc"},
      {"TimeOutRedZ", "40"},     {"EspacamentoDocumentos", "7"},
      {"ChecaCTS", "1"},         {"CorrigeRelogioZ", "1"},
      {"SANGRIA", "1"},          {"SUPRIMENTO", "0"},
      {"LMFAutomatico", "0"},
  };
  for (const auto& [chave, valor] : esperado)
    EXPECT_EQ(ini.ReadString("Sistema", chave, "<ausente>"), valor) << chave;
  // Together with the loop, this proves that no other key was added.
  EXPECT_EQ(ini.ReadSection("Sistema").size(), esperado.size());
  EXPECT_EQ(ini.ReadString("Flags", "NumPkt", ""), "17");
  // Writing the keys back must keep the user's own comment lines and other sections.
  EXPECT_NE(pasta.ReadIni().find("; configuracao da loja"), std::string::npos);
}

}  // namespace
}  // namespace sarvo
