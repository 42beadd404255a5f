// Reading the printer's answers into the loaders' records. Answers are cp1252 bytes as the call
// layer hands them back; values come out in UTF-8. Each key is searched anywhere in the answer,
// independently of the others.
#pragma once

#include <optional>
#include <string>

#include "manager/calls/Texto1252.h"

namespace nimbral {

// The characters after chave up to the next blank, as an integer: -1 when the key is missing,
// nullopt when what follows is no integer (a conversion error that ends the capture).
std::optional<int> NumeroDaResposta(const std::string& resposta, const std::string& chave);
// What lies between the double quote right after chave and the next one; empty when the key, or
// the quote after it, is missing.
std::string TextoDaResposta(const std::string& resposta, const std::string& chave);
// The character after chave is "Y"; nullopt when the key is missing.
std::optional<bool> MarcaDaResposta(const std::string& resposta, const std::string& chave);
// Everything after chave to the end of the answer; empty when the key is missing.
std::string RestoDaResposta(const std::string& resposta, const std::string& chave);

// An amount in cents written with its digits only ("00000000000000000150") shown as "1,50": a
// comma before the last two digits whatever the locale, leading zeros dropped down to one.
// nullopt when the field holds anything but digits.
std::optional<std::string> ValorEmReais(const std::string& digitos);

// The text without the blanks at both ends.
std::string SemBrancosNasPontas(const std::string& texto);

// A text output of the call layer as shown: up to the library's terminating zero, blanks trimmed
// on both sides, in UTF-8.
std::string TextoLido(const Texto1252& saida);

}  // namespace nimbral
