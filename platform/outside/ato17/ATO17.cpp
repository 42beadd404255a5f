// libATO17.so: the memory file's records turned into ATO COTEPE 17/04 lines. No state of its own,
// so calls from several threads are independent.
#include "platform/outside/ato17/ATO17.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Folders.h"
#include "platform/outside/memory/BinaryMemory.h"

namespace {

constexpr std::string_view kGeneratorVersion = "01.00.00";
constexpr std::string_view kLayoutVersion = "AC1704 01.00.00";

// Z n: the digits only, the rightmost n, zeros on the left.
std::string Digits(std::string_view text, std::size_t n) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() > n) return digits.substr(digits.size() - n);
  return std::string(n - digits.size(), '0') + digits;
}

// B n: cut to n or blank-padded on the right.
std::string Blanks(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

const std::string& Field(const outside::MemoryRecord& record, std::size_t index) {
  static const std::string empty;
  return index < record.size() ? record[index] : empty;
}

long Number(std::string_view text) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  return std::stol(std::string(text));
}

bool IsDate(std::string_view text) {
  if (text.size() != 8 || Number(text) < 0) return false;
  int month = std::stoi(std::string(text.substr(4, 2))),
      day = std::stoi(std::string(text.substr(6)));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

struct Request {
  char kind;  // 'D' or 'M' dates, 'C' Z numbers
  std::string first, last;
  std::string user;
  std::string fileType;  // TDM, MF or MFD
};

// What the fiscal memory holds, by record code.
struct FiscalMemory {
  outside::MemoryRecord ecf, user, counters;
  std::vector<outside::MemoryRecord> reductions, totalizers;
};

FiscalMemory ReadFiscalMemory(std::string_view text) {
  FiscalMemory memory;
  for (outside::MemoryRecord& record : outside::SplitRecords(text)) {
    const std::string& code = record.front();
    if (code == "ECF")
      memory.ecf = std::move(record);
    else if (code == "USU")
      memory.user = std::move(record);
    else if (code == "CNT")
      memory.counters = std::move(record);
    else if (code == "Z")
      memory.reductions.push_back(std::move(record));
    else if (code == "TP")
      memory.totalizers.push_back(std::move(record));
  }
  return memory;
}

bool InRange(const Request& request, const outside::MemoryRecord& reduction) {
  if (request.kind == 'C') {
    long crz = Number(Field(reduction, 1));
    return crz >= Number(request.first) && crz <= Number(request.last);
  }
  const std::string& date = Field(reduction, 4);
  return date >= request.first && date <= request.last;
}

class Writer {
 public:
  Writer(const FiscalMemory& memory, const Request& request) : memory_(memory), request_(request) {
    // Serial, MF letter and model open every record after its code.
    identity_ = Blanks(Field(memory.ecf, 1), 20) + Blanks(Field(memory.ecf, 2), 1);
    model_ = Blanks(Field(memory.ecf, 5), 20);
  }

  std::vector<std::string> Lines() {
    std::vector<const outside::MemoryRecord*> chosen;
    for (const outside::MemoryRecord& reduction : memory_.reductions) {
      if (InRange(request_, reduction)) chosen.push_back(&reduction);
    }
    std::vector<std::string> lines;
    lines.push_back(E01(chosen));
    lines.push_back(E02());
    lines.push_back(E11());
    for (const outside::MemoryRecord* reduction : chosen) {
      lines.push_back(E12(*reduction));
      for (const outside::MemoryRecord& totalizer : memory_.totalizers) {
        if (Field(totalizer, 1) == Field(*reduction, 1)) lines.push_back(E13(totalizer));
      }
    }
    return lines;
  }

 private:
  std::string E01(const std::vector<const outside::MemoryRecord*>& chosen) const {
    const outside::MemoryRecord& ecf = memory_.ecf;
    std::string firstCrz, lastCrz, firstDate, lastDate;
    if (!chosen.empty()) {
      firstCrz = Field(*chosen.front(), 1);
      lastCrz = Field(*chosen.back(), 1);
      firstDate = Field(*chosen.front(), 4);
      lastDate = Field(*chosen.back(), 4);
    } else if (request_.kind == 'C') {
      firstCrz = request_.first;
      lastCrz = request_.last;
    }
    if (request_.kind != 'C') {
      firstDate = request_.first;
      lastDate = request_.last;
    }
    return "E01" + identity_ + Blanks(Field(ecf, 3), 7) + Blanks(Field(ecf, 4), 20) + model_ +
           Blanks(Field(ecf, 6), 10) + Digits(Field(ecf, 7), 8) + Digits(Field(ecf, 8), 6) +
           Digits(Field(ecf, 9), 3) + Digits(Field(memory_.user, 1), 14) +
           Blanks(request_.fileType, 3) + Digits(firstCrz, 6) + Digits(lastCrz, 6) +
           Digits(firstDate, 8) + Digits(lastDate, 8) + Blanks(kGeneratorVersion, 8) +
           Blanks(kLayoutVersion, 15);
  }

  // The fiscal memory keeps neither the user's name and address nor the time of the user's
  // registration: blank and zero.
  std::string E02() const {
    const outside::MemoryRecord& user = memory_.user;
    return "E02" + identity_ + model_ + Digits(Field(user, 1), 14) + Blanks(Field(user, 2), 14) +
           Blanks("", 40) + Blanks("", 120) + Digits("", 8) + Digits("", 6) +
           Digits(Field(user, 4), 6) + Digits(Field(user, 5), 18) + Digits(Field(user, 3), 2);
  }

  std::string E11() const {
    const outside::MemoryRecord& c = memory_.counters;
    return "E11" + identity_ + model_ + Digits(Field(c, 1), 6) + Digits(Field(c, 2), 6) +
           Digits(Field(c, 3), 6) + Digits(Field(c, 4), 6) + Digits(Field(c, 5), 6) +
           std::string(12, '0') + Digits(Field(c, 6), 6) + std::string(6, '0') +
           Digits(Field(c, 7), 6) + Digits(Field(c, 8), 18) + Digits(Field(c, 9), 8) +
           Digits(Field(c, 10), 6);
  }

  std::string E12(const outside::MemoryRecord& z) const {
    return "E12" + identity_ + model_ + Digits(request_.user, 2) + Digits(Field(z, 1), 6) +
           Digits(Field(z, 2), 6) + Digits(Field(z, 3), 6) + Digits(Field(z, 4), 8) +
           Digits(Field(z, 5), 8) + Digits(Field(z, 6), 6) + Digits(Field(z, 7), 14) + "N";
  }

  std::string E13(const outside::MemoryRecord& totalizer) const {
    return "E13" + identity_ + model_ + Digits(request_.user, 2) + Digits(Field(totalizer, 1), 6) +
           Blanks(Field(totalizer, 2), 7) + Digits(Field(totalizer, 3), 13);
  }

  const FiscalMemory& memory_;
  const Request& request_;
  std::string identity_, model_;
};

// Record number of a line: "E12" gives 12.
int RecordNumber(const std::string& line) {
  long n = Number(line.substr(1, 2));
  return n < 0 ? 0 : static_cast<int>(n);
}

bool TypeKeeps(const std::string& fileType, int record) {
  if (fileType == "MFD") return record < 3 || record > 11;
  if (fileType == "MF") return record >= 1 && record <= 13;
  return true;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Upper);
  return out;
}

