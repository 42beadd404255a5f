// Reading the comma-separated records the library writes.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The fields of text between commas, empty ones included; one empty field for an empty text.
inline std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace testing_support
