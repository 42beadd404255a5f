// The start-up printer search against the real library and emulated printers on
// pseudo-terminals: the order the ports are tried in, what each outcome writes to the user log and
// to SARVO.INI, and what the status box shows.
#include "manager/main/BuscaImpressora.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "manager/ManagerSupport.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "support/HostFolder.h"
#include "support/LoadedLibrary.h"

namespace nimbral {
namespace {

using Linhas = std::vector<std::string>;

using manager_testing::kFalha;
using manager_testing::kSucesso;

// One label's state as the search left it. The defaults (off, black, no text) are also what a
// label no call has touched compares equal to.
struct Rotulo {
  bool habilitado = false;
  CorRotulo cor = CorRotulo::Preto;
  std::string texto;
  bool operator==(const Rotulo&) const = default;
};

// GoogleTest finds this through the type's namespace and uses it in failure messages, so a
// mismatch reads as words instead of raw bytes.
void PrintTo(const Rotulo& rotulo, std::ostream* saida) {
  *saida << (rotulo.habilitado ? "habilitado " : "desabilitado ")
         << (rotulo.cor == CorRotulo::Vermelho ? "vermelho " : "preto ") << '"' << rotulo.texto
         << '"';
}

// What the search showed, as the main window would show it.
class TelaDeTeste : public BuscaTela {
 public:
  // Only the last text is kept; an empty statusBarra after a search means that no text, or an
  // empty one, was shown.
  void MostraStatusImpressora(const std::string& texto) override { statusBarra = texto; }
  // Indexing creates the map entry on the first call for a label, so the keys of rotulos also tell
  // which labels the search touched. ExibicaoTest relies on this when it compares the whole map.
  void HabilitaRotulo(RotuloStatus rotulo, bool habilitado) override {
    rotulos[rotulo].habilitado = habilitado;
  }
  void PintaRotulo(RotuloStatus rotulo, CorRotulo cor) override { rotulos[rotulo].cor = cor; }
  void EscreveRotulo(RotuloStatus rotulo, const std::string& texto) override {
    rotulos[rotulo].texto = texto;
  }
  // Both numbers start at -1, which lets a test tell "never called" from a bar really set to 0.
  void MostraMFD(int64_t maximo, int64_t posicao, const std::string& texto) override {
    mfdMaximo = maximo;
    mfdPosicao = posicao;
    strStatusMFD = texto;
  }
  bool SplashVisivel() const override { return splash; }
  void TextoSplash(const std::string& texto) override { splashTextos.push_back(texto); }
  // The three progress calls go into one list as text, so a single comparison checks their order
  // as well as their arguments.
  void MostraProgresso(int minimo, int maximo) override {
    progresso.push_back("mostra " + std::to_string(minimo) + ".." + std::to_string(maximo));
  }
  void AvancaProgresso() override { progresso.push_back("passo"); }
  void TerminaProgresso() override { progresso.push_back("fim"); }

  bool splash = true;
  std::string statusBarra;
  std::map<RotuloStatus, Rotulo> rotulos;
  int64_t mfdMaximo = -1, mfdPosicao = -1;
  std::string strStatusMFD;
  Linhas splashTextos;
  Linhas progresso;
};

// Every reading of the steady clock is an hour later than the last, so each wait of the probe
// port ends at once, as after its whole time-out.
class LeapingClock : public platform::Clock {
 public:
  // The first reading is one hour ahead, the second two, and so on: a deadline worked out from one
  // reading has passed at the next for any time-out below an hour. The counter is mutable because
  // Now() is const, and atomic so that readings from several threads still differ.
  std::chrono::steady_clock::time_point Now() const override {
    return std::chrono::steady_clock::now() + std::chrono::hours(++leaps_);
  }

