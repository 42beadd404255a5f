// The emulator's classic side: bytes from the line gathered into frames (in pieces of any size),
// each frame's command text and the name it is recorded under.
#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/ClassicFrame.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::size_t piece = input.Option() % 64 + 1;
  std::string_view bytes = input.Rest();
  emulator::ClassicFrameReader reader;
  fuzzing::FeedInPieces(reader, bytes, piece, [](const std::string& frame) {
    std::string text = emulator::ClassicCommandText(frame);
    emulator::ClassicCommandName(text);
    emulator::ClassicDoneReply(text);
  });
  return 0;
}
