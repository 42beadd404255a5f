// Wrappers that compose or post-process library calls, and the ones whose record has a form of
// its own. Each logs every library call it makes (LogDLL.h) unless said otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "manager/calls/Texto1252.h"

namespace nimbral {

// mensagem is set to 2048 blanks and filled; writes the last-error record (no result line).
int32_t ECF_RetornoImpressora(int32_t& codigo, Texto1252& mensagem);

// Reads Sarvo_FlagsFiscaisStr into 3 blanks; the decimal value's bits 0, 1, 2, 3, 5 and 7 go to
// the six flags (all false when the read fails). A successful read that is not a decimal number
// gives -1 ("Erro não identificado" to VerificaRetorno) with every flag false.
int32_t ECF_LeFlagsFiscais(bool& b0, bool& b1, bool& b2, bool& b3, bool& b5, bool& b7);

// The date (dd/mm/yyyy) of reduction crz, read with the raw command "LeData"; logged as
// Sarvo_DataReducao(CRZ, strData);.
int32_t ECF_DataReducao(int32_t crz, Texto1252& data);

// RFD_ConvertedaMFD with the reduction number as its decimal text, logged as that text
// (RFD_ConvertedaMFD("12");).
int32_t ECF_RFD_ConvertedaMFD(int32_t crz);

// Mode 0 calls Sarvo_ProgramaArredondamento, mode 1 Sarvo_ProgramaTruncamento, each logged; any
// other mode gives 0 without a call or a record.
int32_t ECF_ProgramaFormaTotalizacao(int32_t modo);

// Logged as Sarvo_AcionaGuilhotinaMFD(iTipoCorte); with the input as the data pair iTipoCorte
// (written only on success).
int32_t ECF_AcionaGuilhotinaMFD(int32_t tipoCorte);

// Reads Sarvo_VerificaTotalizadoresParciaisMFD into 889 blanks of its own (logged whole as
// strTotalizadores) and cuts, whatever the result, the 210 characters from position 406 (the
// first fifteen non-fiscal totals) and the 14 from 632, 617 and 647.
int32_t ECF_LeTotalizadoresParciaisMFD(Texto1252& totalizadores, Texto1252& acrescimos,
                                       Texto1252& descontos, Texto1252& cancelamentos);

// Six reads, each logged and each result passed at once to VerificaRetorno (a failing read
// writes its error line and the next still runs): brand, model and type (the type into 7 blanks
// of its own, then dropped), firmware version, serial number, grand total, number of owners, and
// the basic software's date and time. The caller's variables are used as they are. Gives the
// last read's result.
int32_t ECF_LeDadosECF(Texto1252& marca, Texto1252& modelo, Texto1252& versao,
                       Texto1252& numeroSerie, Texto1252& grandeTotal, Texto1252& proprietarios,
                       Texto1252& dataSoftware, Texto1252& horaSoftware);

}  // namespace nimbral