 private:
  mutable std::atomic<long> leaps_{0};
};

// The log lines of one port, by how it ends.
Linhas Leituras() {
  // Each read logs its title and then its own result, indented by two spaces. The unindented
  // result that closes the port is added by Encontrada, not here.
  return {"-> Atualizando Status", "  -> Verificando Papel",
          "  " + kSucesso,         "  -> Lendo Indicadores do ECF",
          "  " + kSucesso,         "  -> Lendo informações de espaço da MFD",
          "  " + kSucesso};
}
// The first kSucesso answers the probe of the port and the last one closes the reads, so a found
// port gives ten lines: two, the seven of Leituras, and one more.
Linhas Encontrada(const std::string& porta) {
  Linhas linhas = {"-> Procurando ECF na porta " + porta, kSucesso};
  for (const std::string& linha : Leituras()) linhas.push_back(linha);
  linhas.push_back(kSucesso);
  return linhas;
}
// A port that fails the probe logs no read at all, only the failure and the closing line.
Linhas Ausente(const std::string& porta) {
  return {"-> Procurando ECF na porta " + porta, kFalha, "<- ECF não encontrada na porta " + porta};
}
const std::string kUsb = "-> Verficando disponibilidade de acesso ao dispositivo USB Serial: ";
// The USB line goes in at index 1: the adapter is checked after the port is announced and before
// the probe's result is logged.
Linhas UsbEncontrada(const std::string& porta) {
  Linhas linhas = Encontrada(porta);
  linhas.insert(linhas.begin() + 1, kUsb + porta);
  return linhas;
}
// A silent adapter adds its error line between the USB line and the failure; the closing line is
// the same as for any absent port.
Linhas UsbMuda(const std::string& porta) {
  return {"-> Procurando ECF na porta " + porta, kUsb + porta,
          "  <- Erro Nº: -6 - Impressora desligada ou cabo de comunicação desconectado", kFalha,
          "<- ECF não encontrada na porta " + porta};
}
// Joins the blocks of several ports in the order given, so one comparison of janela.lines also
// proves the order the ports were tried in.
Linhas Junta(std::initializer_list<Linhas> partes) {
  Linhas todas;
  for (const Linhas& parte : partes) todas.insert(todas.end(), parte.begin(), parte.end());
  return todas;
}

// Each test links its ports first, then calls Carrega, then adds faults or changes the model, and
// calls Busca last. Results are read from janela (log and error boxes), tela (status box and
// splash), portaSelecionada and the INI on disk.
class BuscaImpressoraTest : public testing::Test {
 protected:
  // Both settings outlive a single test. A LeapingClock declared in a test body is already
  // destroyed when this runs, so its pointer must be dropped before the members are torn down or
  // another test starts.
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::SetCtsProbe(nullptr);
  }

  // Writes SARVO.INI with the configured port and loads the library (which reads it).
  void Carrega(const std::string& porta) {
    // The file has to be complete before the library is created below. The configured port need
    // not exist: tests pass one that is unplugged to make the search fall through to the list.
    host.WriteIni("[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=" + porta +
                  "\r\nPath=C:\\\r\nTimeOutComandos=2\r\nChecaCTS=0\r\n");
    biblioteca = std::make_unique<testing_support::LoadedLibrary>();
    // The binding is built on the loaded library, so the library must be there first.
    ligacao = std::make_unique<manager_testing::LoadedBinding>(*biblioteca);
  }
  // Links the printer to a port; usb ports are listed in the sysfs stand-in.
  void Liga(const std::string& porta, emulator::Emulator& impressora) {
    host.LinkPort(porta, impressora.DevicePath());
  }
  // One port name per line, each ended by a line feed, as in "COM12\n".
  void Usb(const std::string& portas) { host.Write("dev/usb", portas); }
  // The port exists and is listed, so the walk tries it, but nothing answers there and it ends as
  // Ausente.
  void Vazia(const std::string& porta) { host.LinkPort(porta, "/dev/null"); }
  // A link to a device that is not there: not listed, and never the machine's /dev/ttyS port.
  void Desligada(const std::string& porta) { host.LinkPort(porta, host.Root() + "/unplugged"); }

