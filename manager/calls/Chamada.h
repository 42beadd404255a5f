// One logging wrapper of the call layer, made from the library function's type (as sarvo.h
// declares it) and a row of the wrapper table (Chamadas.def): it calls the function once, appends
// the call record to the call log and returns the library's result unchanged.
//
// The wrapper's parameters follow the library function's: a text input (const char*) becomes a
// const Texto1252&, an integer input stays an int32_t, a text output (char*) becomes the caller's
// Texto1252&, an integer output (int32_t*) the caller's int32_t&.
//
// Text outputs: a row's size n sets the caller's variable to n blanks before the call; without a
// size the caller's variable is used as it is. Either way the library writes into a buffer big
// enough for any documented output width plus the terminator, and the variable keeps its length
// with the library's bytes in it (the bytes behind the terminating zero included); a text longer
// than the variable makes it longer rather than being lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "manager/calls/LigacaoSarvo.h"
#include "manager/calls/LogDLL.h"
#include "manager/calls/Texto1252.h"

namespace nimbral {

// How one output of a wrapper is named, sized and logged.
struct Saida {
  const char* nome = "";             // in the call text and the data text
  int tamanho = -1;                  // blanks the wrapper puts in the variable; -1: caller's
  const char* nomeNoDado = nullptr;  // another name in the data text
  bool aparadaAntesDoLog = false;    // trailing blanks removed, then logged
  bool aparadaDepoisDoLog = false;   // logged as it came, then trailing blanks removed
  bool colada = false;               // "," instead of ", " before it in the call text
  bool naChamada = false;            // its value, quoted, in the call text; no data pair

  constexpr Saida AparadaAntesDoLog() const {
    Saida s = *this;
    s.aparadaAntesDoLog = true;
    return s;
  }
  constexpr Saida AparadaDepoisDoLog() const {
    Saida s = *this;
    s.aparadaDepoisDoLog = true;
    return s;
  }
  constexpr Saida Colada() const {
    Saida s = *this;
    s.colada = true;
    return s;
  }
  constexpr Saida NaChamada() const {
    Saida s = *this;
    s.naChamada = true;
    return s;
  }
  constexpr Saida NoDado(const char* outroNome) const {
    Saida s = *this;
    s.nomeNoDado = outroNome;
    return s;
  }
};

constexpr Saida S(const char* nome, int tamanho = -1) {
  Saida s;
  s.nome = nome;
  s.tamanho = tamanho;
  return s;
}

// One element of a row: an output, or the option of blanks inside the parentheses of the call
// text ("Sarvo_LeCodigoNacionalIdentificacaoECF( CNI );").
struct Detalhe {
  constexpr Detalhe(Saida s) : saida(s) {}
  constexpr explicit Detalhe(bool espacos) : espacosNosParenteses(espacos) {}
  Saida saida;
  bool espacosNosParenteses = false;
};
inline constexpr Detalhe EntreEspacos{true};

// Size of every output buffer handed to the library: more than the widest output sarvo.h
// documents (its SARVO_MAX_... constants; a test keeps them below this), plus the terminator.
inline constexpr std::size_t kBufferMinimo = 8192 + 1;

// Trailing blanks and control bytes removed (the zero a buffer holds behind the text too).
std::string AparaDireita(std::string texto);

// The buffer handed to the library for a text output: the variable (first set to tamanho
// blanks when tamanho >= 0) copied into zeros, kBufferMinimo bytes at least.
std::vector<char> PreparaSaida(std::string& variavel, int tamanho);
// Puts what the library wrote back into the variable (see the note at the top).
void RecolheSaida(const std::vector<char>& buffer, std::string& variavel);

// Builds the call text and the data text of a record, argument by argument.
class MontaRegistro {
 public:
  MontaRegistro(const char* funcao, bool espacos);
  void Entrada(const std::string& texto);
  void Entrada(int32_t valor);
  void SaidaTexto(const Saida& saida, const std::string& valor);
  void SaidaInteira(const Saida& saida, int32_t valor);
  std::string Chamada() const;
  const std::string& Dados() const { return dados_; }

 private:
  void Argumento(const std::string& texto, const char* separador);
  std::string chamada_;
  std::string dados_;
  bool espacos_;
  bool primeiro_ = true;
};

// The parts of a wrapper that do not depend on the library function's type.
class ChamadaBase {
 public:
  ChamadaBase(const char* funcao, std::initializer_list<Detalhe> detalhes);
  virtual ~ChamadaBase() = default;
  ChamadaBase(const ChamadaBase&) = delete;
  ChamadaBase& operator=(const ChamadaBase&) = delete;

  // The library function, as its name is bound and logged ("Sarvo_NumeroCupom").
  const char* Funcao() const { return funcao_; }
  // Outputs the library function has, and outputs the row names; a row is right when they agree.
  virtual std::size_t SaidasDaFuncao() const = 0;
  std::size_t SaidasDaLinha() const { return saidas_.size(); }
  // True when the library function takes no arguments; ChamaSemArgumentos then runs the wrapper.
  virtual bool SemArgumentos() const = 0;
  virtual int32_t ChamaSemArgumentos() const = 0;

 protected:
  const Saida& SaidaNumero(std::size_t ordem) const;
  MontaRegistro NovoRegistro() const { return MontaRegistro(funcao_, espacos_); }

