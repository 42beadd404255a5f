/*
 * Builds the printer's printouts as strings from the model's registers and detail tape, reading
 * the model without changing it. Small helpers make single lines, pad numbers and format money;
 * the reports chain them in a fixed order: DocumentHeader, a title, the body, then
 * DocumentTrailer. The COO in the header comes from the caller, while counters and totals are read
 * from the model during the call. A missing counter or total prints as zero.
 */
#include "emulator/Printouts.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "emulator/DetailTape.h"
#include "emulator/FiscalMemorySections.h"

namespace emulator {

namespace {

constexpr char kEsc = 27;

std::string Line(std::string_view text) {
  return std::string(text) + "\n";
}

std::string Dashes() {
  return Line(std::string(kPrintColumns, '-'));
}

// Centres by blanks on the left only: the 9 characters of LEITURA X get (48 - 9) / 2 = 19. The
// size is tested first because the unsigned subtraction would wrap round for a longer title.
std::string Title(std::string_view title) {
  std::string line(title.size() < kPrintColumns ? (kPrintColumns - title.size()) / 2 : 0, ' ');
  line += title;
  return std::string{kEsc, 'E', '1'} + Line(line) + std::string{kEsc, 'E', '0'};
}

// Both ends of the range count. By date, the time of day plays no part; by number, the COO is
// compared.
bool InRange(const PrinterModel::PrintedDocument& document, const ReportRange& range) {
  if (range.byDate) {
    int key = DateKey(document.when.date);
    return key >= DateKey(range.firstDate) && key <= DateKey(range.lastDate);
  }
  return document.coo >= range.first && document.coo <= range.last;
}

std::string RangeLines(const ReportRange& range, std::string_view numberName) {
  if (range.byDate) {
    return LeftRight("DATA INICIAL:", FormatDate(range.firstDate)) +
           LeftRight("DATA FINAL:", FormatDate(range.lastDate));
  }
  return LeftRight(std::string(numberName) + " INICIAL:", std::to_string(range.first)) +
         LeftRight(std::string(numberName) + " FINAL:", std::to_string(range.last));
}

}  // namespace

std::string Padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string BlankPadded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string UpperAscii(std::string text) {
  // Bytes outside a to z, accented letters included, pass unchanged, so names that differ in the
  // case of an accented letter do not match.
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

std::string LeftRight(std::string_view left, std::string_view right) {
  std::string line(left);
  // The test is strict to leave at least one blank between the sides: "COO:" and "000123" take 10
  // columns and get 38 blanks. Sides that fill 48 exactly take the other branch and make a line of
  // 49.
  if (line.size() + right.size() < kPrintColumns) {
    line.append(kPrintColumns - line.size() - right.size(), ' ');
  } else {
    line += ' ';
  }
  line += right;
  return Line(line);
}

std::string LiteralText(std::string_view text) {
  // The printer's own bytes for the accents it has; a byte the host reads as one of them is
  // sent literally.
  static constexpr std::pair<unsigned char, char> kAccents[] = {
      {0xC7, '\x80'}, {0xC9, '\x90'}, {0xC1, '\xB5'}, {0xE3, '\xC6'},
      {0xC3, '\xC7'}, {0xD3, '\xE0'}, {0xD5, '\xE5'},
  };
  static constexpr unsigned char kPrinterAccents[] = {128, 144, 160, 181, 198, 199, 214, 224, 229};
  std::string literal;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    auto accent = std::find_if(std::begin(kAccents), std::end(kAccents),
                               [byte](const auto& pair) { return pair.first == byte; });
    // Conversion comes before the literal mark because a byte can be in both lists: 0xC7 (199)
    // goes out as 128, unmarked, although 199 is itself a printer accent. 224 is only in the
    // second list, so it goes out after a backslash.
    if (accent != std::end(kAccents)) {
      literal += accent->second;
      continue;
    }
    bool special = c == '\\' || c == kEsc ||
                   std::find(std::begin(kPrinterAccents), std::end(kPrinterAccents), byte) !=
                       std::end(kPrinterAccents);
    if (special) literal += '\\';
    literal += c;
  }
  return literal;
}

std::string PrintedMoney(std::int64_t value) {
  // The last two digits are dropped, not rounded: 12345600 gives 123456 cents and prints as
  // 1.234,56. The sign is written apart, so the digits come from the absolute value.
  std::int64_t cents = std::llabs(value / 100);
  const std::string units = std::to_string(cents / 100);
  std::string text;
  if (value < 0) text += '-';
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i > 0 && (units.size() - i) % 3 == 0) text += '.';
    text += units[i];
  }
  return text.append(",").append(Padded(cents % 100, 2));
}

