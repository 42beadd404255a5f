// Date and time the printer's basic software was recorded, taken from the complete fiscal-memory
// reading of reduction 1 printed to the serial line and downloaded into Path + "LEITMF.TXT".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// ValorRetorno the date (ddmmyy), ValorRetorno2 the time (hhmmss) of the last line of the
// reading's basic-software section. The reading command's failure, else the download's result;
// both values stay empty when the section is missing.
int32_t DataHoraSoftwareBasicoCorbex(Biblioteca& b);

struct DataHoraSoftware {
  std::string data;  // ddmmyy
  std::string hora;  // hhmmss
};
// The section starts at the line holding "SOFTWARE BÁSICO:" (blanks and letter case not looked
// at) and ends at one holding "MOEDA:" or starting "MFD:"; each of its lines gives the date from
// characters 10-19 and the time from 23-30, and the last one wins. Lines are CR LF or LF ended.
DataHoraSoftware DataHoraSoftwareDaLeitura(std::string_view leitura);

}  // namespace sarvo
