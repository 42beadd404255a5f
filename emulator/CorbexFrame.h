// The Corbex frame: "{" + packet + ";" + command + ";" + parameters + ";" + length + "}", where
// length is the decimal length of the text between "{" and the length. A reply has the same shape
// with the code ("0" success) in the command's place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

struct CorbexFrame {
  std::string packet;
  std::string command;
  std::string parameters;  // everything between the second ';' and the last one
  std::string length;      // as received; not checked
};

// Gathers received bytes into complete frames. A frame starts at '{' (bytes before it are
// dropped) and ends at a '}' that follows ';' and digits, provided the digits give the length of
// the text before them or no quoted text is open there; so a "}" inside a quoted text does not
// end the frame. A frame without its length (";}" at the end) ends there too, outside quotes.
class CorbexFrameReader {
 public:
  // Adds bytes; returns the frames they completed, exactly as received.
  std::vector<std::string> Add(std::string_view bytes);
  void Reset() { pending_.clear(); }

 private:
  std::string pending_;
};

// Splits a complete frame into its fields; nullopt when it lacks the braces or two ';' before the
// length.
std::optional<CorbexFrame> ParseCorbexFrame(std::string_view frame);

// The reply frame for packet with code and data, its length computed.
std::string BuildCorbexReply(std::string_view packet, std::string_view code, std::string_view data);

// Where the data field begins in a reply built by BuildCorbexReply.
std::size_t CorbexReplyDataStart(std::string_view reply);

}  // namespace emulator
