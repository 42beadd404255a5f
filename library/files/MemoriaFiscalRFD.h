// The RFD records that describe the printer and its user: the printer's fiscal-memory report of
// the converted Z (LEITMF.TXT in RFDTEMP, read into E02 and E05 to E10 by records/LeituraMF.h),
// E11 from its counters, E00 from the [SoftwareHouse] section of SARVO.INI, and E01.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/ConversaoRFD.h"

namespace sarvo {

class Biblioteca;

// RFDTEMP + "LEITMF.TXT".
std::string ArquivoLeituraMF();

// The complete fiscal-memory reading of Z crz sent to the serial line (EmiteLeituraMF), then
// downloaded as text into LEITMF.TXT. Gives the command's result (a crz that is not digits gives
// 0 with UltimoErro -7, nothing sent); the download's result goes to resultadoDownload.
int32_t LeituraMemoriaFiscalRFD(Biblioteca& b, std::string_view crz, int32_t& resultadoDownload);

// The counters part of E11 read from the printer: CRZ, CRO, COO, GNF, CCF (6 digits each),
// twelve zeros, GRG, six zeros, CFD, GT (18), the printer's date yyyymmdd and time hhmmss. The
// result of the first read that failed (texto then empty), else 1.
int32_t LeContadoresE11(Biblioteca& b, std::string& texto);
// The same from E11_ + crz (4 digits) + ".TXT" in RFDTEMP (storage mode): 1, texto empty when the
// file is missing; 0 with UltimoErro -8 "Arquivo invalido: " + its path when its first line does
// not start with the 74 digits it must hold.
int32_t LeContadoresArquivoE11(Biblioteca& b, std::string_view crz, std::string& texto);

// E00 from the ten [SoftwareHouse] keys of SARVO.INI (missing file or keys: empty values) and
// the header of the E12 image; ECF type, brand and model from the banner fields.
void MontaE00(ConversaoRFD& c);
// E01: the header of the E12 image, banner fields, file type by b.ArquivoTDM, CRZ range
// (FaixaCRZ), dates DataMovimentoRFD, user CNPJ from E02, generator and layout versions.
void MontaE01(const Biblioteca& b, ConversaoRFD& c, std::string_view crz);

}  // namespace sarvo
