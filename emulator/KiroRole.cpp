/*
 * Answers two real-time status requests found inside a stream of receipt bytes. Receive stores the
 * raw bytes in the shared model, then scans them; a hit goes to Serve, which records it and either
 * plays a due fault or writes the status byte built from the model's sensors. The start of a
 * request cut off by the end of a read waits in pending_ for the next call.
 */
#include "emulator/KiroRole.h"

#include <mutex>

namespace emulator {

namespace {

constexpr char kDLE = 0x10;
constexpr char kEOT = 0x04;
constexpr std::uint8_t kFixedBits = 0x12;
constexpr std::uint8_t kDrawerSignal = 0x04;
constexpr std::uint8_t kNearEnd = 0x0C;
constexpr std::uint8_t kPaperEnd = 0x60;

std::string CommandName(char n) {
  return "DLE EOT " + std::to_string(static_cast<int>(n));
}

bool On(const PrinterModel& model, std::string_view indicator) {
  return model.Indicator(indicator).value_or(0) != 0;
}

}  // namespace

void KiroRole::Receive(std::string_view bytes, ReplySink& sink) {
  {
    // Released before the scan, because StatusByte takes the same mutex while a request is served.
    std::lock_guard lock(context_.modelMutex);
    context_.model.receiptBytes.append(bytes);
  }
  // Only the new bytes were stored above, so the carried-over start is not stored twice. A read
  // ending in 10 04 and the next one beginning with 01 are scanned as one request.
  std::string scan = pending_ + std::string(bytes);
  pending_.clear();
  for (std::size_t i = 0; i < scan.size(); ++i) {
    if (scan[i] != kDLE) continue;
    if (i + 2 >= scan.size()) {
      // DLE or DLE EOT at the end of this read: the rest comes with the next one.
      if (i + 1 == scan.size() || scan[i + 1] == kEOT) {
        pending_ = scan.substr(i);
        return;
      }
      continue;
    }
    if (scan[i + 1] != kEOT) continue;
    char n = scan[i + 2];
    if (n == 1 || n == 4) {
      Serve(n, sink);
      i += 2;
    }
  }
}

std::string KiroRole::StatusByte(char n) {
  std::uint8_t status = kFixedBits;
  std::lock_guard lock(context_.modelMutex);
  if (n == 1 && On(context_.model, "SensorGaveta")) status |= kDrawerSignal;
  if (n == 4 && On(context_.model, "SensorPoucoPapel")) status |= kNearEnd;
  // With both paper indicators on, the answer is 0x12 | 0x0C | 0x60 = 0x7E.
  if (n == 4 && On(context_.model, "SemPapel")) status |= kPaperEnd;
  return std::string(1, static_cast<char>(status));
}

void KiroRole::Serve(char n, ReplySink& sink) {
  const std::string name = CommandName(n);
  context_.recorder.Record(std::string{kDLE, kEOT, n}, name);
  if (std::optional<Fault> fault = context_.faults.Next(name)) {
    Play(*fault, n, sink);
  } else {
    sink.Write(StatusByte(n));
  }
}

// A one-byte answer has no error code: error faults play as silence (an off-line printer),
// CustomReply sends its data as the answer.
void KiroRole::Play(const Fault& fault, char n, ReplySink& sink) {
  if (PlayCommonFault(
          fault, sink, [&] { return StatusByte(n); },
          [](std::string_view) { return std::size_t{0}; })) {
    return;
  }
  if (fault.kind == Fault::Kind::Reply) sink.Write(fault.data);
}

}  // namespace emulator
