// The printer's fiscal-memory report read as text: the RFD records that describe the printer and
// its user (E02, E05 to E10) and the Sintegra company records 10 and 11.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/EstadoConversaoRFD.h"

namespace sarvo {

// Reads the fiscal-memory report's text into the images and gives, in order, the lines it
// writes: E09 per intervention entry, E10 per detail-tape print, E05 of the GT coding, E07 per
// basic-software line (the last one also sets the E01 basic-software date and time), E06 at
// "MOEDA:", E08 at "MFD:", E02 at "REDUÇÕES DIÁRIAS" (which also builds the Sintegra records 10
// and 11). Lines of other shapes, and lines before the first section title, are ignored.
std::vector<std::string> InterpretaLeituraMF(ConversaoRFD& c, std::string_view texto);

// Records 10 and 11 into c.empresa, with the CNPJ and IE of the E02 image; the period of record
// 10 stays "xxxxxxxx" "yyyyyyyy" until the Sintegra file is assembled.
void MontaRegistros10e11(ConversaoRFD& c);

}  // namespace sarvo