std::string DocumentHeader(const PrinterModel& model, std::int64_t coo) {
  // The clock is read once, so the date and time printed belong to the same moment.
  DateTime now = model.Now();
  std::string header = UserHeader(model);
  header += LeftRight(FormatDate(now.date) + " " + FormatTime(now.time), "COO:" + Padded(coo, 6));
  return header;
}

std::string DocumentTrailer(const PrinterModel& model) {
  return Dashes() +
         LeftRight(
             LiteralText(model.Text("Modelo").value_or("")),
             "ECF:" + Padded(model.Count("ECF"), 3) + " Loja:" + Padded(model.Count("Loja"), 4)) +
         Line("FAB:" + LiteralText(model.Text("NumeroSerieECF").value_or("")));
}

std::string XReadingPrintout(const PrinterModel& model, std::int64_t coo) {
  std::string image = DocumentHeader(model, coo) + Title("LEITURA X") + Dashes();
  image += Line("CONTADORES");
  for (std::string_view counter : {"COO", "GNF", "CCF", "CRO", "CRZ"}) {
    image += LeftRight(std::string(counter) + ":", Padded(model.Count(counter), 6));
  }
  image += Line("TOTALIZADORES");
  static constexpr std::pair<const char*, const char*> kTotals[] = {
      {"GT", "GRANDE TOTAL:"},
      {"TotalDiaVendaBruta", "VENDA BRUTA:"},
      {"TotalDiaDescontos", "DESCONTOS:"},
      {"TotalDiaAcrescimos", "ACR\x90SCIMOS:"},
      {"TotalDiaCancelamentosICMS", "CANCELAMENTOS:"},
  };
  for (auto [name, label] : kTotals) {
    image += LeftRight(label, PrintedMoney(model.Money(name).value_or(0)));
  }
  return image + DocumentTrailer(model);
}

std::string FiscalMemoryPrintout(const PrinterModel& model, std::int64_t coo,
                                 const ReportRange& range, bool simplified) {
  std::string image = DocumentHeader(model, coo) + Title("LEITURA DA MEM\xE0RIA FISCAL");
  image += Title(simplified ? "SIMPLIFICADA" : "COMPLETA") + Dashes();
  image += RangeLines(range, "REDU\x80\xC7O");
  image += Dashes();
  if (!simplified) image += CompleteReadingSections(model);
  // The literal is split because E is a hexadecimal digit: joined, the escape before it would take
  // in that letter too.
  image += Title(
      "REDU\x80\xE5"
      "ES DI\xB5RIAS");
  const std::vector<std::int64_t> found = ReductionsInRange(model, range);
  for (std::int64_t z : found) {
    // The date is dereferenced without a test because ReductionsInRange returns only Zs that have
    // a DataReducao. A missing VendaBrutaReducao prints as 0,00.
    image +=
        LeftRight(Padded(z, 4) + " " + FormatDate(*model.DateRegister(Indexed("DataReducao", z))),
                  PrintedMoney(model.Money(Indexed("VendaBrutaReducao", z)).value_or(0)));
  }
  if (found.empty()) image += Line("NENHUMA REDU\x80\xC7O NO PER\xD6ODO");
  return image + DocumentTrailer(model);
}

std::vector<std::int64_t> ReductionsInRange(const PrinterModel& model, const ReportRange& range) {
  std::vector<std::int64_t> found;
  // Zs run from 1 to the CRZ counter and come back in rising order. One without a date is left out
  // even of a range by number. Both ends count: 2 to 4 with CRZ at 3 gives 2 and 3, if both have
  // dates.
  for (std::int64_t z = 1; z <= model.Count("CRZ"); ++z) {
    std::optional<Date> date = model.DateRegister("DataReducao[" + std::to_string(z) + "]");
    if (!date) continue;
    bool inRange = range.byDate ? DateKey(*date) >= DateKey(range.firstDate) &&
                                      DateKey(*date) <= DateKey(range.lastDate)
                                : z >= range.first && z <= range.last;
    if (inRange) found.push_back(z);
  }
  return found;
}

std::string DetailTapePrintout(const PrinterModel& model, std::int64_t coo,
                               const ReportRange& range) {
  std::string image = DocumentHeader(model, coo) + Title("MEM\xE0RIA DE FITA DETALHE");
  image += RangeLines(range, "COO") + Dashes();
  // The stored images are joined whole, in tape order; the separate tape lines of each document
  // are not used here.
  for (const PrinterModel::PrintedDocument& document : model.DetailTape()) {
    if (InRange(document, range)) image += document.image;
  }
  return image + DocumentTrailer(model);
}

std::string PrintedCents(std::int64_t cents) {
  return PrintedMoney(MoneyFromCents(cents));
}

std::string ItemLabel(std::size_t number) {
  return Padded(static_cast<std::int64_t>(number), 3);
}

}  // namespace emulator
