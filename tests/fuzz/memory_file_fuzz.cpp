// The memory file of the binary reading: its decoder, and the records and hex text of what it
// holds. The first byte chooses the version the rest is also split as (0, 1 or 2).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/outside/memory/BinaryMemory.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::uint32_t version = input.Option() % 3;
  outside::MemoryImage image;
  if (outside::DecodeMemoryFile(input.Rest(), &image) == outside::MemoryFileState::Whole) {
    outside::EncodeMemoryFile(image);
    outside::SplitRecords(image.fiscal, image.version);
    outside::SplitRecords(image.detail, image.version);
  }
  outside::SplitRecords(input.Rest(), version);
  std::string bytes;
  outside::HexDecode(input.Rest(), &bytes);
  return 0;
}
