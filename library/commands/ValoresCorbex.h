// Value forms and checks of the parameters the coupon and non-fiscal exports build for Corbex
// commands. The amount forms themselves are FormataValor (2 decimals), FormataValorTresDecimais (3)
// and CompletaDecimais (pad-n) in records/Texto.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "records/Texto.h"

namespace sarvo {

class Biblioteca;

// True when every digit of the value is a zero (the empty text counts as zero). Separators and
// signs are not looked at.
bool ValorZero(std::string_view valor);

// The amount-2 form of a surcharge ("A": one blank before it) or discount (any other flag: "-"
// before it), as it follows the "=" of ValorAcrescimo or ValorPercentual.
std::string ValorComSinal(std::string_view flag, std::string_view valor);

// A value that travels without quotes (item number, tax code, amount written by the caller) may
// shape the frame only as a value: digits, letters, ',' and '.', and never empty.
bool ValorSemAspasValido(std::string_view valor);

// How a number the caller writes as text may look. Inteiro: digits only (a whole count, or a
// field that carries its digits as they stand).
// Implicitas2 and Implicitas3: digits whose last two or three are the decimals (1000 is 10,00),
// with at most one ',' or '.' and then exactly where those decimals start (10,00 is 10,00 too;
// 1,5 would be read as 0,15 and is no such number). Decimal2 and Decimal3: digits with at most
// one ',' or '.' and at most two or three digits after it (1,5 is 1,50; 2 is 2,00).
enum class FormaNumero : uint8_t { Inteiro, Implicitas2, Implicitas3, Decimal2, Decimal3 };

// The one reading of a caller's number: blanks around are dropped and leading zeros kept; false
// for a sign, a letter, a blank inside, a second separator, a separator where the form has none,
// or decimals the form does not carry. The empty text is of every form.
bool NumeroValido(std::string_view texto, FormaNumero forma);

struct NumeroChamador {
  std::string_view campo;  // the parameter's name in the refusal
  std::string_view texto;
  FormaNumero forma;
};
// True when every number is of its form; else ParametroInvalido naming the first that is not.
bool NumerosValidos(Biblioteca& b, std::initializer_list<NumeroChamador> numeros);

// The refusal of such a value: UltimoErro -7, MensagemErro "Parametro invalido: " + campo, logged.
// Nothing is sent. Gives 0.
int32_t ParametroInvalido(Biblioteca& b, std::string_view campo);

}  // namespace sarvo
