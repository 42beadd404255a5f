// The Corbex exchanger: one named command, one reply, over slot 1 or the exchange files, after
// the pending housekeeping (PendenciasCorbex.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace sarvo {

class Biblioteca;

// 1 success (reply code "0"); 0 failure with UltimoErro/MensagemErro; -5 port not opened; -8 Path
// folder missing in file mode; or the result of a failed pending housekeeping command.
int32_t EnviaComandoCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros);

// A raw reading as Sarvo_ExecutaLeitura makes it: the command sent, the data field of the last
// complete reply (also when this exchange failed) into ValorRetorno and RETORNO.TXT. The
// exchange's result.
int32_t ExecutaLeituraCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros);

// The next packet number, kept in [Flags] NumPkt. When the file cannot be written the failure is
// logged and the count goes on in memory.
int32_t ProximoPacote(Biblioteca& b);

// Largest number of lines a document is followed by (Sarvo_LinhasEntreCupons caps at it).
inline constexpr int32_t kMaximoLinhasEntreCupons = 30;
// AvancaPapel after a document: EspacamentoDocumentos lines (capped at the largest) of 30 units;
// nothing when it is 0 or less. The result is not looked at.
void AvancaPapelDocumento(Biblioteca& b);

}  // namespace sarvo
