// The library's serial-port slots: 1 the printer, 2 the scale.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class IniFile;
}

namespace sarvo {

class Biblioteca;

// Reads and normalises [Sistema] Porta, Endereco, BAUD and Path into slot 1, EnderecoLPT and Path,
// writing Porta and Path back, on the INI file the caller opened at CaminhoIni.
void LeConfiguracaoPorta(Biblioteca& b, platform::IniFile& ini);
bool AbrePorta(Biblioteca& b, int slot);
bool ConfiguraPorta(Biblioteca& b, int slot);
bool EstadoCTS(Biblioteca& b, int slot);
void EscrevePorta(Biblioteca& b, int slot, std::string_view texto);
void EscrevePortaBytes(Biblioteca& b, int slot, std::string_view texto, int n);
std::string LePorta(Biblioteca& b, int slot);
void FechaPorta(Biblioteca& b, int slot);

}  // namespace sarvo
