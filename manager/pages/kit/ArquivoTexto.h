// Text files of the pages (canned lines and the like): cp1252 on disk, UTF-8 in memory. The name
// is looked up as the platform maps paths (relative to the current directory, case ignored).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbral {

// The file's lines, converted to UTF-8 (line ends CR LF, LF or CR; no empty last line for a
// final line end). nullopt when the file does not exist or cannot be read.
std::optional<std::vector<std::string>> LeLinhas(const std::string& arquivo);

// The lines as a file holds them: cp1252, CR LF after each.
std::string TextoDasLinhas(const std::vector<std::string>& linhas);

// Writes the lines as cp1252 with CR LF after each, into a temporary file beside it renamed over
// the file, so a failed write leaves the old file whole. False when it cannot be written.
bool GravaLinhas(const std::string& arquivo, const std::vector<std::string>& linhas);
// The same, with the reason in erro when it cannot be written.
bool GravaLinhas(const std::string& arquivo, const std::vector<std::string>& linhas,
                 std::string& erro);

}  // namespace nimbral
