// Wrappers that compose or post-process library calls, and the ones whose record has a form of
// its own. Each logs every library call it makes (LogDLL.h) unless said otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace nimbral {

// mensagem is set to 2048 blanks and filled; writes the last-error record (no result line).
int32_t ECF_RetornoImpressora(int32_t& codigo, std::string& mensagem);

// Reads Sarvo_FlagsFiscaisStr into 3 blanks; the decimal value's bits 0, 1, 2, 3, 5 and 7 go to
// the six flags (all false when the read fails). A successful read that is not a decimal number
// gives -1 ("Erro não identificado" to VerificaRetorno) with every flag false.
int32_t ECF_LeFlagsFiscais(bool& b0, bool& b1, bool& b2, bool& b3, bool& b5, bool& b7);

// The date (dd/mm/yyyy) of reduction crz, read with the raw command "LeData"; logged as
// Sarvo_DataReducao(CRZ, strData);.
int32_t ECF_DataReducao(int32_t crz, std::string& data);

}  // namespace nimbral
