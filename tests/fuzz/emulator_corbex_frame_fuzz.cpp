// The emulator's Corbex side: bytes from the line gathered into frames (in pieces of any size),
// each frame split into its fields and its parameter text read in every value form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "emulator/CorbexFrame.h"
#include "emulator/CorbexParameters.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::size_t piece = input.Option() % 64 + 1;
  std::string_view bytes = input.Rest();
  emulator::CorbexFrameReader reader;
  fuzzing::FeedInPieces(reader, bytes, piece, [](const std::string& frame) {
    std::optional<emulator::CorbexFrame> parsed = emulator::ParseCorbexFrame(frame);
    if (!parsed) return;
    std::optional<emulator::CorbexParameters> parameters =
        emulator::CorbexParameters::Parse(parsed->parameters);
    if (!parameters) return;
    for (const emulator::CorbexParameters::Parameter& parameter : parameters->All()) {
      parameters->Text(parameter.name);
      parameters->DateValue(parameter.name);
      parameters->TimeValue(parameter.name);
      parameters->Integer(parameter.name);
      parameters->Decimal(parameter.name, 2);
      parameters->Decimal(parameter.name, 3);
      parameters->Boolean(parameter.name);
    }
    emulator::BuildCorbexReply(parsed->packet, "0", parsed->parameters);
  });
  emulator::CorbexParameters::Parse(bytes);
  return 0;
}
