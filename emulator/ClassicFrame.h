// The classic frame: STX, ESC, "$", the command text, ETX. The reply: STX, a mark ("+" done,
// "S" status data follow, "-" refused), the two-digit command number and "00", then either the
// two-digit error number (refusals, and "00" after "+") or the status data, then ETX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emulator {

inline constexpr char kClassicStx = '\x02';
inline constexpr char kClassicEtx = '\x03';
inline constexpr char kClassicEsc = '\x1B';

// Gathers received bytes into complete frames: from an STX (bytes before it are dropped) up to
// and including the next ETX.
class ClassicFrameReader {
 public:
  // Adds bytes; returns the frames they completed, exactly as received.
  std::vector<std::string> Add(std::string_view bytes);
  void Reset() {
    pending_.clear();
    inFrame_ = false;
  }

 private:
  std::string pending_;
  bool inFrame_ = false;
};

// The command text of a frame (between ESC "$" and ETX); empty when the frame lacks ESC "$".
std::string ClassicCommandText(std::string_view frame);

// The name a command is recorded and scripted under: its two-digit number, and for 15, 16, 24,
// 26 and 34 the character after it, which picks the variant ("150", "151", "160", "240", "260",
// "34M").
std::string ClassicCommandName(std::string_view text);

// Replies for a command text.
std::string ClassicDoneReply(std::string_view text);
std::string ClassicStatusReply(std::string_view text, std::string_view data);
std::string ClassicRefusalReply(std::string_view text, std::string_view errorNumber);
// A reply with any mark and body, for scripted replies.
std::string ClassicReply(char mark, std::string_view text, std::string_view body);

// Where the error number or the status data begin in a reply.
inline constexpr std::size_t kClassicReplyDataStart = 6;

}  // namespace emulator
