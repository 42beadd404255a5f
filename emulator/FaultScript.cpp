/*
 * Builds fault values, chooses the fault a frame gets and plays the kinds that are alike for every
 * role. FaultScript counts frames by command name and gives back a copy of the first entry that
 * matches. PlayCommonFault acts on such a fault through a ReplySink, or returns false so that the
 * caller shapes the reply itself. The script's mutex covers only its counts and entries, not the
 * playing, so a long pause does not hold it.
 */
#include "emulator/FaultScript.h"

#include <algorithm>

#include "emulator/Role.h"

namespace emulator {

Fault Fault::Error(std::string code, std::string text1, std::string text2) {
  Fault fault;
  fault.kind = Kind::ErrorReply;
  fault.code = std::move(code);
  fault.text1 = std::move(text1);
  fault.text2 = std::move(text2);
  return fault;
}

Fault Fault::NonNumeric(std::string code) {
  Fault fault;
  fault.kind = Kind::NonNumericCode;
  fault.code = std::move(code);
  return fault;
}

Fault Fault::CustomReply(std::string code, std::string data) {
  Fault fault;
  fault.kind = Kind::Reply;
  fault.code = std::move(code);
  fault.data = std::move(data);
  return fault;
}

Fault Fault::Silent() {
  Fault fault;
  fault.kind = Kind::Silence;
  return fault;
}

Fault Fault::Delayed(std::chrono::milliseconds delay) {
  Fault fault;
  fault.kind = Kind::Delay;
  fault.delay = delay;
  return fault;
}

Fault Fault::InPieces(std::vector<std::size_t> sizes, std::chrono::milliseconds pause) {
  Fault fault;
  fault.kind = Kind::Pieces;
  fault.pieces = std::move(sizes);
  fault.delay = pause;
  return fault;
}

Fault Fault::SplitAtBraceInData(std::chrono::milliseconds pause) {
  Fault fault;
  fault.kind = Kind::Pieces;
  fault.splitAtBraceInData = true;
  fault.delay = pause;
  return fault;
}

Fault Fault::GarbageBytes(std::string bytes) {
  Fault fault;
  fault.kind = Kind::Garbage;
  fault.bytes = std::move(bytes);
  return fault;
}

std::vector<std::string> SplitReply(const Fault& fault, std::string_view reply,
                                    std::size_t dataStart) {
  std::vector<std::string> pieces;
  // With reply "{1;a}b}" and dataStart 3 the brace found is at index 4, which gives "{1;a}" and
  // "b}". A brace that is the last byte of the reply ends the frame, so it causes no split.
  if (fault.splitAtBraceInData) {
    std::size_t brace = reply.find('}', std::min(dataStart, reply.size()));
    if (brace != std::string_view::npos && brace + 1 < reply.size()) {
      pieces.emplace_back(reply.substr(0, brace + 1));
      reply.remove_prefix(brace + 1);
    }
  }
  // Sizes 2 and 3 cut a 10-byte reply into 2, 3 and 5 bytes. A size beyond what is left is cut
  // down to it.
  for (std::size_t size : fault.pieces) {
    if (reply.empty()) break;
    std::size_t take = std::min(size, reply.size());
    pieces.emplace_back(reply.substr(0, take));
    reply.remove_prefix(take);
  }
  if (!reply.empty()) pieces.emplace_back(reply);
  return pieces;
}

bool PlayCommonFault(const Fault& fault, ReplySink& sink, const std::function<std::string()>& reply,
                     const std::function<std::size_t(std::string_view reply)>& dataStart) {
  switch (fault.kind) {
    case Fault::Kind::Silence:
      return true;
    case Fault::Kind::Garbage:
      sink.Write(fault.bytes);
      return true;
    case Fault::Kind::Delay:
      // A pause cut short means reply is not called, so the command is not carried out; the fault
      // still counts as played.
      if (sink.Pause(fault.delay)) sink.Write(reply());
      return true;
    case Fault::Kind::Pieces: {
      // The command is carried out here, before the first piece, so a pause cut short loses only
      // the remaining pieces.
      std::string whole = reply();
      std::vector<std::string> pieces = SplitReply(fault, whole, dataStart(whole));
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && !sink.Pause(fault.delay)) break;
        sink.Write(pieces[i]);
      }
      return true;
    }
    case Fault::Kind::ErrorReply:
    case Fault::Kind::NonNumericCode:
    case Fault::Kind::Reply:
      break;
  }
  return false;
}

void FaultScript::Add(std::string_view command, int occurrence, Fault fault) {
  std::lock_guard lock(mutex_);
  auto seen = seen_.find(command);
  // Keeps the count so far as the entry's own starting point: after 3 frames, occurrence 2 matches
  // when the count reaches 5.
  int seenBefore = seen == seen_.end() ? 0 : seen->second;
  entries_.push_back(Entry{std::string(command), occurrence, seenBefore, std::move(fault)});
}

void FaultScript::Clear() {
  std::lock_guard lock(mutex_);
  // The counts in seen_ stay; later entries start from them.
  entries_.clear();
}

std::optional<Fault> FaultScript::Next(std::string_view command) {
  std::lock_guard lock(mutex_);
  auto seen = seen_.find(command);
  if (seen == seen_.end()) seen = seen_.emplace(std::string(command), 0).first;
  // Frames are counted even when no fault is scripted, because Add relies on the total.
  int count = ++seen->second;
  for (const Entry& entry : entries_) {
    if (entry.command != command) continue;
    if (entry.occurrence == 0 || count - entry.seenBefore == entry.occurrence) return entry.fault;
  }
  return std::nullopt;
}

}  // namespace emulator
