// The state of one RFD conversion and its closing steps.
//
// The detail-tape conversion (RFD_ConvertedaMFD) drives a conversion in this order:
//   1. IniciaConversaoRFD(c), then CriaPastaRFDTemp;
//   2. its own steps: rate table, detail-tape download, the two passes over DETALHE.TXT; for each
//      document it fills c.imagens through the record store (ArmazemRFD.h), calls
//      GeraArquivoRFD(b, c) and clears the store; on the way it sets c.cabecalho, the banner
//      fields, c.CodigoFabricanteRFD, c.DataMovimentoRFD, and in c.imagens the E01 basic-software
//      version and ECF number, the E02 name, address and grand total, the E12 first COO of the day;
//   3. FechaConversaoRFD(b, c, crz, detalheLido) for everything after the passes.
// The switches are the library's (b.ArquivoTDM, b.ModoStorage, b.EmiteLMF, b.ModoDepuracao,
// b.SintegraAtivo); the process keeps one state in b.RFD, whose images outlive the conversion for
// the Sintegra assembly (record 90 reads the E02 CNPJ and IE).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/EstadoConversaoRFD.h"

namespace sarvo {

class Biblioteca;

// The closing steps of a conversion, after the two passes over the detail tape:
//   - consolidation of the per-document files of the movement date into RFD.DAT, only when
//     detalheLido (DETALHE.TXT existed and both passes ran);
//   - unless b.ModoStorage or b.ModoDepuracao, the fiscal-memory reading of Z crz into LEITMF.TXT
//     of RFDTEMP (kept as it is when b.EmiteLMF is off and the file exists);
//   - in type TDM (b.ArquivoTDM) and not in debug mode, the E11 counters (printer, or the
//     E11_nnnn.TXT file in storage mode);
//   - the records of LEITMF.TXT (E02, E05 to E10; Sintegra records 10 and 11), E00, E01 with its
//     CRZ range merged with an earlier file of the same day, all appended to RFD.DAT;
//   - the final file in RFDTEMP and its copy to PastaRFD.
// Result: 1; the result of the fiscal-memory reading command or of a counter read that failed
// (the run ends there); 0 with UltimoErro -8 when a file or folder cannot be written, the copy
// to PastaRFD included (the final file then stays in RFDTEMP); after a failed download of the
// report, the final file is still written and the download's result and error are given back.
int32_t FechaConversaoRFD(Biblioteca& b, ConversaoRFD& c, std::string_view crz, bool detalheLido);

}  // namespace sarvo
