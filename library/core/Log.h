// The diagnostic log: LOG.DAT and HOMOL.DAT in the current directory, kept only when Homologar
// is on.
#pragma once

#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

inline constexpr std::string_view kBannerVersao = "---------------[1.0.0.7]------------";

// Appends the message to both files when Homologar is on; "Senha=" values are masked first.
void GravaLog(const Biblioteca& b, std::string_view mensagem);
// A message box of the test run ([Sistema] DEBUGGER): logged and written to stderr; nothing waits
// for a reader.
void AvisoDepuracao(const Biblioteca& b, std::string_view mensagem);
// GravaLog of the version banner.
void GravaVersaoLog(const Biblioteca& b);
// One HOMOL.DAT line scrambled: four upper-case hex digits per byte (byte xor key, then the odd
// random key).
std::string EmbaralhaLinha(std::string_view texto);
// The text with every Senha= value (quoted or up to the next blank) replaced by asterisks.
std::string MascaraSenhas(std::string_view texto);
// The bytes as two capital hex digits and a blank each, for logging a binary exchange.
std::string DumpHex(std::string_view bytes);

}  // namespace sarvo
