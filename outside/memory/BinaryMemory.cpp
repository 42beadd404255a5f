/*
 * Builds and reads the memory file and the record text inside it. Record text is made by
 * AppendRecord, which escapes the separators, and is read back either split into copies
 * (SplitRecords) or in place (EachRecordLine with RecordField); both ways share TakeField and
 * Unescaped, so they agree on every field. EncodeMemoryFile puts a header with sizes, block counts
 * and a CRC before the two memories, and DecodeMemoryFile checks each of these before it hands out
 * a view. The block, hexadecimal and CRC helpers depend only on their arguments, and files are
 * written through the platform's replace functions.
 */
#include "outside/memory/BinaryMemory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>
#include <streambuf>
#include <utility>

#include "platform/ReplaceFile.h"
#include "records/Texto.h"

namespace outside {

namespace {

constexpr char kMagic[] = "SARVOMEM";
constexpr std::size_t kSerialWidth = 20;

// Low byte first whatever the machine's byte order: 300 (0x12C) is written as 2C 01 00 00.
void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The caller must have checked that four bytes exist from at on. The cast to unsigned char keeps
// bytes from 0x80 up from being sign-extended into the higher bits.
std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Version-2 memory text: each byte that would end a field or a line, and the backslash itself,
// as a backslash and a letter.
constexpr std::pair<char, char> kEscapes[] = {{'\\', '\\'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

void AppendEscaped(std::string& memory, std::string_view field) {
  for (char c : field) {
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [c](const auto& pair) { return pair.first == c; });
    if (escape == std::end(kEscapes)) {
      memory += c;
    } else {
      memory += '\\';
      memory += escape->second;
    }
  }
}

// A backslash before a byte that is no escape letter, or at the end, stays as it stands.
std::string Unescaped(std::string_view field, std::uint32_t version) {
  if (version != 2) return std::string(field);
  std::string bytes;
  bytes.reserve(field.size());
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] == '\\' && at + 1 < field.size()) {
      const char letter = field[at + 1];
      const auto* escape =
          std::find_if(std::begin(kEscapes), std::end(kEscapes),
                       [letter](const auto& pair) { return pair.second == letter; });
      if (escape != std::end(kEscapes)) {
        bytes += escape->first;
        // Skips the letter too, so it is not read again: an escaped backslash followed by a plain
        // t gives a backslash and a t, not a TAB.
        ++at;
        continue;
      }
    }
    bytes += field[at];
  }
  return bytes;
}

// The first field of a record line's rest, which then starts after it (empty after the last).
std::string_view TakeField(std::string_view& rest, bool& last) {
  // An empty rest does not mean the line is over; only last does. "A" and a TAB give "A" with last
  // false, then an empty field with last true.
  const std::size_t tab = rest.find('\t');
  const std::string_view field = rest.substr(0, tab);
  last = tab == std::string_view::npos;
  rest = last ? std::string_view() : rest.substr(tab + 1);
  return field;
}

}  // namespace

// Rounds up: 256 bytes make one block, 257 make two. DecodeMemoryFile compares the header's counts
// with this result, so a change here makes existing files unreadable.
std::uint32_t BlockCount(std::size_t bytes) {
  return bytes == 0 ? 1
                    : static_cast<std::uint32_t>((bytes + kMemoryBlockSize - 1) / kMemoryBlockSize);
}

std::string_view MemoryBlock(std::string_view memory, std::uint32_t index) {
  std::size_t start = static_cast<std::size_t>(index) * kMemoryBlockSize;
  // substr throws when its start lies past the end, so that case is answered first.
  if (start >= memory.size()) return {};
  return memory.substr(start, kMemoryBlockSize);
}

// The table is built on the first call, and the language makes that initialisation happen once
// even with several threads.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t before) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> built{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      built[n] = c;
    }
    return built;
  }();
  // Undoes the final inversion of the earlier CRC, so the calculation resumes where it stopped;
  // with before 0 it starts from all ones, as a new CRC must.
  std::uint32_t crc = before ^ 0xFFFFFFFFu;
  for (char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  return platform::ReplaceFile(path, bytes, platform::Durable::Yes);
}

namespace {

// An output stream's buffer over the stream ReplaceFileWith opened: one way to open and check a
// replaced file, whichever form its writer takes.
class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(std::FILE* file) : file_(file) {}

 protected:
  // The buffer has no put area, so single characters arrive here and longer runs in xsputn;
  // nothing is held back that would need a flush into the FILE.
  int_type overflow(int_type c) override {
    // An end-of-file argument carries no character to write; the answer must differ from eof,
    // which would signal failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    // A short count makes the ostream set its bad bit, which WriteWholeFile then sees through
    // fail().
    return static_cast<std::streamsize>(
        std::fwrite(bytes, 1, static_cast<std::size_t>(count), file_));
  }

 private:
  std::FILE* file_;
};

}  // namespace

bool WriteWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
  return platform::ReplaceFileWith(
      path,
      [&write](std::FILE* file) {
        FileBuffer buffer(file);
        std::ostream out(&buffer);
        write(out);
        // Stream errors are sticky, so one check after write covers everything it put out, unless
        // write itself clears the state.
        return !out.fail();
      },
      platform::Durable::Yes);
}

