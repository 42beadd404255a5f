// Text in cp1252 bytes: what the library takes and gives at its boundary and what the INI files
// hold. Everything else in the manager (the screen, its sources, file-system names) is UTF-8 in a
// std::string; the two meet only through this type, which converts with iconv, so a cp1252 text
// is never shown, and a UTF-8 text never reaches the library, unconverted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nimbral {

class Texto1252 {
 public:
  Texto1252() = default;
  // A literal of the manager's sources, which are UTF-8: ECF_AbreCupom(""), "Dinheiro",
  // "Operação". Only literals convert implicitly; a UTF-8 std::string goes through DeUtf8.
  template <std::size_t N>
  Texto1252(const char (&literal)[N]) : bytes_(Converte(std::string_view(literal))) {}

  // Screen or file-system text; characters cp1252 lacks become '?'.
  static Texto1252 DeUtf8(std::string_view utf8);
  // Bytes that already are cp1252 (read from the library or an INI file).
  static Texto1252 DeBytes(std::string cp1252);
  // n blanks: an output variable sized before the call.
  static Texto1252 Brancos(std::size_t n) { return DeBytes(std::string(n, ' ')); }

  std::string Utf8() const;
  const std::string& Bytes() const { return bytes_; }
  bool Vazio() const { return bytes_.empty(); }

  friend bool operator==(const Texto1252&, const Texto1252&) = default;

 private:
  static std::string Converte(std::string_view utf8);
  std::string bytes_;
};

}  // namespace nimbral
