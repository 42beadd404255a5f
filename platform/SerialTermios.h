// How SerialSettings become terminal attributes; kept apart so the framing can be checked on any
// termios (a pseudo-terminal drops the parity and size bits it is given).
#pragma once

#include <termios.h>

#include "platform/SerialPort.h"

namespace platform {

// The speed constant of a baud rate; B0 when the rate has none.
speed_t SpeedOf(int baud);

// Sets raw mode, speed, parity (no parity check on input), data and stop bits, CRTSCTS and
// CLOCAL|CREAD on attributes, with reads that never block (VMIN 0, VTIME 0). False, with
// attributes unchanged, when the speed or framing is not supported.
bool ApplySerialSettings(const SerialSettings& settings, termios& attributes);

}  // namespace platform
