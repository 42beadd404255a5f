// The catalogue of the command-sequence tool: eleven text files in the program folder, one line
// per command of the command table ("Sarvo_X(A: string; var B: integer): integer; 2"), made from
// the table at build time (nimbral-catalogo) and read by the tool when its page is shown.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "manager/sequences/TabelaComandos.h"

namespace nimbral {

// The row's catalogue line: its name, its parameters as "name: type" pairs ("var name" for an
// output) joined by "; ", its result type and its parameter count.
std::string LinhaCatalogo(const LinhaComando& linha);

// Writes the eleven files into pasta (a folder path ending in '/'): names as the categories spell
// them, contents cp1252 with CR LF. False when one cannot be written.
bool GravaCatalogo(const std::string& pasta);

// The loaded catalogue: per category, the command names and the parallel lines.
struct Catalogo {
  std::array<std::vector<std::string>, kNumCategorias> nomes;
  std::array<std::vector<std::string>, kNumCategorias> linhas;
};

// The path of a category's file in pasta, as the text files take it.
std::string CaminhoCategoria(const std::string& pasta, int categoria);

// Loads the files of pasta in the tool's order (cheques, initialisation, authentication, coupon,
// drawer, MFD, printer information, non-fiscal, reports, intervention, others). A file that
// cannot be read or a line without a token stops the load: the message says which, the earlier
// categories keep their lists and the later ones stay empty.
std::optional<std::string> GerarListas(const std::string& pasta, Catalogo& catalogo);

}  // namespace nimbral
