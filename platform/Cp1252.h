// Text in the Windows Latin-1 code page (cp1252), the encoding at the library's boundary.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Upper case by a fixed cp1252 table (a-z, the accented letters 0xE0-0xFE except 0xF7, and
// 0x9A, 0x9C, 0x9E, 0xFF), never the C locale.
char UpperCp1252(char c);
std::string UpperCp1252(std::string_view text);

// Conversions with glibc iconv ("CP1252"). Bytes that have no mapping become '?'.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

}  // namespace platform