  // The default matches TimeOutComandos in the INI that Carrega writes. Each call builds a new
  // search, while tela and portaSelecionada stay with the fixture for the checks afterwards.
  void Busca(const std::string& timeOut = "2") {
    BuscaImpressora busca(tela, portaSelecionada, timeOut);
    busca.DetectaImpressora();
  }
  // Opens the file anew at each call, so it sees what the search wrote to disk; a missing key
  // reads as an empty string.
  std::string PortaNoIni() const {
    return platform::IniFile(host.Host() + "/SARVO.INI").ReadString("Sistema", "Porta", "");
  }
  // The emulator's lock is held while change runs and released on return, so the model is settled
  // before the search sends its first frame.
  template <class Change>
  void Modelo(Change change) {
    auto lock = impressora.Lock();
    change(impressora.Model());
  }

  // Members are destroyed in reverse order, so the folder with the port links and the INI outlives
  // the printer, the binding and the library.
  testing_support::HostFolder host;
  emulator::Emulator impressora;
  manager_testing::RecordingWindow janela;
  TelaDeTeste tela;
  std::unique_ptr<testing_support::LoadedLibrary> biblioteca;
  // Declared after biblioteca so that it is destroyed before the library it is built on.
  std::unique_ptr<manager_testing::LoadedBinding> ligacao;
  // No port has this name, so a test can see the search replace it: first with the configured
  // port, then with a found port once its reads have passed.
  std::string portaSelecionada = "nenhuma";
};

// ---------------------------------------------------------------------------------------------
// Search order and outcomes

TEST_F(BuscaImpressoraTest, PrinterOnTheConfiguredPortIsFoundWithoutTheListWalk) {
  Liga("COM1", impressora);
  Vazia("COM2");
  Vazia("COM12");
  Usb("COM12\n");  // an adapter on COM12 is not taken for COM1
  Carrega("COM1");
  Busca();
  EXPECT_EQ(janela.lines, Encontrada("COM1"));
  EXPECT_EQ(portaSelecionada, "COM1");
  EXPECT_EQ(PortaNoIni(), "COM1");
  // Two texts only: "Concluído !" belongs to the walk through the list, which a hit on the
  // configured port never starts.
  EXPECT_EQ(tela.splashTextos, (Linhas{"Procurando ECF na porta COM1...",
                                       "Verificando Status do ECF na porta COM1..."}));
  EXPECT_TRUE(tela.progresso.empty());
  // front() on an empty list is undefined, so the test stops here if the printer got nothing.
  ASSERT_FALSE(impressora.ReceivedCommands().empty());
  // The first frame is an ordinary read, not the probe text, which proves that COM1 was not
  // treated as a USB adapter although its name begins "COM12".
  EXPECT_NE(impressora.ReceivedFrames().front(), BuscaImpressora::kTextoSonda);
}

TEST_F(BuscaImpressoraTest, PrinterOnALaterPortIsFoundAfterThePortsBeforeIt) {
  Vazia("COM1");
  Liga("COM2", impressora);
  Vazia("COM3");
  Desligada("COM9");
  Carrega("COM9");
  Busca();
  // The configured port comes first even though it is not listed; then the list is walked from
  // COM1 and stops at the hit, so COM3 has no lines.
  EXPECT_EQ(janela.lines, Junta({Ausente("COM9"), Ausente("COM1"), Encontrada("COM2")}));
  EXPECT_EQ(portaSelecionada, "COM2");
  EXPECT_EQ(PortaNoIni(), "COM2");
  // Three listed ports give a range of 1..4. COM1 and COM2 take one step each, the hit on COM2
  // ends the bar, and COM9, tried before the walk, takes none.
  EXPECT_EQ(tela.progresso, (Linhas{"mostra 1..4", "passo", "passo", "fim"}));
  EXPECT_EQ(tela.splashTextos.back(), "Concluído !");
}

TEST_F(BuscaImpressoraTest, ConfiguredPortIsNotTriedTwiceButStillStepsTheBar) {
  Vazia("COM1");
  Vazia("COM2");
  Liga("COM3", impressora);
  Carrega("COM2");
  Busca();
  EXPECT_EQ(janela.lines, Junta({Ausente("COM2"), Ausente("COM1"), Encontrada("COM3")}));
  // COM1, the skipped COM2 and COM3 each take a step, so the bar keeps its pace whether or not a
  // port is tried again.
  EXPECT_EQ(tela.progresso, (Linhas{"mostra 1..4", "passo", "passo", "passo", "fim"}));
  // A port tried in the walk writes its text twice, while COM2 appears just once, from the first
  // try: its turn in the list steps the bar without a text.
  EXPECT_EQ(tela.splashTextos,
            (Linhas{"Procurando ECF na porta COM2...", "Procurando ECF na porta COM1...",
                    "Procurando ECF na porta COM1...", "Procurando ECF na porta COM3...",
                    "Procurando ECF na porta COM3...", "Verificando Status do ECF na porta COM3...",
                    "Concluído !"}));
}

TEST_F(BuscaImpressoraTest, NothingFoundLeavesPortaAndTheStatusBoxAsTheyWere) {
  Vazia("COM1");
  Vazia("COM2");
  Carrega("COM1");
  Busca();
  EXPECT_EQ(janela.lines, Junta({Ausente("COM1"), Ausente("COM2")}));
  // The selected port is no longer "nenhuma": the search takes over the configured port even when
  // nothing answers.
  EXPECT_EQ(portaSelecionada, "COM1");
  EXPECT_EQ(PortaNoIni(), "COM1");
  for (RotuloStatus rotulo : {RotuloStatus::StatusCupom, RotuloStatus::ConexaoImpressora,
                              RotuloStatus::StatusIntervencao, RotuloStatus::StatusRedZ}) {
    // Indexing adds a default label when the key is missing, so this passes both for a label never
    // touched and for one switched off without text.
    EXPECT_EQ(tela.rotulos[rotulo], (Rotulo{false, CorRotulo::Preto, ""}));
  }
  // Only the colour is checked for the paper label; its text and whether it is enabled are left
  // open.
  EXPECT_EQ(tela.rotulos[RotuloStatus::SensorPapel].cor, CorRotulo::Preto);
  EXPECT_EQ(tela.statusBarra, "");
  EXPECT_EQ(tela.mfdMaximo, -1);
}

TEST_F(BuscaImpressoraTest, UsbAdapterMustAnswerTheProbeTextFirst) {
  Vazia("COM1");
  Liga("COM3", impressora);
  Usb("COM3\n");
  Carrega("COM3");
  Busca();
  EXPECT_EQ(janela.lines, UsbEncontrada("COM3"));
  EXPECT_EQ(PortaNoIni(), "COM3");
  ASSERT_FALSE(impressora.ReceivedFrames().empty());
  // The probe is spelled out here instead of using kTextoSonda, so a change to the constant that
  // alters what goes over the wire fails this test.
  EXPECT_EQ(impressora.ReceivedFrames().front(),
            "{0;LeIndicador;NomeIndicador=\"IntervencaoTecnica\";}");
}

TEST_F(BuscaImpressoraTest, SilentUsbAdapterIsPassedOverForTheNextPort) {
  emulator::Emulator adaptador;
  adaptador.AddFault("LeIndicador", 0, emulator::Fault::Silent());
  Liga("COM1", impressora);
  Liga("COM12", adaptador);
  Usb("COM12\n");
  Carrega("COM12");
  // It must stay alive until Busca returns, because the platform layer keeps only its address. It
  // is set after Carrega, so it governs the search and not the set-up.
  LeapingClock clock;  // the silent adapter's wait ends at once
  platform::SetClock(&clock);
  Busca();
  EXPECT_EQ(janela.lines, Junta({UsbMuda("COM12"), Encontrada("COM1")}));
  // The search never waited for the silent adapter, which may still be reading the probe.
  ASSERT_TRUE(adaptador.WaitForFrames(1, std::chrono::seconds(10)));
  // Exactly one frame: the probe was not repeated and no status read was sent to the adapter after
  // it stayed silent.
  EXPECT_EQ(adaptador.ReceivedFrames(), (Linhas{BuscaImpressora::kTextoSonda}));
  EXPECT_EQ(portaSelecionada, "COM1");
  EXPECT_EQ(PortaNoIni(), "COM1");
}

TEST_F(BuscaImpressoraTest, PortWithCtsOffIsNotFound) {
  Liga("COM1", impressora);
  Carrega("COM1");
  // The port is refused although the INI holds ChecaCTS=0, and before anything is sent: the
  // printer is connected and working, yet receives no frame.
  platform::SetCtsProbe([](int) { return false; });
  Busca();
  EXPECT_EQ(janela.lines, Ausente("COM1"));
  EXPECT_TRUE(impressora.ReceivedFrames().empty());
}

TEST_F(BuscaImpressoraTest, UnwritableIniEndsTheSearchWithItsErrorBox) {
  // Carrega is not called in this test, since it would have to write a file at this very path.
  std::filesystem::create_directory(host.Host() + "/SARVO.INI");  // no file can take its place
  Liga("COM1", impressora);
  Vazia("COM2");
  Busca();
  // The printer answered on COM1; the log ends with what failed instead of a bare failure.
  const std::string naoGravou =
      "Não foi possível gravar o arquivo \"" + host.Host() + "/SARVO.INI\".";
  // COM2 is linked but has no line: a failed write stops the whole search instead of passing to
  // the next port.
  EXPECT_EQ(janela.lines, (Linhas{"-> Procurando ECF na porta COM1", kSucesso, "<- " + naoGravou}));
  EXPECT_EQ(janela.errors, (Linhas{"Nimbral - Gerenciador de ECF Sarvo: " + naoGravou}));
  // Porta is written before the status reads, so a failed write means that none of them is sent.
  EXPECT_TRUE(impressora.ReceivedFrames().empty());
}

// ---------------------------------------------------------------------------------------------
// Reads after the probe

struct LeituraFalha {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* nome;
  int ocorrencia;  // which LeInteiro frame fails: 1 status, 2 paper, 3 indicators, 4 MFD size
  Linhas linhas;   // the lines of the port after "-> Atualizando Status"
};

class LeituraFalhaTest : public BuscaImpressoraTest,
                         public testing::WithParamInterface<LeituraFalha> {};

// Porta is written as soon as the probe succeeds, but portaSelecionada changes only when the reads
// have passed too. After a failed read the two therefore differ: COM1 in the INI, COM9 still
// selected.
TEST_P(LeituraFalhaTest, PortaStaysWrittenAndTheSearchGoesOn) {
  Liga("COM1", impressora);
  Vazia("COM2");
  Desligada("COM9");
  Carrega("COM9");
  // The fault hits one LeInteiro by its count. With 2, for example, the status read passes and the
  // paper read is refused, so the lines end at "Verificando Papel".
  impressora.AddFault("LeInteiro", GetParam().ocorrencia, emulator::Fault::Error("8003"));
  Busca();
  Linhas porta = {"-> Procurando ECF na porta COM1", kSucesso, "-> Atualizando Status"};
  porta.insert(porta.end(), GetParam().linhas.begin(), GetParam().linhas.end());
  porta.push_back(kFalha);  // and no line of the port not found
  EXPECT_EQ(janela.lines, Junta({Ausente("COM9"), porta, Ausente("COM2")}));
  EXPECT_EQ(PortaNoIni(), "COM1");
  EXPECT_EQ(portaSelecionada, "COM9");
}

// There is no row for occurrence 1, because a refused first status read does not fail the port;
// FirstStatusReadOnlyFillsTheStatusBar covers it.
INSTANTIATE_TEST_SUITE_P(
    Leituras, LeituraFalhaTest,
    testing::Values(LeituraFalha{"Papel", 2, {"  -> Verificando Papel", "  " + kFalha}},
                    LeituraFalha{"Indicadores",
                                 3,
                                 {"  -> Verificando Papel", "  " + kSucesso,
                                  "  -> Lendo Indicadores do ECF", "  " + kFalha}},
                    LeituraFalha{"EspacoDaMFD",
                                 4,
                                 {"  -> Verificando Papel", "  " + kSucesso,
                                  "  -> Lendo Indicadores do ECF", "  " + kSucesso,
                                  "  -> Lendo informações de espaço da MFD", "  " + kFalha}}),
    [](const testing::TestParamInfo<LeituraFalha>& info) { return info.param.nome; });

TEST_F(BuscaImpressoraTest, BothMfdReadsAreMadeWhenTheFirstFails) {
  Liga("COM1", impressora);
  Carrega("COM1");
  impressora.AddFault("LeInteiro", 4, emulator::Fault::Error("8003"));
  Busca();
  // The size read stops at its first register, refused; the free-share read still follows.
  std::vector<std::string> frames = impressora.ReceivedFrames();
  // Guards the end() - 2 below, which would be undefined with fewer than two frames.
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(frames.end() - 2, frames.end()),
            (std::vector<std::string>{"{9;LeInteiro;NomeInteiro=\"MFDLivre\";35}",
                                      "{10;LeInteiro;NomeInteiro=\"PercentualMFDUtilizada\";50}"}));
}

