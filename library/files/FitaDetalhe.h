// The detail tape (MFD) kept as a file in two steps: the tape's reading sent to the serial line
// and captured (IMPR.TXT, copied to the caller's file), then the capture rendered as text.
#pragma once

#include <cstdint>
#include <string_view>

namespace sarvo {

class Biblioteca;

// BaixaFitaDetalhe into arquivo (an existing file is replaced). tipo "0": the whole tape,
// primeiro and ultimo ignored; "1": dates (ddmmyy or ddmmyyyy); "2": COO numbers. The owner is
// sent when not empty. 1 on success; a failed reading command deletes arquivo.
int32_t DownloadMFDCorbex(Biblioteca& b, std::string_view arquivo, std::string_view tipo,
                          std::string_view primeiro, std::string_view ultimo,
                          std::string_view proprietario);

// Renders the print image captured LAST (IMPR.TXT of the current directory) into destino: rich
// text when formato is "1", plain text otherwise. origem is not read, it only has to exist, so
// call this right after the download that filled origem. tipo, primeiro, ultimo and
// proprietario are not used. 1 on success; -8 with "Erro no Arquivo Origem" when origem or the
// capture is missing, -8 with "Erro no Arquivo Destino" when destino cannot be written.
int32_t FormatoDadosMFDCorbex(Biblioteca& b, std::string_view origem, std::string_view destino,
                              std::string_view formato, std::string_view tipo,
                              std::string_view primeiro, std::string_view ultimo,
                              std::string_view proprietario);

}  // namespace sarvo
