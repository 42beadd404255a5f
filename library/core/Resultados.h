// How exports report an unavailable operation and hand text values back to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sarvo {

class Biblioteca;

// -3 report: ValorRetorno emptied, "Nao Implementado:" + nome, logged; status untouched. Gives 0.
int32_t NaoImplementado(Biblioteca& b, std::string_view nome);
// -2 report: "Comando Inexistente para este modelo:" + nome, logged; status 6, 4, 1. Gives 0.
int32_t ComandoInexistente(Biblioteca& b, std::string_view nome);

// The one copy routine for text outputs: at most maximo bytes of valor, then a zero byte.
// A NULL buffer is skipped. The caller's buffer is never read.
void CopiaSaida(char* buffer, std::string_view valor, std::size_t maximo);

// First-value writers: the buffer and RETORNO.TXT (Path folder, one line, CR LF), whatever the
// export's result. maximo is the output's documented width in sarvo.h.
void DevolveRetorno(Biblioteca& b, char* buffer, std::size_t maximo);
void DevolveRetornoZeros(Biblioteca& b, int n, char* buffer);
void DevolveRetornoEspacos(Biblioteca& b, int n, char* buffer);
// Second-value writers: the second buffer only.
void DevolveRetorno2(Biblioteca& b, char* buffer, std::size_t maximo);
void DevolveRetorno2Zeros(Biblioteca& b, int n, char* buffer);
void DevolveRetorno2Espacos(Biblioteca& b, int n, char* buffer);

}  // namespace sarvo
