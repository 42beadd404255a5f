// The receipt header as the header page edits it: four lines of UTF-8 text in which bold is
// written with the tags "<n>" and "</n>" and an expanded line carries a mark instead of its
// escape codes. The printer's header (cp1252 bytes) is cut into such lines on capture and built
// back from them on record.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace nimbral {

struct LinhaEditavel {
  std::string texto;
  bool expandida = false;
};

// The escape codes of the printer's header text.
inline constexpr char kExpandidoLiga[] = "\x1B!\x20";
inline constexpr char kExpandidoDesliga[] = "\x1B!\x01";
inline constexpr char kNegritoLiga[] =
    "\x1B"
    "E1";
inline constexpr char kNegritoDesliga[] =
    "\x1B"
    "E0";
inline constexpr char kTagNegrito[] = "<n>";
inline constexpr char kTagFimNegrito[] = "</n>";

// Characters of the line less 3 for each of the expanded codes and "<n>", 4 for "</n>", each
// subtracted once however often it occurs.
int TamanhoLinhaCabecalho(const std::string& linha);
// Widest visible line: 18 expanded, 48 normal.
int LarguraLinha(bool expandida);
// False when a typed character must be dropped: the line's visible length is exactly its width.
bool AceitaCaractere(const LinhaEditavel& linha);
// An expanded line becomes normal; a normal one is cut to its first 18 characters (markup
// included) and becomes expanded.
LinhaEditavel AlternaExpandido(LinhaEditavel linha);
// Trimmed, then ((width - visible length) / 2) + 1 blanks in front (none when below 1).
std::string Centraliza(const LinhaEditavel& linha);

// The printer's header split into lines at CR LF, a lone CR or a lone LF; the first four, each
// with its expanded mark taken from the codes and bold codes turned into tags. Lines the header
// lacks are nullopt (their edits keep their text).
std::array<std::optional<LinhaEditavel>, 4> FormataCabecalho(const std::string& cp1252);
// Line 1 (also when empty), then LF and each later line that is not empty; expanded lines between
// their codes, tags turned into bold codes. cp1252 bytes.
std::string MontaCabecalho(const std::array<LinhaEditavel, 4>& linhas);

}  // namespace nimbral
