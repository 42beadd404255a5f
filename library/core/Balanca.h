// The weighing scale on slot 2 of TabelaPortas: one ENQ, the weight (or the scale's mark) between
// STX and ETX. Works the same in every printer family and never touches Ocupado.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Reads one weight from the scale on porta ("COMn") at the speed chosen by the first character
// of velocidade ("1" 1200, "2" 2400, "4" 4800, else 9600). ValorRetorno gets the weight or the
// mark. Results: 1 weight; -33 "NNNNN" (negative), -34 "IIIII" (unstable), -35 "SSSSS"
// (excessive), MensagemErro set and UltimoErro kept; 0 no ETX after three tries of one second
// each (UltimoErro -1); -5 the port cannot be opened. The port is closed before it returns.
int32_t LeBalanca(Biblioteca& b, const std::string& porta, const std::string& velocidade);

// The slot-2 speed text for a speed argument.
std::string VelocidadeBalanca(const std::string& velocidade);

// The value of a scale answer that ends with ETX: what lies between the first STX and the final
// ETX, or everything before the ETX when there is no STX.
std::string ValorBalanca(const std::string& resposta);
// The device name of a COMn port: \\.\COM followed by the number in characters 4 and 5 (1 when
// they are not a number).
std::string NomeDispositivoCOM(std::string_view porta);

}  // namespace sarvo
