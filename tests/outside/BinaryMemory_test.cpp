// The memory file and its record text: fields that hold any byte come back as written (split, or
// read in place), a file of the older version without escapes still reads as it was written, and
// other versions are not ours.
#include "outside/memory/BinaryMemory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using outside::MemoryFileState;
using outside::MemoryImage;
using outside::MemoryRecord;
using testing::ElementsAre;

void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A memory file as the first writer laid it out, byte by byte, with the version given.
std::string HandMadeFile(std::uint32_t version, const std::string& serial,
                         const std::string& fiscal, const std::string& detail) {
  std::string file = "SARVOMEM";
  PutU32(file, version);
  file += serial + std::string(20 - serial.size(), ' ');
  PutU32(file, static_cast<std::uint32_t>(fiscal.size()));
  PutU32(file, static_cast<std::uint32_t>(detail.size()));
  for (const std::string* memory : {&fiscal, &detail}) {  // an empty memory is one empty block
    PutU32(file, static_cast<std::uint32_t>(memory->empty() ? 1 : (memory->size() + 255) / 256));
  }
  PutU32(file, outside::Crc32(fiscal + detail));
  return file + fiscal + detail;
}

TEST(MemoryRecords, FieldsHoldingAnyByteComeBackAsWritten) {
  struct Case {
    const char* name;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"line breaks of a print image", "CUPOM FISCAL\nTOTAL R$ 10,00\r\n"},
      {"tab", "A\tB\t"},
      {"backslash and printer escape", "A\\x22B \\ C\\"},
      {"text that looks escaped", "\\t\\n\\r\\\\"},
      {"backslash before a line feed", "\\\n\\"},
      {"cp1252 and control bytes", std::string("A\xC7\xC3O \xB0\x1B!\x01\x00\xFF", 12)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    outside::AppendRecord(text, {"DOC", c.field, "fim"});
    outside::AppendRecord(text, {"MFD", "X"});
    // One line per record, two TABs between its three fields: nothing of the field leaks out.
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first.size() + 1 + std::string("MFD\tX\n").size(), text.size());
    EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 2);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_THAT(outside::SplitRecords(text),
                ElementsAre(ElementsAre("DOC", c.field, "fim"), ElementsAre("MFD", "X")));
    // Read in place, field by field: the same fields, and nothing past the last one.
    std::vector<std::string_view> lines;
    outside::EachRecordLine(text, [&](std::string_view line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(outside::RecordField(lines[0], 0), "DOC");
    EXPECT_EQ(outside::RecordField(lines[0], 1), c.field);
    EXPECT_EQ(outside::RecordField(lines[0], 2), "fim");
    EXPECT_EQ(outside::RecordField(lines[0], 3), "");
    EXPECT_EQ(outside::RecordField(lines[1], 1), "X");
    EXPECT_EQ(outside::RecordField(lines[1], 2), "");

    MemoryImage decoded;
    ASSERT_EQ(outside::DecodeMemoryFile(outside::EncodeMemoryFile({"SV1", "", text}), &decoded),
              MemoryFileState::Whole);
    EXPECT_EQ(decoded.version, 2u);
    EXPECT_EQ(outside::SplitRecords(decoded.detail, decoded.version)[0][1], c.field);
  }
}

TEST(MemoryRecords, NewFilesAreVersionTwo) {
  const std::string file = outside::EncodeMemoryFile({"SV1", "ECF\tSV1\n", ""});
  EXPECT_EQ(file.substr(8, 4), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(file, HandMadeFile(2, "SV1", "ECF\tSV1\n", ""));
}

// The first writer turned TAB, CR and LF into blanks and wrote backslashes as they stood.
TEST(MemoryRecords, VersionOneFileReadsAsItWasWritten) {
  const std::string fiscal = "ECF\tSV1\t\tECF-IF\nUSU\t12345678000195\tISENTO\t1\t0\t150000\n";
  const std::string detail =
      "DOC\t7\t1\t20240304\t100000\tCNPJ:123  C:\\temp\\novo  FAB:SV1 \n"
      "DOC\t8\t0\t20240304\t180000\tREDU\xC7\xC3O Z\n";
  MemoryImage image;
  ASSERT_EQ(outside::DecodeMemoryFile(HandMadeFile(1, "SV1", fiscal, detail), &image),
            MemoryFileState::Whole);
  EXPECT_EQ(image.version, 1u);
  EXPECT_EQ(image.serial, "SV1");
  EXPECT_EQ(image.fiscal, fiscal);
  EXPECT_EQ(image.detail, detail);
  EXPECT_THAT(outside::SplitRecords(image.fiscal, image.version),
              ElementsAre(ElementsAre("ECF", "SV1", "", "ECF-IF"),
                          ElementsAre("USU", "12345678000195", "ISENTO", "1", "0", "150000")));
  EXPECT_THAT(outside::SplitRecords(image.detail, image.version),
              ElementsAre(ElementsAre("DOC", "7", "1", "20240304", "100000",
                                      "CNPJ:123  C:\\temp\\novo  FAB:SV1 "),
                          ElementsAre("DOC", "8", "0", "20240304", "180000", "REDU\xC7\xC3O Z")));

  std::vector<std::string_view> lines;
  outside::EachRecordLine(image.detail, [&](std::string_view line) { lines.push_back(line); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(outside::RecordField(lines[0], 5, image.version), "CNPJ:123  C:\\temp\\novo  FAB:SV1 ");

  // Copied again, the file keeps its version: its text is not escaped.
  EXPECT_EQ(outside::EncodeMemoryFile(image), HandMadeFile(1, "SV1", fiscal, detail));
}

TEST(MemoryRecords, OtherVersionsAndMagicAreForeign) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string otherMagic = HandMadeFile(2, "SV1", "ECF\n", "");
  otherMagic[0] = 'X';
  const std::vector<Case> cases = {
      {"version 0", HandMadeFile(0, "SV1", "ECF\n", "")},
      {"version 3", HandMadeFile(3, "SV1", "ECF\n", "")},
      {"version 0x0102", HandMadeFile(0x0102, "SV1", "ECF\n", "")},
      {"other magic", otherMagic},
      {"too short for a version", "SARVOMEM\x02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryImage image;
    image.serial = "untouched";
    EXPECT_EQ(outside::DecodeMemoryFile(c.bytes, &image), MemoryFileState::Foreign);
    EXPECT_EQ(image.serial, "untouched");
  }
}

// The ATO file's checksum is taken line by line as the lines are written.
TEST(MemoryChecksum, PartsChainedGiveTheChecksumOfTheWhole) {
  const std::string whole = "123456789";
  EXPECT_EQ(outside::Crc32(whole), 0xCBF43926u);
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{4}, whole.size()}) {
    SCOPED_TRACE(cut);
    const std::string_view text(whole);
    EXPECT_EQ(outside::Crc32(text.substr(cut), outside::Crc32(text.substr(0, cut))), 0xCBF43926u);
  }
}

}  // namespace