TEST_F(BuscaImpressoraTest, FirstStatusReadOnlyFillsTheStatusBar) {
  Liga("COM1", impressora);
  Carrega("COM1");
  impressora.AddFault("LeInteiro", 1, emulator::Fault::Error("8003"));
  Busca();
  // The log is that of a full success: the refused read leaves no trace there, and the only effect
  // is a status bar that stays empty.
  EXPECT_EQ(janela.lines, Encontrada("COM1"));
  EXPECT_EQ(tela.statusBarra, "");
  EXPECT_EQ(portaSelecionada, "COM1");
}

// ---------------------------------------------------------------------------------------------
// What the status box shows

struct Exibicao {
  const char* nome;
  std::function<void(emulator::PrinterModel&)> prepara;
  std::string statusBarra;
  std::map<RotuloStatus, Rotulo> rotulos;
  // The bar: hundredths of a percent used of 9999 (the library's free share); the text's MB.
  int64_t usados, totalMB, ocupadoMB;
};

// The off state equals a default Rotulo. A lit indicator is enabled and red but has no text of its
// own; only the paper label carries text.
const Rotulo kApagado{false, CorRotulo::Preto, ""};
const Rotulo kAceso{true, CorRotulo::Vermelho, ""};

class ExibicaoTest : public BuscaImpressoraTest, public testing::WithParamInterface<Exibicao> {};

