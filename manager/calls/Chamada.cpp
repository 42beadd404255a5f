/*
 * Supplies the type-independent half of the call wrappers: output buffers and record text. A
 * wrapper has PreparaSaida build the buffer, calls the library, lets RecolheSaida bring the bytes
 * back, then feeds MontaRegistro its arguments in order. ChamadaBase keeps the table row that
 * names and sizes the outputs.
 */
#include "manager/calls/Chamada.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nimbral {

// The unsigned cast keeps accented cp1252 bytes, which a signed char would make negative and so
// trim.
std::string AparaDireita(std::string texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ') texto.pop_back();
  return texto;
}

MontaRegistro::MontaRegistro(const char* funcao, bool espacos)
    : chamada_(std::string(funcao) + "("), espacos_(espacos) {}

void MontaRegistro::Argumento(const std::string& texto, const char* separador) {
  if (!primeiro_) chamada_ += separador;
  primeiro_ = false;
  chamada_ += texto;
}

void MontaRegistro::Entrada(const std::string& texto) {
  Argumento("\"" + texto + "\"", ",");
}

void MontaRegistro::Entrada(int32_t valor) {
  Argumento(std::to_string(valor), ",");
}

void MontaRegistro::SaidaTexto(const Saida& saida, const std::string& valor) {
  if (saida.naChamada) {
    Entrada(valor);
    return;
  }
  Argumento(saida.nome, saida.colada ? "," : ", ");
  if (!dados_.empty()) dados_ += '\n';
  dados_ += std::string(saida.nomeNoDado ? saida.nomeNoDado : saida.nome) + "=" + valor;
}

void MontaRegistro::SaidaInteira(const Saida& saida, int32_t valor) {
  SaidaTexto(saida, std::to_string(valor));
}

std::string MontaRegistro::Chamada() const {
  if (!espacos_) return chamada_ + ");";
  std::string texto = chamada_;
  // The first parenthesis is the one after the function name; later ones may belong to argument
  // values.
  texto.insert(texto.find('(') + 1, " ");
  return texto + " );";
}

ChamadaBase::ChamadaBase(const char* funcao, std::initializer_list<Detalhe> detalhes)
    : funcao_(funcao) {
  for (const Detalhe& detalhe : detalhes) {
    if (detalhe.espacosNosParenteses) {
      espacos_ = true;
    } else {
      // Row order is the output's number in SaidaNumero; the blanks option takes no number.
      saidas_.push_back(detalhe.saida);
    }
  }
}

const Saida& ChamadaBase::SaidaNumero(std::size_t ordem) const {
  if (ordem >= saidas_.size()) {
    std::fprintf(stderr,
                 "nimbral: the wrapper row of %s names %zu outputs, the function has more\n",
                 funcao_, saidas_.size());
    // Stops the program, since without a row entry the output has neither name nor size.
    std::abort();
  }
  return saidas_[ordem];
}

std::vector<char> PreparaSaida(std::string& variavel, int tamanho) {
  if (tamanho >= 0) variavel.assign(static_cast<std::size_t>(tamanho), ' ');
  // The extra byte keeps a terminating zero behind even a variable longer than kBufferMinimo.
  std::vector<char> buffer(std::max(variavel.size() + 1, kBufferMinimo), '\0');
  std::copy(variavel.begin(), variavel.end(), buffer.begin());
  return buffer;
}

void RecolheSaida(const std::vector<char>& buffer, std::string& variavel) {
  std::size_t escrito = strnlen(buffer.data(), buffer.size());
  // Needs the buffer PreparaSaida made for this variable, its length unchanged since, or the read
  // could pass the end. With 4 blanks, "AB" and its zero leave 4 bytes; "ABCDEF" makes it 6.
  variavel.assign(buffer.data(), std::max(variavel.size(), escrito));
}

}  // namespace nimbral
