// The detail-tape conversion: the RFD file of one Z reduction of a Corbex printer, built from the
// tape the printer prints to the serial line (documents from the first to the last COO of that
// Z) and from its fiscal-memory report. What RFD_ConvertedaMFD does; the date-range run and the
// Z reduction call it under the lock they already hold.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/FitaRFD.h"

namespace sarvo {

class Biblioteca;

// Converts Z crz (1 to 6 digits) into its RFD file, in this order:
//   1. the conversion state reset (b.RFD), RFDTEMP created;
//   2. the rate table and the tape: from the printer (COOReducao of this Z and the one before,
//      the detail-tape reading by COO into DETORG.TXT, the 16 rate slots, DETALHE.TXT rendered
//      and kept as DET_ + crz + ".TXT"); in storage mode (b.ModoStorage) the rates of
//      ALQ_nnnn.TXT and the DETALHE.TXT already in RFDTEMP; in debug mode (b.ModoDepuracao) a
//      fixed rate table and no printer reads;
//   3. when DETALHE.TXT exists: the first pass (user name and address, the Z's movement date,
//      grand total, banner, FAB: line and rate lines), the X reading when the user header is
//      blank, the second pass (one per-document file per document through the record store);
//   4. FechaConversaoRFD (ConversaoRFD.h): consolidation, fiscal-memory report, E11, final file.
// Result: 1 when the file was built, or when the Z's movement date lies outside the range of
// b.RFDDataInicial..b.RFDDataFinal (both set): then no file. Otherwise the result of the first
// printer command of step 2 that failed (files written so far stay), what FechaConversaoRFD
// gives, or 0 with UltimoErro -7 for a crz or a COO reply that is not a number and -8 with a
// message for a folder or file that cannot be written.
int32_t ConverteMFD(Biblioteca& b, std::string_view crz);

// The switches, by the low byte of the flag (0 = off). SetaEmiteLMF off also deletes LEITMF.TXT
// in RFDTEMP, so the next conversion reads the report afresh and later ones reuse it: 1, or 0 as
// PastaRFDTempPropria gives when RFDTEMP is no real folder (the switch then unchanged).
void SetaStorage(Biblioteca& b, int32_t flag);
void SetaTDM(Biblioteca& b, int32_t flag);
int32_t SetaEmiteLMF(Biblioteca& b, int32_t flag);

}  // namespace sarvo
