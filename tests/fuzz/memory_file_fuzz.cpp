// The memory file of the binary reading: its decoder, and the records and hex text of what it
// holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/outside/memory/BinaryMemory.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  outside::MemoryImage image;
  if (outside::DecodeMemoryFile(input.Rest(), &image) == outside::MemoryFileState::Whole) {
    outside::EncodeMemoryFile(image);
  }
  outside::SplitRecords(input.Rest());
  std::string bytes;
  outside::HexDecode(input.Rest(), &bytes);
  return 0;
}
