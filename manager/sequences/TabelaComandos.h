// The command table of the command-sequence tool: one row per command it can run, by the
// lower-case name a sequence gives ("sarvo_vendeitem"). A row is data (its catalogue category and
// parameters, which parameters the call reads, the replies it hands the call, how the result is
// reported, whether unfilled parameters stop it) plus a one-line adapter that calls the
// call-layer wrapper with the prepared arguments. The catalogue files and the dispatcher
// (TrataComando) are both made from this one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "manager/calls/Texto1252.h"

namespace nimbral {

// A position the call reads from the command's parameters (k counts from 1).
struct Posicao {
  enum Como : uint8_t {
    Texto,            // kT: ValorTexto
    Inteiro,          // kN: ValorInteiro
    TextoComoInteiro  // the integer value of ValorTexto; a text that is none ends the run
  };
  Como como;
  int parametro;
};
// Shorthands of the table's rows (namespace tabela keeps the one-letter names to the table).
namespace tabela {
constexpr Posicao T(int k) {
  return {Posicao::Texto, k};
}
constexpr Posicao N(int k) {
  return {Posicao::Inteiro, k};
}
constexpr Posicao TI(int k) {
  return {Posicao::TextoComoInteiro, k};
}
}  // namespace tabela

// A reply: a variable the call fills, reported in table order.
struct Resposta {
  enum Tipo : uint8_t {
    Texto,        // tamanho blanks (-1: the call layer sizes it) handed to the call
    Inteiro,      // 0 before the call
    InteiroDe1,   // the first parameter's ValorInteiro before the call
    NaoEntregue,  // tamanho blanks that the call never sees, reported as they are
    Eco           // the text of the first position read, reported as a reply
  };
  Tipo tipo;
  int tamanho = -1;
};
namespace tabela {
constexpr Resposta Txt(int n = -1) {
  return {Resposta::Texto, n};
}
constexpr Resposta Int() {
  return {Resposta::Inteiro};
}
constexpr Resposta IntDe1() {
  return {Resposta::InteiroDe1};
}
constexpr Resposta Fora(int n) {
  return {Resposta::NaoEntregue, n};
}
constexpr Resposta Eco() {
  return {Resposta::Eco};
}
}  // namespace tabela

// How a success is reported after "<- Operação executada com Sucesso!".
enum class Relato : uint8_t {
  Nada,       // nothing more
  R,          // " Retorno: " and the replies joined by " - "
  Resultado,  // " Resultado: " and the reply
  Retornou,   // " Retornou:", the first parameter's Nome, ": " and the reply
  Impr,       // " Arquivo "impr.txt" criado!"
  Retorno,    // " Arquivo "RETORNO.txt" criado!"
  Gerado,     // " Arquivo "<second parameter's text>" gerado!"
  CNI,        // " CNI: " and the reply
  PAF         // "CNPJ=", "Data=", ... with the six replies
};

// A parameter of the command's catalogue line.
struct ParametroCatalogo {
  const char* nome;
  const char* tipo;  // "string" or "integer"
  bool saida;        // written "var nome"
};
namespace tabela {
constexpr ParametroCatalogo Tx(const char* nome) {
  return {nome, "string", false};
}
constexpr ParametroCatalogo In(const char* nome) {
  return {nome, "integer", false};
}
constexpr ParametroCatalogo VarTx(const char* nome) {
  return {nome, "string", true};
}
constexpr ParametroCatalogo VarIn(const char* nome) {
  return {nome, "integer", true};
}
}  // namespace tabela

// What the adapter hands the wrapper: the positions read, in table order, and the replies.
class Argumentos {
 public:
  struct Valor {
    Texto1252 texto;
    int32_t inteiro = 0;
  };
  std::vector<Valor> entradas;
  std::vector<Valor> respostas;

  const Texto1252& T(std::size_t i) const { return entradas.at(i).texto; }
  int32_t N(std::size_t i) const { return entradas.at(i).inteiro; }
  Texto1252& S(std::size_t i) { return respostas.at(i).texto; }
  int32_t& I(std::size_t i) { return respostas.at(i).inteiro; }
};

using Adaptador = int32_t (*)(Argumentos&);

struct LinhaComando {
  std::string_view nome;  // lower case: the key
  int categoria;          // 0-10, the catalogue file it is listed in
  std::string_view nomeCatalogo;
  std::vector<ParametroCatalogo> parametros;
  std::vector<Posicao> lidas;
  std::vector<Resposta> respostas;
  Relato relato;
  bool checado;     // unfilled parameters stop it before the call
  Adaptador chama;  // nullptr: the library function is not in this build yet

  bool Disponivel() const { return chama != nullptr; }
};

// Every row, in the order of the command tables.
const std::vector<LinhaComando>& TabelaComandos();

// The row of a lower-case name, or nullptr.
const LinhaComando* ProcuraComando(std::string_view nome);

// The categories of the catalogue, by index: the item text of the list and the file name (UTF-8).
struct Categoria {
  const char* texto;
  const char* arquivo;
};
inline constexpr int kNumCategorias = 11;
const Categoria& CategoriaComandos(int indice);

}  // namespace nimbral
