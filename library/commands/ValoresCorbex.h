// Value forms and checks of the parameters the coupon and non-fiscal exports build for Corbex
// commands. The amount forms themselves are FormataValor (2 decimals), FormataValorTresDecimais (3)
// and CompletaDecimais (pad-n) in records/Texto.h.
#pragma once

#include <cstdint>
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

// The refusal of such a value: UltimoErro -7, MensagemErro "Parametro invalido: " + campo, logged.
// Nothing is sent. Gives 0.
int32_t ParametroInvalido(Biblioteca& b, std::string_view campo);

}  // namespace sarvo