TEST_P(ExibicaoTest, StatusBoxShowsTheReads) {
  Liga("COM1", impressora);
  Carrega("COM1");
  Modelo(GetParam().prepara);
  Busca();
  // Stops here if the port was not accepted, since the status box checks below mean nothing
  // without a complete set of reads.
  ASSERT_EQ(portaSelecionada, "COM1");
  EXPECT_EQ(tela.statusBarra, GetParam().statusBarra);
  // The maps must match key for key, so each of the five labels has to be touched, even those that
  // end up off.
  EXPECT_EQ(tela.rotulos, GetParam().rotulos);
  EXPECT_EQ(tela.mfdMaximo, 9999);
  EXPECT_EQ(tela.mfdPosicao, GetParam().usados);
  EXPECT_EQ(tela.strStatusMFD, "Status MFD: Total: " + std::to_string(GetParam().totalMB) +
                                   " MB / Ocupado: " + std::to_string(GetParam().ocupadoMB) +
                                   " MB");
}

// A row names the paper label and whatever is lit; the rest default to off. Mind the order: the Z
// label comes before the intervention label.
std::map<RotuloStatus, Rotulo> Rotulos(Rotulo papel, Rotulo cupom = kApagado,
                                       Rotulo redZ = kApagado, Rotulo intervencao = kApagado) {
  // The connection label is expected off in every row, since each one describes a printer that was
  // found.
  return {{RotuloStatus::ConexaoImpressora, kApagado},
          {RotuloStatus::SensorPapel, papel},
          {RotuloStatus::StatusCupom, cupom},
          {RotuloStatus::StatusRedZ, redZ},
          {RotuloStatus::StatusIntervencao, intervencao}};
}

