// The memory file that libLeitura.so writes and libATO17.so reads, and the record text the
// emulated printer keeps in its fiscal memory (MF) and detail memory (MFD). Both memories travel
// from the printer in blocks of kMemoryBlockSize bytes.
//
// Memory file: a header of kMemoryHeaderSize bytes, then the fiscal memory, then the detail
// memory. Header (integers little-endian, unsigned 32-bit):
//   0 magic "SARVOMEM" | 8 version (2; 1 still read) | 12 serial number, 20 bytes blank-padded |
//   32 fiscal bytes | 36 detail bytes | 40 fiscal blocks | 44 detail blocks | 48 CRC-32 of the
//   fiscal and detail bytes.
// Memory text: one record per line (LF), fields separated by TAB, cp1252 bytes. Version 2 escapes
// each field so that any byte survives: "\\" for a backslash, "\t" TAB, "\n" LF, "\r" CR. Version
// 1 had no escape: TAB, CR and LF became blanks, so its print images lost their line breaks.
// Records, in this order (first field the code; dates yyyymmdd, times hhmmss, amounts in cents;
// values as the printer keeps them, not padded):
//   fiscal memory  ECF serial, MF letter, ECF type, brand, model, software version, software date,
//                      software time, ECF number
//                  USU user CNPJ, IE, user order, CRO, grand total, date, time (when the user was
//                      recorded)
//                  GTC date, time, coding (the ten characters of the grand-total coding)
//                  MOE currency symbol, date, time
//                  SWB version, date, time; one per basic-software version, oldest first
//                  MFD serial number of the detail memory
//                  INT CRO, date, time, "S" when the restart lost memory else "N"; one per
//                      intervention
//                  FTD sequence (1, 2 ...), date, first COO, last COO, CNPJ; one per detail-tape
//                      print
//                  CNT CRZ, CRO, COO, GNF, CCF, GRG, CFD, grand total, date, time (at the reading)
//                  Z   CRZ, COO, CRO, movement date, emission date, emission time, gross sales
//                  TP  CRZ, partial totalizer ("01T1800", "F1", "Can-T" ...), value
//   detail memory  DOC COO, document kind (the printer's TipoDocEmEmissao number), date, time
//                      (when the document was opened), print image: the document's lines on the
//                      detail tape, exactly as the tape download gives them (line breaks and
//                      printer escapes included), so the images in order are the tape
// A record with fewer fields than listed reads its missing fields as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

inline constexpr std::size_t kMemoryBlockSize = 256;
inline constexpr std::size_t kMemoryHeaderSize = 52;
inline constexpr std::uint32_t kMemoryFileVersion = 2;

struct MemoryImage {
  std::string serial;  // the printer's serial number, trailing blanks removed
  std::string fiscal;  // MF memory text
  std::string detail;  // MFD memory text
  // Version of the memory text (how SplitRecords reads it): set from the header when decoded,
  // written into the header when encoded. Text built by AppendRecord is the current version.
  std::uint32_t version = kMemoryFileVersion;
};

// Number of blocks a memory of that many bytes travels in (an empty memory is one empty block).
std::uint32_t BlockCount(std::size_t bytes);
// Block index of memory: its bytes (the last one shorter); empty past the end.
std::string_view MemoryBlock(std::string_view memory, std::uint32_t index);

// A memory file's parts as views into its bytes, valid while those bytes are.
struct MemoryFileView {
  std::string_view serial, fiscal, detail;
  std::uint32_t version = kMemoryFileVersion;
};

std::string EncodeMemoryFile(const MemoryImage& image);

enum class MemoryFileState { Whole, Foreign, Incomplete };
// Foreign: not a memory file of ours (magic, or a version other than 1 and 2); Incomplete: cut
// short, or its sizes, blocks or checksum do not agree. The image or view is set only when Whole.
MemoryFileState DecodeMemoryFile(std::string_view bytes, MemoryImage* image);
MemoryFileState DecodeMemoryFile(std::string_view bytes, MemoryFileView* view);

// CRC-32 of bytes; given the CRC of the bytes before them, the CRC of the whole.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t before = 0);

// Writes bytes (or what write puts on its stream) to path through a temporary file renamed at the
// end (platform::ReplaceFile), so the file appears whole or not at all. False (and the file as it
// was) when it cannot be written.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes);
[[nodiscard]] bool WriteWholeFile(const std::string& path,
                                  const std::function<void(std::ostream&)>& write);

// Upper-case hexadecimal of bytes, and back (false on an odd length or a non-hex digit).
std::string HexEncode(std::string_view bytes);
bool HexDecode(std::string_view hex, std::string* bytes);

using MemoryRecord = std::vector<std::string>;
// Appends one record line to memory text, its fields escaped (the current version).
void AppendRecord(std::string& memory, std::initializer_list<std::string_view> fields);
// The records of memory text of that version, in order; empty lines skipped. Version 2 fields come
// back unescaped (a backslash before any other byte, or at the end, stays as it stands); any
// other version's fields as they stand.
std::vector<MemoryRecord> SplitRecords(std::string_view memory,
                                       std::uint32_t version = kMemoryFileVersion);

// The same records read in place, for memory text too big to hold split: each calls line for
// every record line (without its LF) in order, empty lines skipped, and RecordField reads one
// field of such a line as SplitRecords gives it (empty past the last field).
void EachRecordLine(std::string_view memory, const std::function<void(std::string_view)>& line);
std::string RecordField(std::string_view line, std::size_t index,
                        std::uint32_t version = kMemoryFileVersion);
// A field of a record line as it stands in the text, still escaped.
std::string_view RawRecordField(std::string_view line, std::size_t index);

}  // namespace outside
