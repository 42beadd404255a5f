/*
 * Sends a Corbex frame through port slot 1 and gathers the reply. The write drops input already
 * waiting, so the reply wait starts from bytes that came after the flush. That wait compares its
 * buffer with the expected packet number and ends on a match, an oversized reply or the deadline.
 * Both waits measure time with the platform clock.
 */
#include <algorithm>
#include <chrono>
#include <string>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Portas.h"
#include "core/QuadroCorbex.h"
#include "core/TransporteCorbex.h"
#include "platform/Clock.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One read of the printer slot takes at most this many bytes.
constexpr std::size_t kMaxLeitura = 1024;
constexpr std::size_t kMaxResposta = SARVO_LIMITE_RESPOSTA;
constexpr milliseconds kPausaCTS{10};

// Rounded up, so 0.4 ms left gives 1 and not the 0 that EsperaRespostaPorta takes as time-out. A
// deadline already past gives 0, never a negative wait.
int MilissegundosAte(Instante limite) {
  auto resta = std::chrono::ceil<milliseconds>(limite - platform::CurrentClock().Now());
  return static_cast<int>(std::max<milliseconds::rep>(0, resta.count()));
}

}  // namespace

bool AguardaCTS(Biblioteca& b) {
  if (!b.ChecaCTS) return true;
  platform::Clock& relogio = platform::CurrentClock();
  Instante limite = relogio.Now() + seconds(2);
  while (true) {
    // The line is looked at before the deadline, so a last look still follows the final pause.
    if (EstadoCTS(b, 1)) return true;
    if (relogio.Now() >= limite) return false;
    relogio.SleepFor(kPausaCTS);
  }
}

bool EscrevePortaQuadro(Biblioteca& b, std::string_view quadro) {
  b.TabelaPortas[1].porta.FlushInput();
  for (std::string_view parte : PartesDoQuadro(quadro)) {
    // A failed part stops the loop, but the parts before it have already been written.
    if (!EscrevePorta(b, 1, parte)) return false;
  }
  return true;
}

std::optional<std::string> EsperaRespostaPorta(Biblioteca& b, int numero, Instante limite) {
  std::string recebido;
  while (true) {
    int resta = MilissegundosAte(limite);
    if (resta <= 0) return std::nullopt;
    recebido += b.TabelaPortas[1].porta.ReadWithin(kMaxLeitura, resta);
    if (recebido.size() > kMaxResposta) {
      RegistraRespostaGrandeDemais(b);
      return std::nullopt;
    }
    // An empty or partial read goes round again; the deadline test at the top is what ends a
    // silent line.
    if (recebido.empty() || recebido.back() != '}') continue;
    std::size_t inicio = InicioDaResposta(recebido, numero);
    // Bytes ahead of the matching reply are cut off here.
    if (inicio != std::string::npos) return recebido.substr(inicio);
    GravaLog(b, "Resposta de outro pacote descartada:" + recebido);
    recebido.clear();
  }
}

void RegistraRespostaGrandeDemais(Biblioteca& b) {
  GravaLog(b, "Resposta maior que " + std::to_string(kMaxResposta) + " bytes");
}

}  // namespace sarvo
