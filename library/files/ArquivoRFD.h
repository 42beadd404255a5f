// RFD file assembly: the per-document files written from the record store, their consolidation
// into RFD.DAT, the final file's name and the final file itself (sorted, merged with the file of
// the same name left by an earlier conversion, copied to PastaRFD).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/ConversaoRFD.h"
#include "records/Texto.h"

namespace sarvo {

class Biblioteca;

// RFDTEMP + "RFD.DAT".
std::string ArquivoConsolidadoRFD();

// Writes the stored records of the current document into RFDTEMP + "RFD" + its COO (6 digits):
// E12, E13..., E14, E15..., E21..., E16, E17..., E18...; the
// file is started afresh by the first of E12, E14, E21 or E16 present. Items of a cancelled
// coupon are written not cancelled; an item without description gets "ERRO DESCRICAO". While
// b.SintegraAtivo, the keyed 60M, 60A, 60I and 75 lines go to SINT.TXT. The caller clears the
// store afterwards. 1, or 0 with UltimoErro -8 (write error).
int32_t GeraArquivoRFD(Biblioteca& b, ConversaoRFD& c);

// Gathers the per-document files ("RFD" + 6 digits, never RFD.DAT itself) into a new RFD.DAT,
// deleting each. A conversion starts by deleting those a failed one left.
int32_t ConsolidaRFD(Biblioteca& b, const ConversaoRFD& c);

// First and last CRZ of E01: crz, widened by the E01 of the TDM-named file of the same movement
// date in RFDTEMP (whatever the file type), or crz alone when crz lies inside its range.
void FaixaCRZ(const ConversaoRFD& c, std::string_view crz, std::string& primeiro,
              std::string& ultimo);

// TDM: maker code + last 6 characters of the trimmed serial + the date extension; MFD: trimmed
// serial + "_" + DataMovimentoRFD + "_" + the clock's HHMMSS + ".TXT". The serial is that of
// the E12 image, without path separators, ".." or control bytes. Empty when the movement date
// names no file.
std::string NomeArquivoRFD(const Biblioteca& b, const ConversaoRFD& c);

// Writes the final file from RFD.DAT: sorted without regard to case (cp1252 table, ties by
// bytes); the E12-E21 lines of an earlier file of the same name merged in, each distinct line
// written as many times as it occurs in this run or in the earlier file, whichever is more; no
// E03-E11 in type MFD. Written under a temporary name and renamed, then copied the same way to
// PastaRFD; RFD.DAT deleted. 1, or 0 with UltimoErro -8 (the copy's message names PastaRFD).
int32_t MontaArquivoFinalRFD(Biblioteca& b, const ConversaoRFD& c);

// Deletes the per-document files a conversion left in RFDTEMP.
void ApagaDocumentosRFD();
// Deletes the files of RFDTEMP the library writes there (see NomeDaPastaRFDTemp); other files,
// sub-folders and links stay. 1, or 0 as PastaRFDTempPropria gives when RFDTEMP is no real folder
// (nothing deleted).
int32_t ApagaArquivosRFD(Biblioteca& b);
// Deletes the regular files of RFDTEMP whose upper-case name escolhido takes (links stay). 1, or
// 0 as PastaRFDTempPropria gives when RFDTEMP is no real folder (nothing deleted).
int32_t ApagaDaPastaRFDTemp(Biblioteca& b, bool (*escolhido)(std::string_view nome));

// Writes the file under a temporary name beside the target (escreve fills it and says whether
// every write succeeded), then renames it over the target, so a failed write never loses the
// file that was there. False when anything failed (the temporary file is then removed).
[[nodiscard]] bool GravaSubstituindo(const std::string& caminho, bool (*escreve)(std::FILE*, void*),
                                     void* contexto);
template <class Escreve>
[[nodiscard]] bool GravaSubstituindo(const std::string& caminho, Escreve&& escreve) {
  return GravaSubstituindo(
      caminho,
      [](std::FILE* arquivo, void* contexto) {
        return (*static_cast<Escreve*>(contexto))(arquivo);
      },
      &escreve);
}

}  // namespace sarvo
