// Every pause and bound of the binary reading and the file generation, in one place. Threads pause
// through the clock seam (platform::CurrentClock), the page's waits measure against it.
#pragma once

#include <chrono>

namespace nimbral::esperas {

using namespace std::chrono_literals;

// The status poller reads the reading's status this often, and ends at most this long after it
// is asked to stop.
inline constexpr std::chrono::milliseconds kPausaStatus = 200ms;
// The generator's pause after each daily file.
inline constexpr std::chrono::milliseconds kPausaArquivo = 200ms;
// The page's tick while a run goes on: the follow loop and the reduction counter are read on each.
inline constexpr std::chrono::milliseconds kPassoPagina = 100ms;
// The date worker's bar steps once a second.
inline constexpr std::chrono::milliseconds kPassoBarraData = 1000ms;
// A reading not seen to start by then is cancelled.
inline constexpr std::chrono::seconds kLimiteInicio = 30s;
// A reading or generation whose status, position and message do not change for this long is
// given up (a reading is cancelled).
inline constexpr std::chrono::seconds kLimiteSemMudanca = 120s;

}  // namespace nimbral::esperas
