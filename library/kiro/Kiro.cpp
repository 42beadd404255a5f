#include "kiro/Kiro.h"

#include <chrono>
#include <string>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Portas.h"
#include "core/Resultados.h"
#include "kiro/Inpout32.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace sarvo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr uint8_t kNaoOcupada = 0x80;
constexpr uint8_t kFimPapelParalelo = 0x20;
constexpr uint8_t kSelecionada = 0x10;
constexpr uint8_t kStrobeLigado = 0xDF;
constexpr uint8_t kStrobeDesligado = 0xDE;

constexpr uint8_t kSinalGaveta = 0x04;
constexpr uint8_t kSensorPoucoPapel = 0x04;
constexpr uint8_t kSensorFimPapel = 0x20;

constexpr std::string_view kPedidoGaveta{"\x10\x04\x01", 3};
constexpr std::string_view kPedidoPapel{"\x10\x04\x04", 3};

constexpr seconds kEsperaByteParalelo{1};
constexpr seconds kEsperaCTS{2};
constexpr seconds kEsperaEstado{2};
constexpr milliseconds kPausaParalela{1};
constexpr milliseconds kPausaCTS{10};
constexpr std::size_t kMaximoLeitura = 1024;

// Busy flag on for the whole send; on leaving, family 5 closes slot 1 unless a status query keeps
// it open for its answer.
class EnvioEmCurso {
 public:
  explicit EnvioEmCurso(Biblioteca& b) : b_(b) { b_.Ocupado = true; }
  ~EnvioEmCurso() {
    b_.Ocupado = false;
    if (b_.FamiliaModelo == FamiliaKiroSerial && !b_.MantemPortaKiroAberta) FechaPorta(b_, 1);
  }
  EnvioEmCurso(const EnvioEmCurso&) = delete;
  EnvioEmCurso& operator=(const EnvioEmCurso&) = delete;

 private:
  Biblioteca& b_;
};

// Only a re-entrant call on the same thread meets the flag set (the export lock keeps other
// threads waiting); it must not pass for a success.
int32_t Ocupada(Biblioteca& b) {
  return Falha(b, SARVO_ERRO_COMUNICACAO, "Impressora ocupada");
}

int32_t ErroAberturaPorta(Biblioteca& b) {
  return Falha(b, SARVO_ERRO_PORTA, "Erro Abertura Porta Serial", RegistroFalha::Nenhum,
               SARVO_ERRO_PORTA);
}

// A changed Porta, Endereco or BAUD takes effect at the next use.
void RelePortas(Biblioteca& b) {
  platform::IniFile ini(CaminhoIni());
  LeConfiguracaoPorta(b, ini);
}

std::string Hexa2(uint8_t valor) {
  return DumpHex(std::string(1, static_cast<char>(valor))).substr(0, 2);
}

void GravaPacote(const Biblioteca& b, std::string_view rotuloAscii, std::string_view rotuloHex,
                 std::string_view bytes) {
  GravaVersaoLog(b);
  GravaLog(b, std::string(rotuloAscii) + std::string(bytes) + " ]");
  GravaLog(b, std::string(rotuloHex) + DumpHex(bytes) + " ]");
}

void GravaPortaParalela(const Biblioteca& b) {
  GravaLog(b, "<<Porta (" + b.TabelaPortas[1].dispositivo + ") utilizada >>");
}

bool AguardaCTSKiro(Biblioteca& b) {
  platform::Clock& relogio = platform::CurrentClock();
  auto limite = relogio.Now() + kEsperaCTS;
  while (!EstadoCTS(b, 1)) {
    if (relogio.Now() >= limite) return false;
    relogio.SleepFor(kPausaCTS);
  }
  return true;
}

// Opens and configures slot 1 for a send; false when it cannot be opened.
bool PreparaPortaSerial(Biblioteca& b) {
  if (!AbrePorta(b, 1)) return false;
  ConfiguraPorta(b, 1);
  b.TabelaPortas[1].porta.FlushInput();
  return true;
}

// Every byte must reach the device within the write time-out; a write cut short is an off-line
// printer, not a success.
bool EscreveTudo(Biblioteca& b, std::string_view bytes) {
  return b.TabelaPortas[1].porta.Write(bytes) == bytes.size();
}

int32_t EnviaParalelo(Biblioteca& b, std::string_view bytes) {
  GravaPortaParalela(b);
  if (!CarregaInpout32()) return FaltaInpout32(b);
  for (char c : bytes) {
    if (!EnviaByteParalelo(b, static_cast<uint8_t>(c))) return ImpressoraOffline(b);
  }
  GravaPacote(b, "Pacote Kiro ASCII(LPT):[ ", "Pacote Kiro HEX(LPT):  [ ", bytes);
  return SARVO_OK;
}

