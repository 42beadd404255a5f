// The Corbex exchanger: one named command, one reply, over slot 1 or the exchange files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sarvo {

class Biblioteca;

// 1 success (reply code "0"); 0 failure with UltimoErro/MensagemErro; -5 port not opened; -8 Path
// folder missing in file mode; or the result of a failed pending housekeeping command.
int32_t EnviaComandoCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros);

int32_t ProximoPacote();
void GravaGerencial(Biblioteca& b, int32_t valor);
void GravaUltimaLMF(Biblioteca& b, std::string_view mes);
bool AguardaCTS(Biblioteca& b);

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
