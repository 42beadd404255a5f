// The lines a host gets from a print image of the emulator: the library's own renderer, one
// string per printed line, without the line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Biblioteca.h"
#include "core/Impressao.h"

namespace testing_support {

inline std::vector<std::string> RenderedLines(std::string_view image) {
  sarvo::Biblioteca b;
  const std::string text = sarvo::RenderizaImpressao(b, image, false).texto;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Blanks removed and ASCII letters upper-cased, as a reader of the tape compares lines.
inline std::string Normalized(std::string_view line) {
  std::string normalized;
  for (char c : line) {
    if (c == ' ') continue;
    normalized += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return normalized;
}

// The digits of a text, in order.
inline std::string Digits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// The text without its leading and trailing blanks.
inline std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace testing_support
