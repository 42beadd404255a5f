#include "emulator/CorbexFrame.h"

#include <algorithm>

namespace emulator {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Position of the ';' before the length digits when a frame starting at text[0] can end at the
// '}' at end; npos otherwise. The length may be missing: the manager's port probe ends its frame
// with ";}".
std::size_t LengthSeparator(std::string_view text, std::size_t end) {
  std::size_t digits = end;
  while (digits > 0 && IsDigit(text[digits - 1])) --digits;
  if (digits < 2 || text[digits - 1] != ';') return std::string_view::npos;
  return digits - 1;
}

// Whether text (from its '{') is a whole frame ending at its last byte. exactOnly accepts only a
// length that matches.
bool EndsFrame(std::string_view text, bool exactOnly) {
  std::size_t separator = LengthSeparator(text, text.size() - 1);
  if (separator == std::string_view::npos) return false;
  std::string_view length = text.substr(separator + 1, text.size() - separator - 2);
  if (length == std::to_string(separator)) return true;
  return !exactOnly &&
         std::count(text.begin(), text.begin() + static_cast<long>(separator), '"') % 2 == 0;
}

}  // namespace

std::vector<std::string> CorbexFrameReader::Add(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<std::string> frames;
  for (;;) {
    std::size_t start = pending_.find('{');
    if (start == std::string::npos) {
      pending_.clear();
      break;
    }
    pending_.erase(0, start);
    std::optional<std::size_t> frameStart, frameEnd;
    for (std::size_t at = pending_.find('}'); at != std::string::npos && !frameEnd;
         at = pending_.find('}', at + 1)) {
      std::string_view upToHere(pending_.data(), at + 1);
      if (EndsFrame(upToHere, false)) {
        frameStart = 0;
        frameEnd = at;
        break;
      }
      // A frame that never ended (a stray '{' or quote) must not hide the next whole one.
      for (std::size_t later = upToHere.find('{', 1); later < at;
           later = upToHere.find('{', later + 1)) {
        if (EndsFrame(upToHere.substr(later), true)) {
          frameStart = later;
          frameEnd = at;
          break;
        }
      }
    }
    if (!frameEnd) break;
    frames.push_back(pending_.substr(*frameStart, *frameEnd - *frameStart + 1));
    pending_.erase(0, *frameEnd + 1);
  }
  return frames;
}

std::optional<CorbexFrame> ParseCorbexFrame(std::string_view frame) {
  if (frame.size() < 2 || frame.front() != '{' || frame.back() != '}') return std::nullopt;
  std::size_t separator = LengthSeparator(frame, frame.size() - 1);
  if (separator == std::string_view::npos) return std::nullopt;
  std::string_view inner = frame.substr(1, separator - 1);  // without the last ';'
  std::size_t first = inner.find(';');
  if (first == std::string_view::npos) return std::nullopt;
  CorbexFrame parsed;
  parsed.packet = inner.substr(0, first);
  std::size_t second = inner.find(';', first + 1);
  if (second == std::string_view::npos) {
    parsed.command = inner.substr(first + 1);
  } else {
    parsed.command = inner.substr(first + 1, second - first - 1);
    parsed.parameters = inner.substr(second + 1);
  }
  parsed.length = frame.substr(separator + 1, frame.size() - separator - 2);
  return parsed;
}

std::string BuildCorbexReply(std::string_view packet, std::string_view code,
                             std::string_view data) {
  std::string inner;
  inner.reserve(packet.size() + code.size() + data.size() + 3);
  inner.append(packet).append(";").append(code).append(";").append(data).append(";");
  return "{" + inner + std::to_string(inner.size()) + "}";
}

std::size_t CorbexReplyDataStart(std::string_view reply) {
  std::size_t first = reply.find(';');
  if (first == std::string_view::npos) return reply.size();
  std::size_t second = reply.find(';', first + 1);
  return second == std::string_view::npos ? reply.size() : second + 1;
}

}  // namespace emulator
