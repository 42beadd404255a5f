// A record of the record store as bytes, and the store of one document's records as the tape
// rules use it. A stored record is its image's fields in order (code, header, the type's own
// fields), each one length byte and its capacity in bytes: a field longer than its capacity is
// read back cut to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/RegistrosRFD.h"

namespace sarvo {

// Store types: 2 E12 ... 8 E18, 9 E19 and 10 E20 (names only: never written or read), 11 E21.
enum TipoRegistroRFD : int {
  kTipoE12 = 2,
  kTipoE13,
  kTipoE14,
  kTipoE15,
  kTipoE16,
  kTipoE17,
  kTipoE18,
  kTipoE19,
  kTipoE20,
  kTipoE21,
};

// Bytes of one stored record of the type (E12 128, E13 94, E14 210, E15 291, E16 110, E17 and
// E18 102, E21 118); 0 for 9, 10 and unknown types.
std::size_t TamanhoRegistroRFD(int tipo);

// The type's current image as a stored record; an E15 gets its rounding flag first
// (MarcaArredondamento). Empty for 9, 10 and unknown types.
std::string GravaImagemRFD(ImagensRFD& imagens, int tipo);
// Reads a stored record of the type (TamanhoRegistroRFD bytes) into the type's image.
void LeImagemRFD(std::string_view bytes, ImagensRFD& imagens, int tipo);
// Puts a stored record at the zero-based index of a store file's bytes; a gap before it reads as
// zeros, as a write past the end of a file.
void GravaNoIndice(std::string& arquivo, std::string_view registro, int indice);

// Where the tape rules keep the records of the document being read: the type's current image
// written at an index, read back into it, counted, and all cleared once the document is written.
class ArmazemDocumento {
 public:
  virtual ~ArmazemDocumento() = default;
  // False when the record could not be written (the store says why to its owner).
  virtual bool Grava(ImagensRFD& imagens, int tipo, int indice) = 0;
  // False, the image unchanged, when the record is not there.
  virtual bool Le(ImagensRFD& imagens, int tipo, int indice) = 0;
  virtual int Conta(int tipo) = 0;
  virtual void Apaga() = 0;
};

// The store held in memory only, the same bytes the store files would hold.
class ArmazemDocumentoMemoria : public ArmazemDocumento {
 public:
  bool Grava(ImagensRFD& imagens, int tipo, int indice) override;
  bool Le(ImagensRFD& imagens, int tipo, int indice) override;
  int Conta(int tipo) override;
  void Apaga() override;

 private:
  std::vector<std::string> arquivos_ = std::vector<std::string>(kTipoE21 + 1);
};

}  // namespace sarvo
