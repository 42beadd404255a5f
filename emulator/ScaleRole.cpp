#include "emulator/ScaleRole.h"

#include <cstdio>
#include <mutex>

namespace emulator {

namespace {

constexpr char kENQ = 0x05;
constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr const char* kCommand = "ENQ";

std::string Weight(std::int64_t grams) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld.%03lld", static_cast<long long>(grams / 1000),
                static_cast<long long>(grams % 1000));
  return text;
}

std::string Shown(const ScaleState& scale) {
  switch (scale.reading) {
    case ScaleState::Reading::Unstable:
      return "IIIII";
    case ScaleState::Reading::Overload:
      return "SSSSS";
    case ScaleState::Reading::Negative:
      return "NNNNN";
    case ScaleState::Reading::Stable:
      break;
  }
  return Weight(scale.grams);
}

}  // namespace

void ScaleRole::Receive(std::string_view bytes, ReplySink& sink) {
  for (char byte : bytes) {
    if (byte != kENQ) continue;
    context_.recorder.Record(std::string(1, kENQ), kCommand);
    if (std::optional<Fault> fault = context_.faults.Next(kCommand)) {
      Play(*fault, sink);
    } else {
      sink.Write(Answer());
    }
  }
}

std::string ScaleRole::Answer() {
  std::lock_guard lock(context_.modelMutex);
  return kSTX + Shown(context_.model.scale) + kETX;
}

// A scale has no error codes: error faults play as silence, CustomReply sends its data as the
// whole answer (framing included, so tests can send a broken one).
void ScaleRole::Play(const Fault& fault, ReplySink& sink) {
  if (PlayCommonFault(
          fault, sink, [&] { return Answer(); }, [](std::string_view) { return std::size_t{1}; })) {
    return;
  }
  if (fault.kind == Fault::Kind::Reply) sink.Write(fault.data);
}

}  // namespace emulator
