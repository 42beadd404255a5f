// What runs before a Corbex command: closing a managerial report left open, and the automatic
// monthly fiscal-memory reading.
#pragma once

#include <cstdint>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Closes the pending report. False when the close never reached the printer (no answer, or the
// port or exchange folder failed): the caller returns resultado, the command is not sent and
// Gerencial stays 1, in memory and in [Flags], so the next command tries the close again.
bool FechaGerencialPendente(Biblioteca& b, int32_t& resultado);
// False when a command of the reading failed: the caller returns resultado and the command is not
// sent.
bool LeituraMensal(Biblioteca& b, int32_t& resultado);

void GravaGerencial(Biblioteca& b, int32_t valor);
void GravaUltimaLMF(Biblioteca& b, std::string_view mes);

}  // namespace sarvo
