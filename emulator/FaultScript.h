// Fault scripts: what the emulator plays instead of (or around) the model's normal reply to a
// command, chosen by command name and occurrence. Shared by every role and link of one emulator.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

class ReplySink;

// One fault. Faults that replace the reply (ErrorReply, NonNumericCode, Reply, Silence, Garbage)
// leave the model untouched: the printer did not carry the command out. Delay and Pieces carry it
// out and only change how the reply travels.
struct Fault {
  enum class Kind {
    ErrorReply,      // error reply with code and the two quoted texts
    NonNumericCode,  // error reply whose code is not a number (code text as given)
    Reply,           // reply with code and data exactly as given
    Silence,         // no reply at all
    Delay,           // normal reply after delay
    Pieces,          // normal reply written in pieces, pausing delay between them
    Garbage,         // the given bytes instead of a reply
  };
  Kind kind = Kind::ErrorReply;
  std::string code;          // ErrorReply, NonNumericCode, Reply
  std::string text1, text2;  // ErrorReply, NonNumericCode: empty takes the role's own texts
  std::string data;          // Reply
  std::chrono::milliseconds delay{0};  // Delay; Pieces: the pause between pieces
  std::vector<std::size_t> pieces;     // Pieces: sizes of all but the last piece
  bool splitAtBraceInData = false;  // Pieces: the first piece ends with the first '}' of the data
  std::string bytes;                // Garbage

  static Fault Error(std::string code, std::string text1 = {}, std::string text2 = {});
  static Fault NonNumeric(std::string code);
  static Fault CustomReply(std::string code, std::string data);
  static Fault Silent();
  static Fault Delayed(std::chrono::milliseconds delay);
  static Fault InPieces(std::vector<std::size_t> sizes,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(100));
  // Two pieces, the first ending with a '}' inside the data (no split when the data has none).
  static Fault SplitAtBraceInData(std::chrono::milliseconds pause = std::chrono::milliseconds(100));
  static Fault GarbageBytes(std::string bytes);
};

// Splits a reply for a Pieces fault. dataStart is where the reply's data begins (for
// splitAtBraceInData). The pieces joined give the reply back.
std::vector<std::string> SplitReply(const Fault& fault, std::string_view reply,
                                    std::size_t dataStart);

// Plays the faults every role plays alike: Silence, Garbage, and Delay and Pieces around the normal
// reply, which reply builds (after the delay, so the command is carried out only then) and whose
// data begins where dataStart says. Returns false, writing nothing, for the faults whose reply
// takes the role's own shape (ErrorReply, NonNumericCode, Reply).
bool PlayCommonFault(const Fault& fault, ReplySink& sink, const std::function<std::string()>& reply,
                     const std::function<std::size_t(std::string_view reply)>& dataStart);

class FaultScript {
 public:
  // Plays fault for the occurrence-th frame of command counted from this call (1-based); 0 plays it
  // for every frame of command. When several faults match a frame the first added wins.
  void Add(std::string_view command, int occurrence, Fault fault);
  void Clear();
  // Counts one more frame of command and returns the fault scripted for it, if any.
  std::optional<Fault> Next(std::string_view command);

 private:
  struct Entry {
    std::string command;
    int occurrence;
    int seenBefore;
    Fault fault;
  };
  std::mutex mutex_;
  std::map<std::string, int, std::less<>> seen_;
  std::vector<Entry> entries_;
};

}  // namespace emulator