 private:
  const char* funcao_;
  bool espacos_ = false;
  std::vector<Saida> saidas_;
};

namespace detalhe {

template <class A>
struct Parametro;
template <>
struct Parametro<const char*> {
  using Tipo = const Texto1252&;
  static constexpr bool saida = false;
};
template <>
struct Parametro<int32_t> {
  using Tipo = int32_t;
  static constexpr bool saida = false;
};
template <>
struct Parametro<char*> {
  using Tipo = Texto1252&;
  static constexpr bool saida = true;
};
template <>
struct Parametro<int32_t*> {
  using Tipo = int32_t&;
  static constexpr bool saida = true;
};

// For each parameter, its place among the outputs (-1 for an input).
template <class... A>
constexpr std::array<int, sizeof...(A)> OrdensDeSaida() {
  constexpr bool saidas[] = {Parametro<A>::saida..., false};
  std::array<int, sizeof...(A)> ordens{};
  int proxima = 0;
  for (std::size_t i = 0; i < sizeof...(A); ++i) ordens[i] = saidas[i] ? proxima++ : -1;
  return ordens;
}

// What is handed to the library for one parameter.
template <class A>
struct Passagem;
template <>
struct Passagem<const char*> {
  explicit Passagem(const Texto1252& v) : valor(v.Bytes()) {}
  const char* Ponteiro() { return valor.c_str(); }
  const std::string& valor;
};
template <>
struct Passagem<int32_t> {
  explicit Passagem(int32_t v) : valor(v) {}
  int32_t Ponteiro() { return valor; }
  int32_t valor;
};
template <>
struct Passagem<char*> {
  explicit Passagem(Texto1252& v) : variavel(v), valor(v.Bytes()) {}
  char* Ponteiro() { return buffer.data(); }
  Texto1252& variavel;  // the caller's, given valor when the record is written
  std::string valor;
  std::vector<char> buffer;
};
template <>
struct Passagem<int32_t*> {
  explicit Passagem(int32_t& v) : valor(v) {}
  int32_t* Ponteiro() { return &valor; }
  int32_t& valor;
};

}  // namespace detalhe

template <class F>
class Chamada;

template <class... A>
class Chamada<int32_t (*)(A...)> final : public ChamadaBase {
 public:
  using ChamadaBase::ChamadaBase;
  using Ponteiro = int32_t (*)(A...);

  int32_t operator()(typename detalhe::Parametro<A>::Tipo... argumentos) const {
    return Executa(std::index_sequence_for<A...>{}, argumentos...);
  }

  std::size_t SaidasDaFuncao() const override {
    return (std::size_t{0} + ... + (detalhe::Parametro<A>::saida ? 1 : 0));
  }
  bool SemArgumentos() const override { return sizeof...(A) == 0; }
  int32_t ChamaSemArgumentos() const override {
    if constexpr (sizeof...(A) == 0) {
      return (*this)();
    } else {
      return 0;
    }
  }

 private:
  static constexpr std::array<int, sizeof...(A)> kOrdens = detalhe::OrdensDeSaida<A...>();

  template <std::size_t... I, class... V>
  int32_t Executa(std::index_sequence<I...>, V&&... valores) const {
    [[maybe_unused]] std::tuple<detalhe::Passagem<A>...> passagens(valores...);
    (Antes<I>(std::get<I>(passagens)), ...);
    auto funcao = Resolve<Ponteiro>(Funcao());
    int32_t resultado = funcao(std::get<I>(passagens).Ponteiro()...);
    (Depois<I>(std::get<I>(passagens)), ...);
    MontaRegistro registro = NovoRegistro();
    (Registra<I>(registro, std::get<I>(passagens)), ...);
    LogDLL(registro.Chamada(), registro.Dados(), resultado);
    (Devolve<I>(std::get<I>(passagens)), ...);
    return resultado;
  }

  template <std::size_t I, class P>
  void Antes(P& passagem) const {
    if constexpr (std::is_same_v<P, detalhe::Passagem<char*>>) {
      passagem.buffer = PreparaSaida(passagem.valor, SaidaNumero(kOrdens[I]).tamanho);
    }
  }

  template <std::size_t I, class P>
  void Depois(P& passagem) const {
    if constexpr (std::is_same_v<P, detalhe::Passagem<char*>>) {
      RecolheSaida(passagem.buffer, passagem.valor);
      if (SaidaNumero(kOrdens[I]).aparadaAntesDoLog) passagem.valor = AparaDireita(passagem.valor);
    }
  }

  template <std::size_t I, class P>
  void Registra(MontaRegistro& registro, P& passagem) const {
    if constexpr (std::is_same_v<P, detalhe::Passagem<char*>>) {
      registro.SaidaTexto(SaidaNumero(kOrdens[I]), passagem.valor);
    } else if constexpr (std::is_same_v<P, detalhe::Passagem<int32_t*>>) {
      registro.SaidaInteira(SaidaNumero(kOrdens[I]), passagem.valor);
    } else {
      registro.Entrada(passagem.valor);
    }
  }

  template <std::size_t I, class P>
  void Devolve(P& passagem) const {
    if constexpr (std::is_same_v<P, detalhe::Passagem<char*>>) {
      if (SaidaNumero(kOrdens[I]).aparadaDepoisDoLog) passagem.valor = AparaDireita(passagem.valor);
      passagem.variavel = Texto1252::DeBytes(std::move(passagem.valor));
    }
  }
};

// The wrapper of a library function declared in sarvo.h.
#define NIMBRAL_CHAMADA(funcao) ::nimbral::Chamada<decltype(&::funcao)>

}  // namespace nimbral
