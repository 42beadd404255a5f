// The INI parser: any file text, then the reads and edits the library and the manager make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/IniDocument.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const uint8_t edit = input.Option();
  platform::IniDocument document(input.Rest());
  for (const std::string& section : document.Sections()) {
    for (const std::string& key : document.Keys(section)) document.Value(section, key);
    document.HasSection(section);
  }
  document.Value("Sistema", "Porta");
  if (edit % 2 == 0) {
    document.Set("Flags", "NumPkt", "7");
  } else {
    document.Set("Sistema", "Path", "C:\\\r\n[Injetada]\r\nx=1");
  }
  platform::IniDocument(document.Text()).Sections();
  return 0;
}
