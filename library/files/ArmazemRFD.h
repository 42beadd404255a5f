// The working folder RFDTEMP and the record store: the records of one document (or of one Z)
// kept in the typed files E12.DAT to E21.DAT of RFDTEMP between the moment the conversion
// recognises them and the moment GeraArquivoRFD turns them into text lines. A stored record is
// its image's fields in order (code, header, the type's own fields), each one length byte and its
// capacity in bytes; the store is private to the RFD files and deleted after use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/RegistroArmazenado.h"
#include "files/RegistrosRFD.h"

namespace sarvo {

class Biblioteca;

// The host program's folder + "RFDTEMP\".
std::string PastaRFDTemp();
// 0 with UltimoErro -8 and "Pasta de trabalho nao e uma pasta: " + the path when the working
// folder is a symbolic link (writes and deletions there would land in another folder); else 1.
int32_t PastaRFDTempPropria(Biblioteca& b);
// Creates the working folder when missing. 1, or 0 with UltimoErro -8 and "Impossivel Criar" +
// the folder, or as PastaRFDTempPropria gives.
int32_t CriaPastaRFDTemp(Biblioteca& b);
// The native path of a file of RFDTEMP that only the RFD files write (the record store, the
// per-document files): the folder is looked up, the name taken as written. A name not there yet
// then costs no look through the folder, which holds a file per document of the tape. While the
// store is in memory the folder is looked up once.
std::string CaminhoPrivadoRFD(std::string_view nome);

// While one lives on this thread, the record store is kept in memory: what a conversion writes
// and reads between two documents reaches no file. When the outermost one ends, each store file
// it touched is written (or deleted) so that RFDTEMP holds what it would have held had every
// record gone to disk; the records on disk when it started are read in as they are first used.
class ArmazemRFDEmMemoria {
 public:
  ArmazemRFDEmMemoria();
  ~ArmazemRFDEmMemoria();
  ArmazemRFDEmMemoria(const ArmazemRFDEmMemoria&) = delete;
  ArmazemRFDEmMemoria& operator=(const ArmazemRFDEmMemoria&) = delete;

 private:
  bool externo_;
};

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
