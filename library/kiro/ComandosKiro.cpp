/*
 * Each operation builds the whole escape sequence as a byte string, with the ESC, GS and byte
 * helpers, and passes it to EnviaKiro in one call, whose result goes back to the caller. Sonlux
 * pulses are the exception, with one send per pulse. Barcodes with a length field are checked
 * before any bytes are sent. State queries build nothing and go to ConsultaEstadoKiro.
 */
#include "kiro/ComandosKiro.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "kiro/Kiro.h"
#include "platform/Clock.h"

namespace sarvo {
namespace {

// Last argument of EnviaKiro: the drawer and Sonlux pulses pass kSemCts, the other commands
// kChecaCts.
constexpr bool kChecaCts = true;
constexpr bool kSemCts = false;
constexpr std::size_t kMaximoTamanhoByte = 255;
constexpr std::size_t kMaximoTamanhoPDF417 = 65535;

// chr(n): the byte of n modulo 256.
char Chr(int32_t n) {
  return static_cast<char>(static_cast<uint8_t>(n));
}
// lo(n) hi(n): n modulo 256, then n divided by 256 (as a byte).
std::string LoHi(int32_t n) {
  // Low byte first: 576 becomes 64, 2, since 2 * 256 + 64 = 576.
  return {Chr(n % 256), Chr(n / 256)};
}
std::string Esc(std::string_view resto) {
  return std::string("\x1B").append(resto);
}
std::string Gs(std::string_view resto) {
  return std::string("\x1D").append(resto);
}

// A length the printer would read wrapped makes it take data as commands: nothing goes out.
int32_t TamanhoInvalido(Biblioteca& b, std::string_view limite) {
  return Falha(
      b, SARVO_ERRO_PARAMETRO_INVALIDO,
      "Parametro invalido: codigo de barras com mais de " + std::string(limite) + " caracteres");
}

// These types carry a length byte before the data; the others end the data with a NUL.
bool TamanhoNumByte(TipoCodigoBarrasKiro tipo) {
  return tipo == KiroCODE39 || tipo == KiroCODE93 || tipo == KiroCODE128;
}

}  // namespace

int32_t EnviaBufferKiro(Biblioteca& b, const std::string& texto) {
  return EnviaKiro(b, texto, kChecaCts);
}

int32_t EnviaBufferFormatadoKiro(Biblioteca& b, const std::string& texto, int32_t fonte,
                                 int32_t italico, int32_t sublinhado, int32_t expandido,
                                 int32_t negrito) {
  std::string prefixo, sufixo;
  // Each requested style adds to both strings, so the suffix turns styles off in the order they
  // were turned on: font 1 with bold gives ESC "M1" ESC "E" text ESC "M0" ESC "F".
  auto par = [&](bool pedido, std::string_view liga, std::string_view desliga) {
    if (!pedido) return;
    prefixo += Esc(liga);
    sufixo += Esc(desliga);
  };
  par(fonte == 1, "M1", "M0");
  par(sublinhado != 0, "-1", "-0");
  par(italico != 0, "4", "5");
  par(negrito != 0, "E", "F");
  par(expandido != 0, "W1", "W0");
  return EnviaKiro(b, prefixo + texto + sufixo, kChecaCts);
}

int32_t AcionaGavetaKiro(Biblioteca& b) {
  return EnviaKiro(b, Esc("v2"), kSemCts);
}

int32_t AcionaSonluxKiro(Biblioteca& b, int32_t vezes, int32_t duracao, int32_t pausa) {
  if (vezes > 0 && !FamiliaKiro(b)) return KiroInexistente(b);
  int32_t d = std::clamp(duracao, 50, 200);
  // The sum is made in 64 bits so a large pausa cannot overflow, and a negative total becomes no
  // wait. With duracao 300 and pausa 100, d is 200 and the wait 300 ms.
  auto espera = std::chrono::milliseconds(std::max<int64_t>(int64_t{pausa} + d, 0));
  int32_t resultado = SARVO_FALHA;
  for (int32_t i = 0; i < vezes; ++i) {
    // A failed send does not end the loop; the next pulse overwrites its result.
    resultado = EnviaKiro(b, Esc("v") + Chr(d), kSemCts);
    platform::CurrentClock().SleepFor(espera);
  }
  return resultado;
}

int32_t AcionaGuilhotinaKiro(Biblioteca& b, int32_t modo) {
  return EnviaKiro(b, Esc(modo == 1 ? "w" : "m"), kChecaCts);
}

int32_t AcionaGuilhotinaParcialKiro(Biblioteca& b, int32_t n) {
  return EnviaKiro(b, Gs("V") + Chr(n), kChecaCts);
}

int32_t ImprimeCodigoBarrasKiro(Biblioteca& b, TipoCodigoBarrasKiro tipo,
                                const std::string& dados) {
  std::string comando = Gs("k") + Chr(tipo);
  // The NUL is added as a char, because a "\0" literal would append nothing.
  if (!TamanhoNumByte(tipo)) return EnviaKiro(b, comando + dados + '\0', kChecaCts);
  if (!FamiliaKiro(b)) return KiroInexistente(b);
  // 256 bytes would go out with a length byte of 0.
  if (dados.size() > kMaximoTamanhoByte) return TamanhoInvalido(b, "255");
  return EnviaKiro(b, comando + Chr(static_cast<int32_t>(dados.size())) + dados, kChecaCts);
}

int32_t ImprimeCodigoBarrasPDF417Kiro(Biblioteca& b, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                                      const std::string& dados) {
  if (!FamiliaKiro(b)) return KiroInexistente(b);
  // The length field has two bytes, so 65536 would be sent as 0, 0.
  if (dados.size() > kMaximoTamanhoPDF417) return TamanhoInvalido(b, "65535");
  std::string comando = Gs("k") + '\x80' + Chr(p1) + Chr(p2) + Chr(p3) + Chr(p4) +
                        LoHi(static_cast<int32_t>(dados.size())) + dados;
  return EnviaKiro(b, comando, kChecaCts);
}

int32_t ConfiguraCodigoBarrasKiro(Biblioteca& b, int32_t altura, int32_t largura,
                                  int32_t posicaoHri, int32_t fonteHri, int32_t valor) {
  // Five settings travel in one send. The first four keep only their low byte, so altura 256 goes
  // out as 0; valor takes two.
  std::string comando = Gs("h") + Chr(altura) + Gs("w") + Chr(largura) + Gs("H") + Chr(posicaoHri) +
                        Gs("f") + Chr(fonteHri) + Gs("k") + '\x84' + LoHi(valor);
  return EnviaKiro(b, comando, kChecaCts);
}

int32_t AjustaLarguraPapelKiro(Biblioteca& b, int32_t largura) {
  return EnviaKiro(b, Gs("W") + LoHi(largura), kChecaCts);
}

int32_t VerificaPoucoPapelKiro(Biblioteca& b) {
  return ConsultaEstadoKiro(b, EstadoPoucoPapel);
}

int32_t VerificaFimPapelKiro(Biblioteca& b) {
  return ConsultaEstadoKiro(b, EstadoFimPapel);
}

int32_t VerificaEstadoGavetaKiro(Biblioteca& b) {
  return ConsultaEstadoKiro(b, EstadoGaveta);
}

}  // namespace sarvo
