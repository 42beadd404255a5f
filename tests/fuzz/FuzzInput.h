// Reading a fuzzer's input: a few leading bytes choose options, the rest is the text under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzing {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte as an option (0 when the input is used up); the text shrinks by one byte.
  uint8_t Option() {
    if (rest_.empty()) return 0;
    auto byte = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Gives the bytes to a frame reader in pieces of the given size, as a line delivers them, and
// each frame completed to frame(text).
template <class Reader, class Frame>
void FeedInPieces(Reader& reader, std::string_view bytes, std::size_t piece, Frame frame) {
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    for (const auto& text : reader.Add(bytes.substr(at, piece))) frame(text);
  }
}

}  // namespace fuzzing
