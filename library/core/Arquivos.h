// Whole-file reads and writes of the library. Paths are texts as the library builds them (see
// platform::NativePath).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sarvo {

bool ApagaArquivo(std::string_view caminho);
// The file's whole content; nullopt when it cannot be opened or read.
std::optional<std::string> LeArquivo(std::string_view caminho);
// Copies the file over the destination; false when the copy could not be made whole.
[[nodiscard]] bool CopiaArquivo(std::string_view origem, std::string_view destino);
[[nodiscard]] bool AnexaArquivo(std::string_view caminho, std::string_view dados);
// Writes the file anew with exactly these bytes; false when it cannot be written whole.
[[nodiscard]] bool GravaArquivo(std::string_view caminho, std::string_view dados);
[[nodiscard]] bool AnexaLinhaArquivo(std::string_view caminho, std::string_view dados);

}  // namespace sarvo
