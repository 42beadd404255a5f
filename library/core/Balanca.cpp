/*
 * Asks a serial scale for one weight and turns its answer into a result code. LeBalanca fills in
 * the slot's device and speed, opens the port, lets LeBalancaAberta make up to three tries, and
 * closes the port again. ValorRetorno carries the data between the steps: TentaLeitura collects
 * the raw bytes in it, then InterpretaResposta replaces them with the bare value and compares that
 * with the marks.
 */
#include "core/Balanca.h"

#include <chrono>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Portas.h"
#include "core/Resultados.h"
#include "platform/Clock.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kSlotBalanca = 2;
constexpr int kTentativas = 3;
constexpr std::chrono::milliseconds kEsperaResposta{1000};
constexpr std::size_t kMaximoLeitura = 1024;
constexpr char kENQ = 0x05;
constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;

struct MarcaBalanca {
  const char* marca;
  const char* mensagem;
  int32_t resultado;
};

// A mark matches only as the whole value: STX IIIII ETX is cut to "IIIII" and gives -34.
constexpr MarcaBalanca kMarcas[] = {
    {"IIIII", "Peso inst\xE1vel", -34},
    {"SSSSS", "Peso excedido", -35},
    {"NNNNN", "Peso negativo", -33},
};

bool TerminaComETX(const std::string& texto) {
  return !texto.empty() && texto.back() == kETX;
}

// One try: ENQ, then what arrives until it ends with ETX or a second has passed since the send.
// Each read blocks for what is left of that second.
bool TentaLeitura(Biblioteca& b) {
  platform::SerialPort& porta = b.TabelaPortas[kSlotBalanca].porta;
  platform::Clock& relogio = platform::CurrentClock();
  porta.FlushInput();
  // A failed write uses up one try at once, before ValorRetorno is cleared.
  if (!EscrevePorta(b, kSlotBalanca, std::string_view(&kENQ, 1))) return false;
  auto limite = relogio.Now() + kEsperaResposta;
  b.ValorRetorno.clear();
  while (!TerminaComETX(b.ValorRetorno)) {
    // Rounded up, so 0.3 ms left still asks for a 1 ms read instead of ending the wait early.
    auto resta = std::chrono::ceil<std::chrono::milliseconds>(limite - relogio.Now()).count();
    if (resta <= 0) break;
    // Pieces are joined, so an answer split over several reads still ends the loop once its ETX
    // arrives.
    b.ValorRetorno += porta.ReadWithin(kMaximoLeitura, static_cast<int>(resta));
  }
  GravaLog(b, "Pacote Balanca ASCII:[ " + b.ValorRetorno + " ]");
  GravaLog(b, "Pacote Balanca HEX  :[ " + DumpHex(b.ValorRetorno) + " ]");
  return TerminaComETX(b.ValorRetorno);
}

// A scale's answer sets only the message: UltimoErro stays as it was (the export's outermost
// call then gives a mark its result as the code).
int32_t InterpretaResposta(Biblioteca& b) {
  b.ValorRetorno = ValorBalanca(b.ValorRetorno);
  for (const MarcaBalanca& m : kMarcas) {
    if (b.ValorRetorno == m.marca) {
      b.MensagemErro = m.mensagem;
      return m.resultado;
    }
  }
  // Whatever is not a mark counts as the weight; clearing the message keeps an older failure's
  // text from staying beside a success.
  b.MensagemErro.clear();
  return SARVO_OK;
}

// Needs the port already open and leaves closing it to the caller. The port is configured once,
// for all the tries.
int32_t LeBalancaAberta(Biblioteca& b) {
  ConfiguraPorta(b, kSlotBalanca);
  for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
    if (TentaLeitura(b)) return InterpretaResposta(b);
  }
  return Falha(b, SARVO_ERRO_COMUNICACAO, "Falha de comunica\xE7\xE3o", RegistroFalha::Mensagem);
}

}  // namespace

std::string VelocidadeBalanca(const std::string& velocidade) {
  // The empty text is tested first because front() needs a character. Only that first character
  // counts: "19200" gives "1200".
  switch (velocidade.empty() ? '\0' : velocidade.front()) {
    case '1':
      return "1200";
    case '2':
      return "2400";
    case '4':
      return "4800";
    default:
      return "9600";
  }
}

std::string ValorBalanca(const std::string& resposta) {
  // For STX 01250 ETX, inicio is 0 and fim is 6, so the five characters from 1 are kept. An STX at
  // or after the last ETX counts as none.
  std::size_t fim = resposta.rfind(kETX);
  if (fim == std::string::npos) fim = resposta.size();
  std::size_t inicio = resposta.find(kSTX);
  if (inicio == std::string::npos || inicio >= fim) return resposta.substr(0, fim);
  return resposta.substr(inicio + 1, fim - inicio - 1);
}

int32_t LeBalanca(Biblioteca& b, const std::string& porta, const std::string& velocidade) {
  SlotPorta& slot = b.TabelaPortas[kSlotBalanca];
  slot.dispositivo = NomeDispositivoCOM(porta);
  GravaVersaoLog(b);
  slot.velocidade = VelocidadeBalanca(velocidade);
  if (!AbrePorta(b, kSlotBalanca)) {
    return Falha(b, SARVO_ERRO_PORTA, "Erro Abertura Porta Serial", RegistroFalha::Nenhum,
                 SARVO_ERRO_PORTA);
  }
  int32_t resultado = LeBalancaAberta(b);
  FechaPorta(b, kSlotBalanca);
  return resultado;
}

std::string NomeDispositivoCOM(std::string_view porta) {
  // "COM12" gives "12"; a text of three characters or fewer gives an empty number, and so port 1.
  std::string_view numero = porta.size() > 3 ? porta.substr(3, 2) : std::string_view();
  return "\\\\.\\COM" + std::to_string(InteiroOuPadrao(numero, 1));
}

}  // namespace sarvo
