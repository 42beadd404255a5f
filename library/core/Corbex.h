// The Corbex exchanger: one named command, one reply, over slot 1 or the exchange files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
void GravaGerencial(Biblioteca& b, int32_t valor);
void GravaUltimaLMF(Biblioteca& b, std::string_view mes);
bool AguardaCTS(Biblioteca& b);

// Largest number of lines a document is followed by (Sarvo_LinhasEntreCupons caps at it).
inline constexpr int32_t kMaximoLinhasEntreCupons = 30;
// AvancaPapel after a document: EspacamentoDocumentos lines (capped at the largest) of 30 units;
// nothing when it is 0 or less. The result is not looked at.
void AvancaPapelDocumento(Biblioteca& b);

// Where the reply to packet numero begins in what the serial line gave: the first "{" followed by
// that number and ";". npos when none is (a late reply to an earlier command, a packet number
// that is not a number).
std::size_t InicioDaResposta(std::string_view recebido, int numero);
// The reply in the content of STATUS.TXT, without its line end: only once it is whole (starts
// with "{", ends with "}" and a line end) and carries packet numero.
std::optional<std::string_view> RespostaDoStatus(std::string_view conteudo, int numero);
// Reads a reply into the state (DadosResposta, ACK/ST1/ST2, UltimoErro/MensagemErro, Retorno of
// a reading) and gives 1 for code "0", else 0.
int32_t TrataResposta(Biblioteca& b, std::string_view comando, std::string_view resposta);

struct RespostaSeparada {
  std::string codigo, dados;
  int tamanhoEsperado = 0;
};
RespostaSeparada SeparaResposta(std::string_view resposta);
std::string CampoSeparado(std::string_view texto, int n, char separador);

// Text for a Corbex parameter placed between double quotes: '"', '{', '}' and ';' become \x22,
// \x7B, \x7D and \x3B (the printer's escape), so a caller's text can never close the quotes or
// carry a frame of its own; backslashes pass unchanged. Control bytes pass unchanged too, unless
// controles asks for them (and DEL) as \xNN. Apply after any cut to width. Every caller text
// that goes between quotes goes through here.
std::string TextoEntreAspas(std::string_view texto, bool controles = false);

// The writes one frame goes out in: the whole frame up to 255 characters; else its first 255
// characters, then the rest.
std::vector<std::string_view> PartesDoQuadro(std::string_view quadro);

}  // namespace sarvo
