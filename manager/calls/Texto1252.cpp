/*
 * Converts between UTF-8 and cp1252 through the platform helpers; DeUtf8 converts first and then
 * wraps the result with DeBytes, which stores bytes as given.
 */
#include "manager/calls/Texto1252.h"

#include <utility>

#include "platform/Cp1252.h"

namespace nimbral {

std::string Texto1252::Converte(std::string_view utf8) {
  return platform::Utf8ToCp1252(utf8);
}

Texto1252 Texto1252::DeUtf8(std::string_view utf8) {
  return DeBytes(Converte(utf8));
}

Texto1252 Texto1252::DeBytes(std::string cp1252) {
  Texto1252 texto;
  texto.bytes_ = std::move(cp1252);
  return texto;
}

std::string Texto1252::Utf8() const {
  return platform::Cp1252ToUtf8(bytes_);
}

}  // namespace nimbral