INSTANTIATE_TEST_SUITE_P(
    Leituras, ExibicaoTest,
    testing::Values(
        // The smallest memory (8 MiB) with nothing used yet: the library says 99,99% free (once
        // shown 7 MB used, from its free bytes).
        Exibicao{"ComPapel", [](emulator::PrinterModel&) {}, "ACK: 6 ST1: 0 ST2: 0",
                 Rotulos({true, CorRotulo::Preto, "Com Papel"}), 0, 8, 0},
        Exibicao{
            "PoucoPapel", [](emulator::PrinterModel& m) { m.SetIndicator("SensorPoucoPapel", 1); },
            "ACK: 6 ST1: 64 ST2: 0", Rotulos({true, CorRotulo::Vermelho, "Pouco Papel"}), 0, 8, 0},
        Exibicao{"SemPapel",
                 [](emulator::PrinterModel& m) {
                   // ST1 becomes 128 (bit 7) here, against 64 (bit 6) for low paper, so the two
                   // paper states differ in the status bar as well as in the label.
                   m.SetIndicator("SemPapel", 1);
                   m.SetInteger("Indicadores", 0x100);
                 },
                 "ACK: 6 ST1: 128 ST2: 0", Rotulos({true, CorRotulo::Vermelho, "Sem Papel"}), 0, 8,
                 0},
        // Technical intervention, a Z pending (the day opened yesterday), a document open.
        Exibicao{"IndicadoresAcesos",
                 [](emulator::PrinterModel& m) {
                   m.SetIndicator("IntervencaoTecnica", 1);
                   m.SetClock({{5, 3, 2024}, {10, 0, 0}});
                   m.SetDate("DataAbertura", {4, 3, 2024});
                   m.SetInteger("Indicadores", 0x40);
                   m.OpenDocument(emulator::DocumentType::ManagerialReport);
                 },
                 "ACK: 6 ST1: 0 ST2: 0",
                 Rotulos({true, CorRotulo::Preto, "Com Papel"}, kAceso, kAceso, kAceso), 0, 8, 0},
        // 49,98 % used of an 8 MiB memory: half full.
        Exibicao{"MetadeDaMFD",
                 [](emulator::PrinterModel& m) {
                   // 4194304 bytes are 4 MiB, half of the 8. A used share of 4998 out of 9999 is
                   // just under half, slightly less than 4 MB, and the text must show 4 rather
                   // than a value cut down to 3.
                   m.SetInteger("MFDLivre", 4194304);
                   m.SetInteger("PercentualMFDUtilizada", 4998);
                 },
                 "ACK: 6 ST1: 0 ST2: 0", Rotulos({true, CorRotulo::Preto, "Com Papel"}), 4998, 8,
                 4}),
    [](const testing::TestParamInfo<Exibicao>& info) { return info.param.nome; });

