/*
 * Cuts a byte stream into frames, takes the command text and name out of them, and builds the
 * replies. The reader keeps an unfinished frame between calls, so a frame may arrive in pieces and
 * one call may complete several. The done, status and refusal replies all go through ClassicReply.
 */
#include "emulator/ClassicFrame.h"

namespace emulator {

namespace {

// The two-digit number of a command text, "00" when it has none.
std::string Number(std::string_view text) {
  if (text.size() < 2) return "00";
  return std::string(text.substr(0, 2));
}

}  // namespace

std::vector<std::string> ClassicFrameReader::Add(std::string_view bytes) {
  std::vector<std::string> frames;
  for (char byte : bytes) {
    if (!inFrame_) {
      if (byte != kClassicStx) continue;
      inFrame_ = true;
    }
    pending_ += byte;
    if (byte == kClassicEtx) {
      frames.push_back(std::move(pending_));
      pending_.clear();
      inFrame_ = false;
    }
  }
  return frames;
}

std::string ClassicCommandText(std::string_view frame) {
  // The length is tested before the indexes are used; STX, ESC, "$", ETX passes and gives an empty
  // text.
  if (frame.size() < 4 || frame[1] != kClassicEsc || frame[2] != '$') return {};
  frame.remove_prefix(3);
  if (!frame.empty() && frame.back() == kClassicEtx) frame.remove_suffix(1);
  return std::string(frame);
}

std::string ClassicCommandName(std::string_view text) {
  std::string number = std::string(text.substr(0, 2));
  bool withVariant =
      number == "15" || number == "16" || number == "24" || number == "26" || number == "34";
  // "34M36" gives "34M", while a bare "15" stays "15".
  if (withVariant && text.size() > 2) number += text[2];
  return number;
}

// For text "06&" with mark "+" and body "00" the reply is STX, "+060000", ETX.
std::string ClassicReply(char mark, std::string_view text, std::string_view body) {
  std::string reply;
  reply += kClassicStx;
  reply += mark;
  reply += Number(text);
  reply += "00";
  reply += body;
  reply += kClassicEtx;
  return reply;
}

std::string ClassicDoneReply(std::string_view text) {
  return ClassicReply('+', text, "00");
}

std::string ClassicStatusReply(std::string_view text, std::string_view data) {
  return ClassicReply('S', text, data);
}

std::string ClassicRefusalReply(std::string_view text, std::string_view errorNumber) {
  return ClassicReply('-', text, errorNumber);
}

}  // namespace emulator
