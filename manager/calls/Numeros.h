// Reading integers the user or a file wrote (free of the call layer and the window).
#pragma once

#include <string>

namespace nimbral {

// True when the text is a signed 32-bit decimal integer (as the standard conversion reads it).
bool EhInteiro(const std::string& texto);

}  // namespace nimbral
