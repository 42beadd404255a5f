// How exports report an unavailable operation and hand text values back to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sarvo.h"

namespace sarvo {

class Biblioteca;

// How a failure is logged: not at all, its message as it stands, or its message between "---["
// and "]---".
enum class RegistroFalha : uint8_t { Nenhum, Mensagem, Destacada };
// The one failure report of the library: UltimoErro codigo (a SARVO_ERRO_ code or the printer's
// number), MensagemErro mensagem, logged as registro says. Gives resultado.
int32_t Falha(Biblioteca& b, int32_t codigo, std::string_view mensagem,
              RegistroFalha registro = RegistroFalha::Nenhum, int32_t resultado = SARVO_FALHA);

// The last error an export leaves, for the outermost export of a call: each starts with none
// (LimpaErro), a success leaves none, and a failure (0 or a negative result) that set no code of
// its own gets the negative result (-1 for 0); a failure never leaves without a message
// (kSemMotivo when it set none). Results above 1 (states, the outside libraries' codes) keep what
// the export set. Gives resultado.
int32_t ConcluiUltimoErro(Biblioteca& b, int32_t resultado);

// The one way to leave no last error: code 0, no message. Gives SARVO_OK.
int32_t LimpaErro(Biblioteca& b);

// The last error (code and message) as it stands, put back when the guard goes out of scope
// unless Esquece was called: a step whose own error must not replace the one a call reports.
class ErroGuardado {
 public:
  explicit ErroGuardado(Biblioteca& b);
  ~ErroGuardado();
  ErroGuardado(const ErroGuardado&) = delete;
  ErroGuardado& operator=(const ErroGuardado&) = delete;
  // The error left since stands.
  void Esquece() { ativo_ = false; }

 private:
  Biblioteca& b_;
  int32_t codigo_;
  std::string mensagem_;
  bool ativo_ = true;
};

// The printer's own error numbers the library acts on.
inline constexpr int32_t kErroReducaoInexistente = 1001;          // a Z not made yet
inline constexpr int32_t kErroAliquotaNaoProgramada = 8005;       // also an empty tax-rate slot
inline constexpr int32_t kErroMeioPagamentoNaoProgramado = 8014;  // an empty payment-means slot
inline constexpr int32_t kErroGerencialIndefinido = 8018;         // an empty managerial slot
inline constexpr int32_t kErroDepartamentoNaoProgramado = 8031;   // an empty department slot
// ErroCMDDataInvalida, "Data solicitada inexistente": no fiscal-memory entry for those dates.
inline constexpr int32_t kErroCMDDataInvalida = 8089;

// The message of a failure whose export set none.
inline constexpr std::string_view kSemMotivo = "Falha sem motivo informado";

// Falha with -8 "Impossivel Gravar " + the file's native path, not logged: a write that did not
// reach the file.
int32_t ImpossivelGravar(Biblioteca& b, std::string_view caminho);

// -3 report: ValorRetorno emptied, "Nao Implementado:" + nome, logged; status untouched. Gives 0.
int32_t NaoImplementado(Biblioteca& b, std::string_view nome);
// -2 report: "Comando Inexistente para este modelo:" + nome, logged; status 6, 4, 1; ValorRetorno
// kept. Gives 0.
int32_t ComandoInexistente(Biblioteca& b, std::string_view nome);

// The name text an export passes to its own -3/-2 report: " " + the export's name, or the text
// the system has always used for that export (e.g. " Sarvo_VersaoFirmWare" for
// Sarvo_VersaoFirmware).
std::string NomeNoRelatorio(std::string_view exporta);
// In families 1-2, the name text of an export the classic command set only reports (its name
// without the blank, or the text it has always used); nullopt for every other export.
std::optional<std::string> NomeSoRelatadoNoClassico(std::string_view exporta);

// The one copy routine for text outputs: at most maximo bytes of valor, then a zero byte.
// A NULL buffer is skipped. The caller's buffer is never read.
void CopiaSaida(char* buffer, std::string_view valor, std::size_t maximo);

// RETORNO.TXT of the Path folder.
std::string CaminhoArquivoRetorno(const Biblioteca& b);
// After a rewrite of RETORNO.TXT: a failed one removes the earlier file when it can and leaves
// RetornoDesatualizado set, so Sarvo_LeArquivoRetorno never hands an older value back as the
// last one; a rewrite that succeeds clears it.
void ArquivoRetornoGravado(Biblioteca& b, bool gravado);

// First-value writers: the buffer and RETORNO.TXT (Path folder, one line, CR LF), whatever the
// export's result. maximo is the output's documented width in sarvo.h. The padded writers store
// the padded value back into ValorRetorno.
void DevolveRetorno(Biblioteca& b, char* buffer, std::size_t maximo);
void DevolveRetornoZeros(Biblioteca& b, int n, char* buffer);
void DevolveRetornoEspacos(Biblioteca& b, int n, char* buffer);
// Second-value writers: the second buffer only (ValorRetorno2).
void DevolveRetorno2(Biblioteca& b, char* buffer, std::size_t maximo);
void DevolveRetorno2Zeros(Biblioteca& b, int n, char* buffer);
void DevolveRetorno2Espacos(Biblioteca& b, int n, char* buffer);

// One text output of a reader export and the writer that fills it: the value as read (cut to
// its documented maximum), or padded to exactly n with zeros on the left or blanks on the right.
struct Saida {
  enum class Forma : uint8_t { ComoLido, Zeros, Espacos };
  Forma forma;
  std::size_t largura;  // the maximum (ComoLido) or n
  char* buffer;
};
inline Saida ComoLido(std::size_t maximo, char* buffer) {
  return {Saida::Forma::ComoLido, maximo, buffer};
}
inline Saida Zeros(int n, char* buffer) {
  return {Saida::Forma::Zeros, static_cast<std::size_t>(n), buffer};
}
inline Saida Espacos(int n, char* buffer) {
  return {Saida::Forma::Espacos, static_cast<std::size_t>(n), buffer};
}

// ValorRetorno through the first-value writer the output names (RETORNO.TXT rewritten).
void DevolvePrimeiro(Biblioteca& b, const Saida& saida);
// ValorRetorno2 through the second-value writer the output names.
void DevolveSegundo(Biblioteca& b, const Saida& saida);

}  // namespace sarvo
