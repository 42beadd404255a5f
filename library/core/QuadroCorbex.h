// The Corbex frame and its reply: "{" packet ";" command ";" parameters ";" length "}" out, the
// reply's code, data and readings in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sarvo {

class Biblioteca;

std::string MontaQuadro(int numero, std::string_view comando, std::string_view parametros);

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