std::string EncodeMemoryFile(const MemoryImage& image) {
  std::string out(kMagic, 8);
  PutU32(out, image.version);
  // Cut and then padded to exactly 20 bytes, because the fields after it are read at fixed
  // offsets.
  std::string serial = image.serial.substr(0, kSerialWidth);
  serial.resize(kSerialWidth, ' ');
  out += serial;
  PutU32(out, static_cast<std::uint32_t>(image.fiscal.size()));
  PutU32(out, static_cast<std::uint32_t>(image.detail.size()));
  PutU32(out, BlockCount(image.fiscal.size()));
  PutU32(out, BlockCount(image.detail.size()));
  PutU32(out, Crc32(image.fiscal + image.detail));
  out += image.fiscal;
  out += image.detail;
  return out;
}

// Decodes through the view form and copies the parts, so the image may outlive bytes; image is
// left untouched unless the state is Whole.
MemoryFileState DecodeMemoryFile(std::string_view bytes, MemoryImage* image) {
  MemoryFileView view;
  const MemoryFileState state = DecodeMemoryFile(bytes, &view);
  if (state == MemoryFileState::Whole) {
    *image = {std::string(view.serial), std::string(view.fiscal), std::string(view.detail),
              view.version};
  }
  return state;
}

MemoryFileState DecodeMemoryFile(std::string_view bytes, MemoryFileView* view) {
  // Twelve bytes are the magic and the version, the least needed to tell a foreign file from one
  // cut short.
  if (bytes.size() < 12 || bytes.substr(0, 8) != std::string_view(kMagic, 8)) {
    return MemoryFileState::Foreign;
  }
  const std::uint32_t version = GetU32(bytes, 8);
  if (version != 1 && version != kMemoryFileVersion) return MemoryFileState::Foreign;
  if (bytes.size() < kMemoryHeaderSize) return MemoryFileState::Incomplete;
  // Held in 64 bits so that the sum below cannot wrap: two sizes near 4 GB would otherwise add up
  // to a small number that might match.
  std::uint64_t fiscalBytes = GetU32(bytes, 32), detailBytes = GetU32(bytes, 36);
  // The size must match exactly, so extra bytes at the end count as Incomplete too. With both
  // memories empty the file is 52 bytes long and each block count is 1.
  if (bytes.size() != kMemoryHeaderSize + fiscalBytes + detailBytes ||
      GetU32(bytes, 40) != BlockCount(fiscalBytes) ||
      GetU32(bytes, 44) != BlockCount(detailBytes)) {
    return MemoryFileState::Incomplete;
  }
  std::string_view data = bytes.substr(kMemoryHeaderSize);
  // Checked last, since it reads all the data and the sizes must agree first.
  if (Crc32(data) != GetU32(bytes, 48)) return MemoryFileState::Incomplete;
  *view = {sarvo::SemBrancosFinais(bytes.substr(12, kSerialWidth)), data.substr(0, fiscalBytes),
           data.substr(fiscalBytes), version};
  return MemoryFileState::Whole;
}

std::string HexEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

// Both letter cases are accepted: "4F" and "4f" give 4 * 16 + 15 = 79. After a false for a bad
// digit, bytes holds what was decoded before it; an odd length leaves it unchanged.
bool HexDecode(std::string_view hex, std::string* bytes) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

void AppendRecord(std::string& memory, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) memory += '\t';
    first = false;
    // Only the fields are escaped, never the TAB and LF written here, so every raw TAB or LF in
    // the text is a real separator.
    AppendEscaped(memory, field);
  }
  memory += '\n';
}

std::vector<MemoryRecord> SplitRecords(std::string_view memory, std::uint32_t version) {
  std::vector<MemoryRecord> records;
  EachRecordLine(memory, [&](std::string_view line) {
    MemoryRecord record;
    // Runs at least once, so each line gives a record with one field or more, and fields are cut
    // before they are unescaped.
    for (bool last = false; !last;) record.push_back(Unescaped(TakeField(line, last), version));
    records.push_back(std::move(record));
  });
  return records;
}

void EachRecordLine(std::string_view memory, const std::function<void(std::string_view)>& line) {
  while (!memory.empty()) {
    const std::size_t end = memory.find('\n');
    const std::string_view text = memory.substr(0, end);
    // Text after the last LF still counts as a line. The views passed on point into the caller's
    // memory and are valid only as long as it is.
    memory = end == std::string_view::npos ? std::string_view() : memory.substr(end + 1);
    if (!text.empty()) line(text);
  }
}

std::string_view RawRecordField(std::string_view line, std::size_t index) {
  bool last = false;
  // Stops early when the line runs out. For a line of two fields, index 1 skips one and returns
  // the second; index 2 sets last while skipping and gives an empty view.
  for (; index > 0 && !last; --index) TakeField(line, last);
  return last ? std::string_view() : TakeField(line, last);
}

std::string RecordField(std::string_view line, std::size_t index, std::uint32_t version) {
  return Unescaped(RawRecordField(line, index), version);
}

}  // namespace outside
