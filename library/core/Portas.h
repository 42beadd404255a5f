// The library's serial-port slots: 1 the printer, 2 the scale.
#pragma once

#include <string>
#include <string_view>

#include "platform/SerialPort.h"

namespace platform {
class IniFile;
}

namespace sarvo {

class Biblioteca;

// Reads and normalises [Sistema] Porta, Endereco, BAUD and Path into slot 1, EnderecoLPT and Path,
// writing Porta and Path back, on the INI file the caller opened at CaminhoIni.
void LeConfiguracaoPorta(Biblioteca& b, platform::IniFile& ini);
bool AbrePorta(Biblioteca& b, int slot);
// The line settings ConfiguraPorta applies to the slot: speed and framing by family and slot, CTS
// flow control and RTS handshake except for Kiro on a serial port and the scale, read time-out
// 5 ms, write time-out 1000 ms. False when the speed text is not a positive number.
bool ModoDaPorta(const Biblioteca& b, int slot, platform::SerialSettings& modo);
bool ConfiguraPorta(Biblioteca& b, int slot);
bool EstadoCTS(Biblioteca& b, int slot);
// True when every byte went out; false on a short write or a slot that is not open.
[[nodiscard]] bool EscrevePorta(Biblioteca& b, int slot, std::string_view texto);
void FechaPorta(Biblioteca& b, int slot);

}  // namespace sarvo
