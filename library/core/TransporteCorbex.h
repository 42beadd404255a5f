// The two ways a Corbex frame reaches the printer and its reply comes back: slot 1's serial line,
// or the exchange files COMANDO.TXT and STATUS.TXT of the Path folder (ConfigRede=1).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

using Instante = std::chrono::steady_clock::time_point;

// Serial line.
bool AguardaCTS(Biblioteca& b);
[[nodiscard]] bool EscrevePortaQuadro(Biblioteca& b, std::string_view quadro);
// Serial reply: complete when what arrived so far ends with "}" and holds the reply to this
// packet; a reply to another packet is logged and dropped, and the wait goes on. Each read blocks
// for what is left of the time-out, so the wait costs no CPU.
std::optional<std::string> EsperaRespostaPorta(Biblioteca& b, int numero, Instante limite);

// Exchange files.
// File mode: the frame goes to COMANDO.TXT after both exchange files are removed, so a reply
// left over from an earlier command is never taken for this one's. 1, or -8 when a file cannot be
// removed or the frame cannot be written whole (a torn COMANDO.TXT is removed).
int32_t EscreveArquivoComando(Biblioteca& b, std::string_view quadro);
// File reply: STATUS.TXT once it holds the whole reply to this packet; until then (a peer still
// writing, a reply left for another packet) it is read again after each change in the folder, or
// after a pause where the folder gives no events. The name's case on disk is looked up again only
// when the folder changed or a while has passed, not at every look. A file larger than any reply
// ends the wait at once.
std::optional<std::string> EsperaRespostaArquivo(Biblioteca& b, int numero, Instante limite);

// After a reply that did not come: COMANDO.TXT is removed while it still holds this frame, so a
// peer that starts late never runs a command the caller was told had failed.
void RetiraComandoSemResposta(Biblioteca& b, std::string_view quadro);

// Logs a reply longer than the longest the library takes (both transports give up on it).
void RegistraRespostaGrandeDemais(Biblioteca& b);

}  // namespace sarvo
