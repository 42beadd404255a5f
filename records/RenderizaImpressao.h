// A print image of the printer (the bytes a report sent to the serial line gives: ESC sequences,
// "\" escapes, line feeds, 48- or 57-column lines) rendered as text, and as rich text when asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sarvo {

// Printer code page to Latin-1 for the nine accented letters the printer uses.
uint8_t CorrigeAcentos(uint8_t byte);

struct ImpressaoRenderizada {
  std::string texto;  // one printed line per text line, each ended by CR LF
  std::string rtf;    // empty unless asked for
  // The image ended on a whole line, in the plain width, with no sequence cut short: followed by
  // another image it renders as this text followed by the other's.
  bool emRepouso = false;
};
// Renders a whole print image. Unknown escape sequences are logged ("Erro ESC:") and skipped; a
// sequence cut short by the end of the image is treated the same way.
ImpressaoRenderizada RenderizaImagem(std::string_view imagem, bool rico,
                                     const std::function<void(const std::string&)>& log);

}  // namespace sarvo
