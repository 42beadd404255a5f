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

// How a number the caller writes as text may look. Implicitas: digits only (the decimals are
// implied, as 1000 for 10,00, or a whole count). Decimal2 and Decimal3: digits with at most one
// ',' or '.' and at most two or three digits after it (1,5 is 1,50).
enum class FormaNumero : uint8_t { Implicitas, Decimal2, Decimal3 };

// The one reading of a caller's number: blanks around are dropped and leading zeros kept; false
// for a sign, a letter, a blank inside, a second separator, a separator where the decimals are
// implied, or more decimals than the form carries. The empty text is of every form.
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
