// The memory file of the binary reading: its decoder, and the records and hex text of what it
// holds. The first byte chooses the version the rest is also split as (0, 1 or 2). Records read
// in place must give the fields the split gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "outside/memory/BinaryMemory.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void SplitBothWays(std::string_view memory, std::uint32_t version) {
  const std::vector<outside::MemoryRecord> records = outside::SplitRecords(memory, version);
  std::size_t at = 0;
  outside::EachRecordLine(memory, [&](std::string_view line) {
    if (at >= records.size()) std::abort();
    const outside::MemoryRecord& record = records[at++];
    for (std::size_t i = 0; i <= record.size(); ++i) {
      const std::string expected = i < record.size() ? record[i] : std::string();
      if (outside::RecordField(line, i, version) != expected) std::abort();
    }
  });
  if (at != records.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::uint32_t version = input.Option() % 3;
  outside::MemoryImage image;
  if (outside::DecodeMemoryFile(input.Rest(), &image) == outside::MemoryFileState::Whole) {
    outside::EncodeMemoryFile(image);
    SplitBothWays(image.fiscal, image.version);
    SplitBothWays(image.detail, image.version);
  }
  SplitBothWays(input.Rest(), version);
  std::string bytes;
  outside::HexDecode(input.Rest(), &bytes);
  return 0;
}
