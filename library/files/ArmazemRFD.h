// The working folder RFDTEMP and the record store: the records of one document (or of one Z)
// kept in the typed files E12.DAT to E21.DAT of RFDTEMP between the moment the conversion
// recognises them and the moment GeraArquivoRFD turns them into text lines. A stored record is
// its image's fields in order (code, header, the type's own fields), each one length byte and its
// capacity in bytes; the store is private to the RFD files and deleted after use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/RegistroArmazenado.h"
#include "records/RegistrosRFD.h"

namespace sarvo {

class Biblioteca;

// The host program's folder + "RFDTEMP\".
std::string PastaRFDTemp();
// 0 with UltimoErro -8 and "Pasta de trabalho nao e uma pasta: " + the path when the working
// folder is a symbolic link (writes and deletions there would land in another folder); else 1.
int32_t PastaRFDTempPropria(Biblioteca& b);
// Creates the working folder when missing. 1, or 0 with UltimoErro -8 and "Impossivel Criar " +
// the folder, or as PastaRFDTempPropria gives.
int32_t CriaPastaRFDTemp(Biblioteca& b);
// The native path of a file of RFDTEMP that only the RFD files write (the record store, the
// per-document files): the folder is looked up, the name taken as written. A name not there yet
// then costs no look through the folder, which holds a file per document of the tape. While the
// store is in memory the folder is looked up once.
std::string CaminhoPrivadoRFD(std::string_view nome);

// While one lives on this thread, the record store and the per-document files are kept in
// memory: what a conversion writes and reads between two documents reaches no file. When the
// outermost one ends, each store file and document file it touched is written (or deleted) so
// that RFDTEMP holds what it would have held had every record and line gone to disk; the files
// on disk when it started are read in as they are first used. The caller calls Descarrega to
// learn whether that writing succeeded.
class ArmazemRFDEmMemoria {
 public:
  ArmazemRFDEmMemoria();
  ~ArmazemRFDEmMemoria();
  ArmazemRFDEmMemoria(const ArmazemRFDEmMemoria&) = delete;
  ArmazemRFDEmMemoria& operator=(const ArmazemRFDEmMemoria&) = delete;

  // Writes what the outermost one kept, as its end would, and keeps nothing more. None when all
  // went to disk (and for an inner one); else the failure message: "Impossivel Gravar " (or "Erro
  // ao apagar ") + the first file that could not be written (or deleted). The other files are
  // still written.
  std::optional<std::string> Descarrega();

 private:
  bool externo_;
};

// CriaPastaRFDTemp, looked at once while the store is in memory (nothing else writes RFDTEMP
// during the call that keeps it there).
int32_t PastaRFDTempPronta(Biblioteca& b);

// The per-document files of RFDTEMP ("RFD" and the COO's six digits, see ConsolidaRFD), on disk or
// in memory as the store is.
// Deletes the document's file when it is there.
void ApagaDocumentoRFD(const std::string& nome);
// Appends the bytes to the document's file, creating it; false when it cannot be written.
[[nodiscard]] bool AnexaDocumentoRFD(const std::string& nome, std::string_view bytes);
// Names of RFDTEMP's regular files (as on disk) that escolhido takes, in name order.
std::vector<std::string> DocumentosRFD(bool (*escolhido)(std::string_view nome));
// The bytes of the document's file; none when it is not there.
std::optional<std::string> LeDocumentoRFD(const std::string& nome);

// Deletes the store file of one type (2 to 11) when it exists; other numbers do nothing.
void ApagaArquivoRegistrosRFD(int tipo);
// ApagaArquivoRegistrosRFD of types 2 to 11.
void ApagaRegistrosRFD();

// Writes the type's current image at the zero-based index (the record count appends), creating
// the folder and the file when missing; every E15 gets its rounding flag first
// (MarcaArredondamento). Types 9 and 10 write nothing. 1, or 0 with UltimoErro -8 and a message
// naming the folder or file when it cannot be written.
int32_t GravaRegistroRFD(Biblioteca& b, ImagensRFD& imagens, int tipo, int indice);
// Reads the record at the index into the type's current image: 1; 0 with the image unchanged
// when the file is missing, the record is not there, or for types 9, 10 and unknown types.
int32_t LeRegistroRFD(ImagensRFD& imagens, int tipo, int indice);
// Whole records in the type's file (a partial last record is not counted); 0 when missing.
int ContaRegistrosRFD(int tipo);

}  // namespace sarvo
