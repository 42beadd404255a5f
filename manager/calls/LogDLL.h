// The call log: the day's file "logDLL-yyyymmdd.txt" in the current directory, where the call
// layer appends a record of every logged library call. Texts are written as the bytes passed
// (cp1252), lines end with CR LF, time stamps read the clock seam and always use ':'.
//
// Appends from any thread are serialised by one process-wide lock, so records never interleave.
// A record that cannot be written is reported on stderr and dropped: logging never throws and
// never keeps a wrapper from returning the library's result.
#pragma once

#include <cstdint>
#include <string_view>

namespace nimbral {

// Appends a call record: the call line, the result line ("(SUCESSO)" for 1, else "(ERRO)"), and
// on result 1 the data line (when dados is not empty; its pairs are joined by LF) and a line of
// sixteen dashes. A file created by this record starts with a line of sixteen dashes.
void LogDLL(std::string_view chamada, std::string_view dados, int32_t resultado);

// Appends the last-error record of ECF_RetornoImpressora: the call line, "iCode=", "strMsg=" and
// the dashes line; no result line, and a file created by it gets no leading dashes.
void LogRetornoImpressora(int32_t codigo, std::string_view mensagem);

}  // namespace nimbral