int32_t EnviaSerial(Biblioteca& b, std::string_view bytes, bool checaCts) {
  if (!PreparaPortaSerial(b)) return ErroAberturaPorta(b);
  if (checaCts && !AguardaCTSKiro(b)) return ImpressoraOffline(b);
  if (!EscreveTudo(b, bytes)) return ImpressoraOffline(b);
  GravaPacote(b, "Pacote Kiro ASCII:[ ", "Pacote Kiro HEX:  [ ", bytes);
  return LimpaErro(b);
}

// The raw send on the parallel port logs each byte as it goes.
int32_t EnviaComandoParalelo(Biblioteca& b, std::string_view bytes) {
  GravaPortaParalela(b);
  if (!CarregaInpout32()) return FaltaInpout32(b);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(bytes[i]);
    bool aceito = EnviaByteParalelo(b, byte);
    GravaLog(b, std::string("[").append(std::to_string(i)).append("]=").append(Hexa2(byte)));
    if (!aceito) return ImpressoraOffline(b);
  }
  return SARVO_OK;
}

int32_t EnviaComandoSerial(Biblioteca& b, std::string_view bytes) {
  if (!PreparaPortaSerial(b)) return ErroAberturaPorta(b);
  bool completo = EscreveTudo(b, bytes);
  FechaPorta(b, 1);
  if (!completo) return ImpressoraOffline(b);
  return LimpaErro(b);
}

// The answer to a status request: what came on slot 1 within 2 s, stopping at the first bytes.
std::string AguardaResposta(Biblioteca& b) {
  platform::Clock& relogio = platform::CurrentClock();
  auto limite = relogio.Now() + kEsperaEstado;
  std::string resposta;
  platform::SerialPort& porta = b.TabelaPortas[1].porta;
  while (resposta.empty() && porta.IsOpen()) {
    auto resta = std::chrono::ceil<milliseconds>(limite - relogio.Now()).count();
    if (resta <= 0) break;
    resposta += porta.ReadWithin(kMaximoLeitura, static_cast<int>(resta));
  }
  return resposta;
}

int32_t EstadoPeloByte(int tipo, uint8_t estado) {
  switch (tipo) {
    case EstadoGaveta:
      return (estado & kSinalGaveta) ? 1 : 2;
    case EstadoPoucoPapel:
      return (estado & kSensorPoucoPapel) ? 2 : 1;
    case EstadoFimPapel:
      return (estado & kSensorFimPapel) ? 2 : 1;
    default:
      return 1;  // it answered: on line
  }
}

int32_t ConsultaEstadoSerial(Biblioteca& b, int tipo) {
  if (b.Ocupado) return Ocupada(b);  // the running send owns slot 1
  bool papel = tipo == EstadoPoucoPapel || tipo == EstadoFimPapel;
  b.MantemPortaKiroAberta = true;
  int32_t envio = EnviaKiro(b, papel ? kPedidoPapel : kPedidoGaveta, false);
  b.MantemPortaKiroAberta = false;
  if (envio != SARVO_OK) {
    // The request never went out: its error (port not opened, busy, cut-short write) stands.
    FechaPorta(b, 1);
    return SARVO_FALHA;
  }
  std::string resposta = AguardaResposta(b);
  FechaPorta(b, 1);
  if (resposta.empty()) return ImpressoraOffline(b);
  GravaLog(b, "Pacote Rec  ASCII:[ " + resposta + " ]");
  GravaLog(b, "Pacote Rec  HEX:  [ " + DumpHex(resposta) + " ]");
  return EstadoPeloByte(tipo, static_cast<uint8_t>(resposta[0]));
}

// The parallel port tells only paper end and on line. Its status register is read only once the
// library is loaded: an unbound read would give 128 and a made-up state.
int32_t ConsultaEstadoParalelo(Biblioteca& b, int tipo) {
  bool carregada = CarregaInpout32() == SARVO_OK;
  uint8_t estado = 0;
  if (carregada) {
    estado = LePortaParalela(b.EnderecoLPT + 1);
    GravaLog(b, "LeituraPorta:" + std::to_string(estado) + " " + Hexa2(estado));
  }
  // The parallel port has no line for either: the query fails with the reason.
  if (tipo == EstadoGaveta) {
    return Falha(b, SARVO_ERRO_NAO_IMPLEMENTADO, "Nao Implementado:Gaveta na porta paralela");
  }
  if (tipo == EstadoPoucoPapel) {
    return Falha(b, SARVO_ERRO_NAO_IMPLEMENTADO, "Nao Implementado:Pouco papel na porta paralela");
  }
  if (!carregada) return FaltaInpout32(b);
  if (tipo == EstadoFimPapel) {
    return ((estado & kFimPapelParalelo) || !(estado & kSelecionada)) ? 2 : 1;
  }
  bool onLine = (estado & kNaoOcupada) && !(estado & kFimPapelParalelo) && (estado & kSelecionada);
  return onLine ? 1 : ImpressoraOffline(b);
}

}  // namespace

