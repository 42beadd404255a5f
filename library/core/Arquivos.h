// Whole-file reads and writes of the library. Paths are texts as the library builds them (see
// platform::NativePath).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ReplaceFile.h"

namespace sarvo {

bool ApagaArquivo(std::string_view caminho);
// The file's whole content; nullopt when it cannot be opened or read.
std::optional<std::string> LeArquivo(std::string_view caminho);
// Copies the file over the destination through a temporary renamed over it (the system copies,
// no pass through our buffers); false, the destination left as it was, when origem cannot be read
// or the copy made whole. Durable for the copies a user keeps.
[[nodiscard]] bool CopiaArquivo(std::string_view origem, std::string_view destino,
                                platform::Durable duravel = platform::Durable::No);
[[nodiscard]] bool AnexaArquivo(std::string_view caminho, std::string_view dados);
// Writes the file anew with exactly these bytes, through a temporary renamed over it, so a reader
// never sees it torn; false (the file left as it was) when it cannot be written whole, or when a
// link stands in its place (refused, neither followed nor replaced).
[[nodiscard]] bool GravaArquivo(std::string_view caminho, std::string_view dados);
// The same for a path on this system (after NativePath); durable for the files a user keeps.
[[nodiscard]] bool GravaArquivoNativo(const std::string& nativo, std::string_view dados,
                                      platform::Durable duravel);
[[nodiscard]] bool AnexaLinhaArquivo(std::string_view caminho, std::string_view dados);

}  // namespace sarvo
