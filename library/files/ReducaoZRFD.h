// The Z reduction and the day closing of a Corbex printer followed by the RFD file of that Z:
// what Sarvo_ReducaoZ and Sarvo_FechamentoDoDia do in family 0.
#pragma once

#include <cstdint>
#include <string>

namespace sarvo {

class Biblioteca;

// ReducaoZCorbex (commands/RelatoriosCorbex.h); when it read the Z's counter (GeraRFDReducaoZ
// exactly "1"), the RFD file of that Z is built (ConverteMFD), its result not looked at:
// UltimoErro and MensagemErro stay those of the reduction's counter read. The date is not used.
int32_t ReducaoZRFDCorbex(Biblioteca& b, const std::string& data, const std::string& hora);

// FechamentoDoDiaCorbex (commands/RelatoriosCorbex.h), then the RFD file of its Z as above.
int32_t FechamentoDoDiaRFDCorbex(Biblioteca& b);

}  // namespace sarvo
