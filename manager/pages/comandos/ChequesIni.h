// Cheques.ini, the cheque-layout file the manager exports and imports and the library prints from
// (as CHEQUES.INI in its host program folder). Per layout, in ascending bank number, 18 lines
// ending CR LF: "[237]", "NomeBanco=...", the 15 positions "HPosAno=..." ... "VPosValor=..." in
// the order of kPosicoesCheque, and one blank line " ". The file is cp1252; the lines here are
// UTF-8, read and written through the pages' text files (ArquivoTexto).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nimbral {

// The 15 position keys in file order (also the order of the procedures' parameters after the
// bank's number and name).
extern const std::array<const char*, 15> kPosicoesCheque;

struct LayoutCheque {
  int32_t banco = 0;
  std::string nome;  // UTF-8
  std::array<int32_t, 15> posicoes{};

  bool operator==(const LayoutCheque&) const = default;
};

// The file's lines (without line ends) for the layouts, in the order given.
std::vector<std::string> LinhasChequesIni(const std::vector<LayoutCheque>& layouts);

// Reads layouts from the file's lines by position: a line whose value part (the text after the
// first "=", else the line without its first character) ends in "]" after a whole number starts a
// block; its next line holds the name and the 15 after it the positions, whatever their keys say;
// the scan goes on after the block's blank line. The last line never starts a block; other lines
// are passed over. False with the reason in erro when a block is cut short or a position is not a
// whole number: nothing is then taken from the file.
bool LeLinhasChequesIni(const std::vector<std::string>& linhas, std::vector<LayoutCheque>& layouts,
                        std::string& erro);

// Where the library reads the file: CHEQUES.INI in the host program folder, found without regard
// to case ("Cheques.ini" when that is the name on disk).
std::string CaminhoChequesIni();

}  // namespace nimbral
