/*
 * Reduces a text to a single file name without control characters, path separators, colons or
 * double dots; the result may be empty.
 */
#include "platform/FileName.h"

namespace platform {

std::string CleanFileName(std::string_view name) {
  std::string clean;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') continue;
    clean += c;
  }
  // Must follow the loop above: "./." holds ".." only once its slash is gone.
  for (std::size_t dots; (dots = clean.find("..")) != std::string::npos;) clean.erase(dots, 2);
  return clean;
}

}  // namespace platform
