/*
 * Looks for the printer on the serial ports, the configured one first and then the other listed
 * ones, and shows its state on the screen. TestaPorta opens a port directly, checks the CTS line
 * and probes USB adapters; only then does AtualizaStatus save the port and query the printer
 * through the call layer. The first port that passes all of this becomes portaSelecionada_, a
 * reference to the caller's string. interrompida_ ends the search early, and naoGravou_ holds the
 * reason when the port could not be saved.
 */
#include "manager/main/BuscaImpressora.h"

#include <charconv>
#include <cstring>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/window/Janela.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SerialPortList.h"

namespace nimbral {

namespace {

// Caption of the error boxes, as the main window's.
const char kTitulo[] = "Nimbral - Gerenciador de ECF Sarvo";

// Whole seconds, or the default for any other text (also a negative or huge number).
int TimeOutEmSegundos(const std::string& texto) {
  // Blanks around the number are skipped, and the whole rest must be digits: " 5 " gives 5, while
  // "5s", "-1" and a number too large for int give the default.
  std::size_t inicio = texto.find_first_not_of(' ');
  std::size_t fim = texto.find_last_not_of(' ');
  if (inicio == std::string::npos) return BuscaImpressora::kTimeOutPadrao;
  int segundos = 0;
  const char* primeiro = texto.data() + inicio;
  const char* ultimo = texto.data() + fim + 1;
  auto [onde, erro] = std::from_chars(primeiro, ultimo, segundos);
  if (erro != std::errc() || onde != ultimo || segundos < 0) return BuscaImpressora::kTimeOutPadrao;
  return segundos;
}

// The library's free share of the detail memory is 9999 hundredths of a percent when nothing is
// used.
constexpr int64_t kCentesimosMFD = 9999;

// The number a reader left in its text buffer (up to the terminating zero, blanks around it
// allowed); false when it is no number.
bool LeNumero(const std::string& buffer, int64_t& valor) {
  // Cuts the buffer at its first zero byte, so what a reader left behind it does not count.
  std::string texto = buffer.substr(0, std::strlen(buffer.c_str()));
  std::size_t inicio = texto.find_first_not_of(' ');
  std::size_t fim = texto.find_last_not_of(' ');
  if (inicio == std::string::npos) return false;
  auto [onde, erro] = std::from_chars(texto.data() + inicio, texto.data() + fim + 1, valor);
  return erro == std::errc() && onde == texto.data() + fim + 1;
}

// The library's free share "99,99%" in hundredths of a percent (9999); false when it is no such
// text.
bool LePercentual(const std::string& buffer, int64_t& centesimos) {
  std::string texto = buffer.substr(0, std::strlen(buffer.c_str()));
  std::string digitos;
  for (char c : texto) {
    if (c >= '0' && c <= '9') {
      digitos += c;
    } else if (c != ',' && c != '%' && c != ' ') {
      return false;
    }
  }
  // "74,99%" leaves the digits 7499. "100,00%" leaves five and "9,99%" three, so both are refused.
  if (digitos.size() != 4 || texto.find(',') == std::string::npos) return false;
  return LeNumero(digitos, centesimos) && centesimos <= kCentesimosMFD;
}

}  // namespace

std::string TrocaPorta(const std::string& porta) {
  // The port is written to the ini before the library opens its serial port, a call that takes no
  // port name; after a failed write nothing is opened. The returned error text is empty on
  // success, which is what AtualizaStatus tests.
  platform::IniFile ini = IniDoPrograma();
  if (!ini.WriteString("Sistema", "Porta", porta)) {
    std::string erro = "Não foi possível gravar o arquivo \"" + ini.Path() + "\".";
    frmQuadrel().MostraErro(erro, kTitulo);
    return erro;
  }
  ECF_AbrePortaSerial();
  return {};
}

BuscaImpressora::BuscaImpressora(BuscaTela& tela, std::string& portaSelecionada,
                                 const std::string& timeOutComandos)
    : tela_(tela),
      timeOut_(TimeOutEmSegundos(timeOutComandos)),
      portaSelecionada_(portaSelecionada) {}

void BuscaImpressora::DetectaImpressora() {
  // Logging can let events run, so a second call may arrive during a search; it returns without
  // touching the state of the first.
  if (procurando_) return;
  procurando_ = true;
  interrompida_ = false;
  naoGravou_.clear();
  for (RotuloStatus rotulo : {RotuloStatus::StatusCupom, RotuloStatus::ConexaoImpressora,
                              RotuloStatus::StatusIntervencao, RotuloStatus::StatusRedZ}) {
    tela_.HabilitaRotulo(rotulo, false);
    tela_.PintaRotulo(rotulo, CorRotulo::Preto);
  }
  // The paper label is only repainted: it keeps its text and enabled state until
  // VerificaPoucoPapel writes them.
  tela_.PintaRotulo(RotuloStatus::SensorPapel, CorRotulo::Preto);
  portaSelecionada_ = PortaAtual();
  TDirectComm comm;
  comm.EnumerateUSBPorts();
  // The other ports are tried only if the configured one failed for a reason that may differ on
  // another port.
  if (!TestaPorta(comm, portaSelecionada_) && !interrompida_) ProcuraImpressora(comm);
  procurando_ = false;
}

bool BuscaImpressora::TestaPorta(TDirectComm& comm, const std::string& porta) {
  comm.SetPort(porta);
  if (tela_.SplashVisivel()) tela_.TextoSplash("Procurando ECF na porta " + porta + "...");
  Log("-> Procurando ECF na porta " + porta);
  bool ok = comm.Open();
  // ok is the outcome of the whole test, sondaPassou only says that something answered on the
  // port. When the status queries fail after a good probe, the log reports a failure but not that
  // no printer was found.
  bool sondaPassou = false;
  if (ok) {
    comm.SetTimeouts(timeOut_);
    sondaPassou = ok = comm.CTSOn();
  }
  if (sondaPassou) {
    sondaPassou = ok = SondaPorta(comm, porta);
    if (sondaPassou) {
      Log("<- " + MsgSucesso);
    } else {
      VerificaRetorno(-6);
    }
    if (ok) {
      // The direct connection is released first, because AtualizaStatus has the library open the
      // serial port itself.
      comm.Close();
      if (tela_.SplashVisivel()) {
        tela_.TextoSplash("Verificando Status do ECF na porta " + porta + "...");
      }
      ok = AtualizaStatus(porta);
    }
  }
  if (ok) {
    Log("<- " + MsgSucesso);
    portaSelecionada_ = porta;
  } else if (!naoGravou_.empty()) {
    // The printer answered; what failed is the program folder, so that is what the log says.
    Log("<- " + naoGravou_);
  } else {
    Log("<- " + MsgFalha);
  }
  if (!sondaPassou) Log("<- ECF não encontrada na porta " + porta);
  // Reached on each path, so a port that failed is not left open when the next one is tried.
  comm.Close();
  return ok;
}

// A USB serial adapter is there whether or not a printer is behind it, so it must answer the
// probe text; any other port passes with its CTS line alone.
bool BuscaImpressora::SondaPorta(TDirectComm& comm, const std::string& porta) {
  std::string nomeAmigavel;
  if (!comm.FindPort(porta, nomeAmigavel)) return true;
  Log("-> Verficando disponibilidade de acesso ao dispositivo USB Serial: " + nomeAmigavel);
  std::string resposta;
  return comm.SendReceive(kTextoSonda, resposta);
}

void BuscaImpressora::ProcuraImpressora(TDirectComm& comm) {
  std::vector<std::string> portas = ListaPortas();
  // DetectaImpressora has already tested this port, so the loop passes over it and only moves the
  // bar.
  const std::string primeira = portaSelecionada_;
  if (tela_.SplashVisivel()) tela_.MostraProgresso(1, static_cast<int>(portas.size()) + 1);
  for (const std::string& porta : portas) {
    if (porta == primeira) {
      tela_.AvancaProgresso();
      continue;
    }
    if (tela_.SplashVisivel()) {
      tela_.TextoSplash("Procurando ECF na porta " + porta + "...");
      tela_.AvancaProgresso();
    }
    if (TestaPorta(comm, porta) || interrompida_) break;
  }
  if (tela_.SplashVisivel()) {
    tela_.TextoSplash("Concluído !");
    tela_.TerminaProgresso();
  }
}

bool BuscaImpressora::AtualizaStatus(const std::string& porta) {
  naoGravou_ = TrocaPorta(porta);
  if (!naoGravou_.empty()) {
    // The ini is the same whichever port is tried, so another port would not help: this flag makes
    // both DetectaImpressora and ProcuraImpressora stop.
    interrompida_ = true;
    return false;
  }
  Log("-> Atualizando Status");
  int32_t ack = 0, st1 = 0, st2 = 0;
  // A failure here only leaves the status text as it was; VerificaPoucoPapel asks again and
  // decides whether the port fails.
  if (ECF_VerificaEstadoImpressora(ack, st1, st2) == 1) {
    tela_.MostraStatusImpressora("ACK: " + std::to_string(ack) + " ST1: " + std::to_string(st1) +
                                 " ST2: " + std::to_string(st2));
  }
  // The order matters: LeituraIndicadores may replace the paper text that VerificaPoucoPapel has
  // just written. The first step that fails skips the rest and fails the port.
  return VerificaPoucoPapel() && LeituraIndicadores() && StatusDaMFD();
}

bool BuscaImpressora::VerificaPoucoPapel() {
  Log("  -> Verificando Papel");
  int32_t ack = 0, st1 = 0, st2 = 0;
  if (ECF_VerificaEstadoImpressora(ack, st1, st2) != 1) {
    Log("  <- " + MsgFalha);
    return false;
  }
  tela_.EscreveRotulo(RotuloStatus::SensorPapel, "Com Papel");
  tela_.HabilitaRotulo(RotuloStatus::SensorPapel, true);
  tela_.PintaRotulo(RotuloStatus::SensorPapel, CorRotulo::Preto);
  // A threshold, not a test of one bit: 63 keeps "Com Papel", 64 and anything above it gives
  // "Pouco Papel".
  if (st1 >= 64) {
    tela_.EscreveRotulo(RotuloStatus::SensorPapel, "Pouco Papel");
    tela_.PintaRotulo(RotuloStatus::SensorPapel, CorRotulo::Vermelho);
  }
  Log("  <- " + MsgSucesso);
  return true;
}

bool BuscaImpressora::LeituraIndicadores() {
  Log("  -> Lendo Indicadores do ECF");
  int32_t indicadores = 0;
  if (ECF_LeIndicadores(indicadores) != 1) {
    Log("  <- " + MsgFalha);
    return false;
  }
  auto acende = [this](RotuloStatus rotulo) {
    tela_.HabilitaRotulo(rotulo, true);
    tela_.PintaRotulo(rotulo, CorRotulo::Vermelho);
  };
  // The bits are independent, so several labels can light at once: 0x480 lights StatusRedZ and
  // StatusCupom. No label is turned off here; DetectaImpressora did that at the start of the
  // search.
  if (indicadores & 0x1) acende(RotuloStatus::StatusIntervencao);
  if (indicadores & 0x80) acende(RotuloStatus::StatusRedZ);
  if (indicadores & 0x100) {
    tela_.EscreveRotulo(RotuloStatus::SensorPapel, "Sem Papel");
    acende(RotuloStatus::SensorPapel);
  }
  if (indicadores & 0x400) acende(RotuloStatus::StatusCupom);
  Log("  <- " + MsgSucesso);
  return true;
}

bool BuscaImpressora::StatusDaMFD() {
  Log("  -> Lendo informações de espaço da MFD");
  // The readers fill these blank buffers with text; blanks left around a number are accepted by
  // LeNumero.
  Texto1252 total = Texto1252::Brancos(10);
  Texto1252 livre = Texto1252::Brancos(10);
  bool leuTotal = ECF_TamanhoTotalMFD(total) == 1;
  bool leuLivre = ECF_PercentualLivreMFD(livre) == 1;
  int64_t bytesTotal = 0, livres = 0;
  // A text that is no number fails like a failed read instead of stopping the search.
  if (!leuTotal || !leuLivre || !LeNumero(total.Bytes(), bytesTotal) ||
      !LePercentual(livre.Bytes(), livres)) {
    Log("  <- " + MsgFalha);
    return false;
  }
  // The bar and the megabytes follow the library's free share (99,99% free: nothing used).
  const int64_t usados = kCentesimosMFD - livres;
  const int64_t totalMB = bytesTotal / 1024 / 1024;
  // Adding half the divisor rounds to the nearest megabyte. With 134217728 bytes (128 MB) and
  // "89,99%" free, usados is 9999 - 8999 = 1000, and 128000 + 4999 divided by 9999 gives 13, where
  // plain division would give 12.
  const int64_t ocupadoMB = (totalMB * usados + kCentesimosMFD / 2) / kCentesimosMFD;
  // The bar runs in hundredths of a percent, not megabytes, so it still moves when the rounded
  // megabytes stay the same.
  tela_.MostraMFD(kCentesimosMFD, usados,
                  "Status MFD: Total: " + std::to_string(totalMB) +
                      " MB / Ocupado: " + std::to_string(ocupadoMB) + " MB");
  Log("  <- " + MsgSucesso);
  return true;
}

void BuscaImpressora::Log(const std::string& linha) {
  frmQuadrel().AdicionaRetorno(linha);
}

std::vector<std::string> BuscaImpressora::ListaPortas() const {
  std::vector<std::string> portas;
  for (const platform::ListedPort& listada : platform::ListSerialPorts()) {
    portas.push_back(listada.name);
  }
  return portas;
}

}  // namespace nimbral