TEST_F(BuscaImpressoraTest, SearchWithoutSplashShowsNoProgress) {
  Vazia("COM1");
  Liga("COM2", impressora);
  Carrega("COM1");
  tela.splash = false;
  Busca();
  EXPECT_EQ(portaSelecionada, "COM2");
  EXPECT_TRUE(tela.splashTextos.empty());
  // Steps are allowed without a splash, and so is an empty list, but the bar must be neither shown
  // nor ended.
  for (const std::string& passo : tela.progresso) EXPECT_EQ(passo, "passo");
}

TEST(TimeOutComandosTest, WholeSecondsOrTheDefault) {
  TelaDeTeste tela;
  std::string porta;
  // Spaces around the number are ignored and "0" is a valid value, not a missing one. Anything
  // that is not a whole, non-negative number gives 6: "2,5" is not cut to 2, and 99999999999 does
  // not fit a 32-bit int.
  const std::pair<const char*, int> casos[] = {{"6", 6},  {"1", 1},   {" 12 ", 12},
                                               {"0", 0},  {"", 6},    {"2,5", 6},
                                               {"-3", 6}, {"abc", 6}, {"99999999999", 6}};
  for (const auto& [texto, segundos] : casos) {
    // Only the constructor's reading of the text is tested; no search runs, so neither ports nor
    // the library are needed.
    EXPECT_EQ(BuscaImpressora(tela, porta, texto).TimeOutSegundos(), segundos) << texto;
  }
}

}  // namespace
}  // namespace nimbral
