// Print-image capture: a Corbex report sent to the serial line (Destino="S") is pulled piece by
// piece with LeImpressao into IMPR.TXT (current directory) and rendered as plain text (IMPR2.TXT,
// 48 or 57 columns) or as rich text.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/RenderizaImpressao.h"
#include "sarvo.h"

namespace sarvo {

class Biblioteca;

inline constexpr std::size_t kMaxImagemImpressao = SARVO_LIMITE_IMAGEM_IMPRESSAO;
inline constexpr std::size_t kMaxTrocasImpressao = SARVO_LIMITE_TROCAS_IMPRESSAO;
inline constexpr std::chrono::seconds kMaxTempoImpressao{SARVO_LIMITE_SEGUNDOS_IMPRESSAO};

// Downloads the print image into IMPR.TXT, keeping port 1 open for the whole download (serial
// mode only; the exchange-file mode never touches the port). The image ends with two short
// replies in a row. 1 when the whole image was read; else IMPR.TXT is removed (no partial or
// older capture is left to render) and the result is the failing exchange's, -5 when the port
// cannot be opened, -8 when
// IMPR.TXT cannot be written, the image grows past limite bytes ("Imagem de impressao maior que
// <limite> bytes"; the library's limit is SARVO_LIMITE_IMAGEM_IMPRESSAO), takes more exchanges or
// time than kMaxTrocasImpressao / kMaxTempoImpressao (clock seam), or a reply carries no
// TextoImpressao.
int32_t BaixaImpressao(Biblioteca& b, std::size_t limite = kMaxImagemImpressao);

// Renders a whole print image (ESC sequences, "\" escapes, line feeds, 48/57-column lines).
// Unknown escape sequences are logged ("Erro ESC:") and skipped; a sequence cut short by the end
// of the image is treated the same way.
ImpressaoRenderizada RenderizaImpressao(const Biblioteca& b, std::string_view imagem, bool rico);

// What ConverteImpressao could not do: nothing, read IMPR.TXT, write IMPR2.TXT, write the target.
enum class FalhaConversao : uint8_t { Nenhuma, Origem, Texto, Destino };

// Renders IMPR.TXT into IMPR2.TXT and the target: the rich-text document when rico, else the
// plain text. The target is written whole or left as it was.
FalhaConversao ConverteImpressao(Biblioteca& b, bool rico, std::string_view destino);

// BaixaImpressao, then the plain text into the target. A failed download deletes the target and
// gives its result; a target that cannot be written gives -8 "Erro ao copiar arquivo".
int32_t BaixaImpressaoArquivo(Biblioteca& b, std::string_view destino);

// An X reading sent to the serial line and saved as text in Path + "IMPRESSAO.TXT".
int32_t LeituraXArquivo(Biblioteca& b);

// The detail tape printed to the serial line, downloaded and IMPR.TXT copied to the target.
// tipo "0": the whole tape; "1": dates primeiro..ultimo (ddmmyy or ddmmyyyy); "2": COO range;
// proprietario is sent when not empty. COO numbers and the owner must be digits (else 0, -7).
// The reading command failing deletes the target and gives its result; a download that got no
// answer is tried again, 3 rounds at most; a failed copy gives -8 "Erro ao copiar arquivo" and
// leaves the target as it was (written under a temporary name beside it, then renamed).
int32_t BaixaFitaDetalhe(Biblioteca& b, bool falhaSeExiste, std::string_view destino,
                         std::string_view tipo, std::string_view primeiro, std::string_view ultimo,
                         std::string_view proprietario);

}  // namespace sarvo
