// The records of the command-sequence tool: one command of a sequence and its parameters, the
// split rule shared by catalogue lines and sequence-file lines, and the parse of a catalogue
// line. Texts are UTF-8 (the files are cp1252 on disk; ArquivoTexto converts).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nimbral {

class TParametro {
 public:
  std::string Nome;  // without "var" for an output
  std::string Tipo;  // the type word as the catalogue gives it
  int32_t ValorInteiro = 0;
  std::string ValorTexto;
  bool Preenchido = false;
  bool Entrada = true;

  // "string" and "pchar" (any case, surrounding blanks ignored) are texts; any other word is
  // an integer type.
  bool EhTexto() const;
  // The type lower-cased without surrounding blanks, as sequence files and the dialog show it.
  std::string TipoMinusculo() const;
  // A password (its name holds "senha", any case): masked on screen, never written to a file.
  bool EhSenha() const;
};

class TComando {
 public:
  std::string Nome;
  std::vector<std::unique_ptr<TParametro>> Parametros;
  int32_t NumParametros = 0;
};

// A catalogue or sequence-file line that cannot be read: the message says why.
class ErroLinha : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The separators of catalogue and sequence-file lines.
inline constexpr std::string_view kSeparadores = "():;";

// The split rule: blanks, CR and LF are skipped before each token; a token runs to the next
// separator, CR, LF or the end; a quote (' or ") starts a run to the next quote of the same kind
// in which separators do not end the token, the quotes staying part of it; empty tokens are
// dropped; blanks at the end of a token stay.
std::vector<std::string> Separa(std::string_view linha, std::string_view separadores);

// ASCII letters lower-cased (names and type words are ASCII).
std::string Minusculas(std::string texto);
// The key of a command name in the command table: lower-cased, without surrounding blanks.
std::string ChaveComando(const std::string& nome);

// The first token of a catalogue line (its command name); empty when the line has none.
std::string TiraNomeFuncao(std::string_view linha);

// The decimal integer of a count or value token, blanks around it ignored; ErroLinha when the
// text is not a 32-bit integer.
int32_t InteiroDoToken(const std::string& token);

// Fills the command's NumParametros and Parametros from its catalogue line: N from the last
// token; N pairs of name and type after the name, a name "var X" (any case) making an output X.
// ErroLinha when the count is not an integer or the line holds fewer tokens than it asks for.
void GeraListaParametros(TComando& comando, std::string_view linha);

}  // namespace nimbral