bool FamiliaKiro(const Biblioteca& b) {
  return b.FamiliaModelo == FamiliaKiroLPT || b.FamiliaModelo == FamiliaKiroSerial;
}

int32_t ImpressoraOffline(Biblioteca& b) {
  Falha(b, SARVO_ERRO_IMPRESSORA_DESLIGADA, "Impressora offline ou desligada");
  GravaLog(b, "[ IMPRESSORA OFFLINE OU DESLIGADA ]");
  return SARVO_FALHA;
}

int32_t FaltaInpout32(Biblioteca& b) {
  return Falha(b, SARVO_ERRO_INPOUT32, "N\xE3o foi poss\xEDvel carregar INPOUT32.DLL",
               RegistroFalha::Mensagem);
}

int32_t KiroInexistente(Biblioteca& b) {
  return ComandoInexistente(b, "Funcoes da Impressora Kiro");
}

bool EnviaByteParalelo(Biblioteca& b, uint8_t byte) {
  const int32_t dados = b.EnderecoLPT, estado = b.EnderecoLPT + 1, controle = b.EnderecoLPT + 2;
  EscrevePortaParalela(dados, byte);
  EscrevePortaParalela(controle, kStrobeLigado);
  EscrevePortaParalela(controle, kStrobeDesligado);
  platform::Clock& relogio = platform::CurrentClock();
  auto limite = relogio.Now() + kEsperaByteParalelo;
  uint8_t lido = LePortaParalela(estado);
  while (!(lido & kNaoOcupada) && relogio.Now() < limite) {
    relogio.SleepFor(kPausaParalela);
    lido = LePortaParalela(estado);
  }
  return (lido & kNaoOcupada) != 0;
}

int32_t EnviaKiro(Biblioteca& b, std::string_view bytes, bool checaCts) {
  if (!FamiliaKiro(b)) return KiroInexistente(b);
  if (b.Ocupado) return Ocupada(b);
  EnvioEmCurso envio(b);
  RelePortas(b);
  if (b.FamiliaModelo == FamiliaKiroLPT) return EnviaParalelo(b, bytes);
  return EnviaSerial(b, bytes, checaCts);
}

int32_t EnviaComandoKiro(Biblioteca& b, std::string_view bytes) {
  if (!FamiliaKiro(b)) return KiroInexistente(b);
  if (b.Ocupado) return Ocupada(b);
  EnvioEmCurso envio(b);
  RelePortas(b);
  int32_t resultado = b.FamiliaModelo == FamiliaKiroLPT ? EnviaComandoParalelo(b, bytes)
                                                        : EnviaComandoSerial(b, bytes);
  if (resultado != SARVO_OK) return resultado;
  // Both links log under the parallel labels, the text up to its first NUL.
  GravaPacote(b, "Pacote Kiro ASCII(LPT):[ ", "Pacote Kiro HEX(LPT):  [ ",
              bytes.substr(0, bytes.find('\0')));
  return SARVO_OK;
}

int32_t ConsultaEstadoKiro(Biblioteca& b, int tipo) {
  if (!FamiliaKiro(b)) return KiroInexistente(b);
  if (b.FamiliaModelo == FamiliaKiroLPT) return ConsultaEstadoParalelo(b, tipo);
  return ConsultaEstadoSerial(b, tipo);
}

int32_t VerificaOnLineKiro(Biblioteca& b) {
  if (!FamiliaKiro(b)) return KiroInexistente(b);
  if (b.FamiliaModelo == FamiliaKiroLPT) return ConsultaEstadoKiro(b, EstadoOnLine);
  if (b.Ocupado) return Ocupada(b);
  RelePortas(b);
  if (!AbrePorta(b, 1)) return ErroAberturaPorta(b);
  ConfiguraPorta(b, 1);
  bool cts = EstadoCTS(b, 1);
  FechaPorta(b, 1);
  return cts ? 1 : ImpressoraOffline(b);
}

}  // namespace sarvo