// Sorted as text without regard to case, repeated lines once, type filter, CR LF, then EAD.
std::string Assemble(std::vector<std::string> lines, const std::string& fileType) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return UpperText(a) < UpperText(b);
  });
  std::string text;
  const std::string* previous = nullptr;
  for (const std::string& line : lines) {
    if (previous && *previous == line) continue;
    previous = &line;
    if (!TypeKeeps(fileType, RecordNumber(line))) continue;
    text += line + "\r\n";
  }
  char ead[16];
  std::snprintf(ead, sizeof ead, "EAD%08X", outside::Crc32(text));
  return text + ead + "\r\n";
}

int CheckRequest(Request& request) {
  request.kind = Upper(request.kind);
  request.fileType = UpperText(request.fileType);
  if (request.kind != 'D' && request.kind != 'M' && request.kind != 'C') return ATO17_ERRO_TIPO;
  if (request.fileType != "TDM" && request.fileType != "MF" && request.fileType != "MFD") {
    return ATO17_ERRO_TIPO;
  }
  if (request.kind == 'C') {
    if (Number(request.first) < 0 || Number(request.last) < 0 ||
        Number(request.first) > Number(request.last)) {
      return ATO17_ERRO_INTERVALO;
    }
  } else if (!IsDate(request.first) || !IsDate(request.last) || request.first > request.last) {
    return ATO17_ERRO_INTERVALO;
  }
  return ATO17_OK;
}

std::string Text(const char* text) {
  return text ? text : "";
}

}  // namespace

int DLLATO17GeraArquivo(const char* memoria, const char* destino, const char* inicio,
                        const char* fim, char tipo, const char* texto, const char* tipoArquivo) {
  if (!memoria || !*memoria || !destino || !*destino) return ATO17_ERRO_ARGUMENTO;
  Request request{tipo, Text(inicio), Text(fim), Text(texto), Text(tipoArquivo)};
  if (int code = CheckRequest(request); code != ATO17_OK) return code;
  std::ifstream in(platform::NativePath(memoria), std::ios::binary);
  if (!in) return ATO17_ERRO_MEMORIA;
  std::stringstream bytes;
  bytes << in.rdbuf();
  outside::MemoryImage image;
  switch (outside::DecodeMemoryFile(bytes.str(), &image)) {
    case outside::MemoryFileState::Foreign:
      return ATO17_ERRO_ESTRANHO;
    case outside::MemoryFileState::Incomplete:
      return ATO17_ERRO_INCOMPLETO;
    case outside::MemoryFileState::Whole:
      break;
  }
  FiscalMemory memory = ReadFiscalMemory(image.fiscal);
  std::string text = Assemble(Writer(memory, request).Lines(), request.fileType);
  return outside::WriteWholeFile(platform::NativePath(destino), text) ? ATO17_OK
                                                                      : ATO17_ERRO_DESTINO;
}
