// Reading integers the user or a file wrote (free of the call layer and the window).
#pragma once

#include <string>

namespace nimbral {

// A signed 32-bit decimal integer as the standard conversion reads it (leading blanks, a sign,
// digits, nothing after them): true and its value in valor, else false and valor untouched.
bool LeDecimal(const std::string& texto, int& valor);

// True when the text is a signed 32-bit decimal integer (as LeDecimal reads it).
bool EhInteiro(const std::string& texto);

}  // namespace nimbral
