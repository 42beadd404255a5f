/*
 * Builds the record lines that the conversion of one Z should give, straight from the model's
 * registers and tape records, and checks the lines of a finished file. ExpectedDocumentLines
 * selects the Z's documents, reads header and rates once into a Context and hands both to one line
 * builder per kind of document. Documents stay in tape order there, because a coupon learns of its
 * cancellation from its successor; sorting with SortAsRfdFile comes afterwards. The identification
 * lines are built separately from the same printed header. RecordFields and CheckRfdFile share one
 * table of layout widths.
 */
#include "support/RfdDeriver.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "emulator/TapeRecord.h"
#include "support/TapeLines.h"

namespace testing_support {

namespace {

using emulator::ItemForm;
using emulator::PrinterModel;
using emulator::TapeItem;
using emulator::TapeKind;
using emulator::TapeRecord;

// Goes through FieldZ, so a value too wide for the field loses its leading digits: 1234567 in
// width 6 gives 234567.
std::string Z(std::int64_t value, std::size_t width) {
  return FieldZ(std::to_string(value), width);
}

std::string Ymd(const emulator::Date& date) {
  return Z(date.year, 4) + Z(date.month, 2) + Z(date.day, 2);
}

std::string Hms(const emulator::TimeOfDay& time) {
  return Z(time.hour, 2) + Z(time.minute, 2) + Z(time.second, 2);
}

// The banner lines a reader knows, blanks removed, and the brand, model and type each names.
struct Banner {
  const char* line;
  const char* brand;
  const char* model;
  // Copied from this table and not from the printer's register: the last two rows match without a
  // type in their text and still give ECF-IF.
  const char* type;
};
constexpr Banner kBanners[] = {
    {"SARVOKM4ECF-PDV", "SARVO", "KM4", "ECF-PDV"},
    {"SARVOR4ECF-IF", "SARVO", "R4", "ECF-IF"},
    {"QVNQVN/1KYTLOGGERECF-IF", "QVN", "QVN/1KYT LOGGER", "ECF-IF"},
    {"QVNQVN/2KADLOGGERECF-IF", "QVN", "QVN/2KAD LOGGER", "ECF-IF"},
    {"QVNQVN-820ECF-IF", "QVN", "QVN-820", "ECF-IF"},
    {"SARVOQT4100RP", "SARVO", "QT 4100RP", "ECF-IF"},
    {"SARVOSARVOKYT", "SARVO", "SARVO KYT", "ECF-IF"},
};

// Serial, MF letter and model every record of the conversion carries: the FAB: line (positions
// 5-25: the serial, then "A" or "B" when the printer has an additional memory) and the model of
// the banner; the printer's current user order.
struct Header {
  // The blank letter keeps its column filled when the printer has none. Brand, model and type stay
  // empty when no banner matches, and FieldB then writes blanks for them.
  std::string serial, letter = " ", model, brand, type, user = "01";

  // 43 characters, so with the three of the record code the fields special to each record start at
  // offset 46. The user order is appended without padding and must already be two digits. E00, E01
  // and E11 order these fields differently and do not use this.
  std::string Fields() const {
    return FieldB(serial, 20) + FieldB(letter, 1) + FieldB(model, 20) + user;
  }
};

Header PrintedHeader(const PrinterModel& model) {
  Header header;
  // Padding the serial to 20 puts the letter in column 21 even when the serial is shorter, as on
  // the printed line.
  std::string printed = FieldB(model.Text("NumeroSerieECF").value_or("").substr(0, 20), 20) +
                        FieldB(model.Text("MFAdicional").value_or("").substr(0, 1), 1);
  std::string s = Trimmed(printed);
  if (!s.empty() && (s.back() == 'A' || s.back() == 'B')) {
    // With a 17-character serial and letter A, the trimmed text is 21 long, so the serial becomes
    // the first 20 columns, its three padding blanks included.
    header.letter = s.substr(s.size() - 1);
    header.serial = printed.substr(0, s.size() - 1);
  } else {
    header.serial = s;
  }
  // Matters when column 21 holds something other than A, B or a blank: the text is then 21
  // characters long and this drops the last one.
  header.serial = header.serial.substr(0, 20);
  header.user = FieldZ(std::to_string(model.Count("ContadorProprietarios")), 2);
  const std::string banner =
      Normalized(model.Text("Marca").value_or("") + model.Text("Modelo").value_or("") +
                 model.Text("TipoECF").value_or(""));
  // The first row found anywhere in the joined text wins, so a more specific banner must stand
  // before one that it contains.
  for (const Banner& known : kBanners) {
    if (banner.find(known.line) != std::string::npos) {
      header.model = known.model;
      header.brand = known.brand;
      header.type = known.type;
      break;
    }
  }
  return header;
}

// The Z's rate table as the conversion reads it from the printer: slot letter by the ICMS
// indicator, rate in hundredths.
std::array<std::string, 16> RateTable(const PrinterModel& model, int crz) {
  std::array<std::string, 16> slots;
  for (int slot = 0; slot < 16; ++slot) {
    std::string nn = Z(slot, 2);
    std::string index = "[" + std::to_string(crz) + "]";
    // A missing indicator counts as 0 and gives the letter S; together with a missing rate the
    // slot reads S0000, which ReductionLines tests for in slot 0.
    bool icms = model.Indicator("Aliquota" + nn + "ICMSReducao" + index).value_or(0) != 0;
    // Money registers hold hundredths of the unit wanted here: 180000 becomes 1800, and the slot
    // reads T1800 for 18 %.
    std::int64_t rate = model.Money("Aliquota" + nn + "Reducao" + index).value_or(0) / 100;
    slots[static_cast<std::size_t>(slot)] = (icms ? "T" : "S") + Z(rate, 4);
  }
  return slots;
}

// The partial totalizer of an item from the word printed: T01 is 01 and the rate of slot 1
// (01T1200); any other word its first three characters.
std::string PartialTotalizer(const std::string& word, const std::array<std::string, 16>& rates) {
  if (!word.empty() && (word[0] == 'T' || word[0] == 'S') && word.size() >= 3) {
    // The two characters after the letter must be a slot number from 00 to 15, since they index
    // the 16 entries directly.
    int slot = std::stoi(word.substr(1, 2));
    return word.substr(1, 2) + rates[static_cast<std::size_t>(slot)];
  }
  return Trimmed(word.substr(0, 3));
}

struct Context {
  Header header;
  std::array<std::string, 16> rates;
  // The Z being converted. E17 and E18 carry this number, while E12 and E13 take theirs from the
  // tape record.
  int crz = 0;
};

struct Coupon {
  std::string e14;  // without the cancel flag's final form
  std::vector<std::string> items, payments;
};

// The E14 header: CCF before COO.
std::string CouponHeader(const Context& c, const TapeRecord& record) {
  return c.header.Fields() + Z(record.number, 6) + Z(record.coo, 6);
}

std::string ItemLine(const Context& c, const TapeRecord& record, const TapeItem& item,
                     bool couponCancelled) {
  std::int64_t quantity = item.quantity;
  // The price is kept in thousandths. With two decimals it is brought to cents, so 10000 becomes
  // 1000 (10,00); with three it stays as it is.
  std::int64_t unitValue = item.price / (item.priceDecimals == 3 ? 1 : 10);
  int decimals = item.priceDecimals;
  if (item.form == ItemForm::OneLine ||
      (item.form == ItemForm::Condensed && item.quantity == 1000 && item.priceDecimals == 2)) {
    unitValue = item.gross;  // the printed value stands for the unit value
    decimals = 2;
  }
  // The net value goes into the record; the rounding test below undoes discount and surcharge
  // again to get back to the gross value.
  std::int64_t net = item.gross - item.discount + item.surcharge;
  char flag = item.flag ? item.flag : 'T';
  // Flag A marks a total one cent away from the truncated product, and replaces a flag the item
  // brought along. Quantity is in thousandths, so 1,500 x 3,33 is 333 * 1500 / 1000 = 499; a gross
  // value of 500 gives A, one of 499 leaves the flag alone. Three-decimal prices need the divisor
  // 10000 to arrive at cents. From a unit value of 100000 or a quantity of 1000000 upwards the
  // test is not made.
  if (unitValue < 100000 && quantity < 1000000) {
    std::int64_t product = unitValue * quantity / (decimals == 3 ? 10000 : 1000);
    std::int64_t total = net + item.discount - item.surcharge;
    if (product - total == 1 || total - product == 1) flag = 'A';
  }
  // Trimmed before the cut and the test, so a description of blanks alone also gets the
  // replacement text.
  std::string description = Trimmed(item.description).substr(0, 100);
  if (description.empty()) description = "ERRO DESCRICAO";
  std::string unit = item.unit.substr(0, 3);
  // In a cancelled coupon the items keep N, because the E14 line already carries the cancellation
  // for all of them.
  const char cancel = item.cancelled && !couponCancelled ? 'S' : 'N';
  // COO comes before the coupon's number here and in E21, the reverse of E14. The last character
  // gives the decimals of the unit value, so it must follow any change made to unitValue above.
  return "E15" + c.header.Fields() + Z(record.coo, 6) + Z(record.number, 6) + Z(item.number, 3) +
         FieldB(item.code.substr(0, 14), 14) + FieldB(description, 100) + Z(quantity, 7) +
         FieldB(unit, 3) + Z(unitValue, 8) + Z(item.discount, 8) + Z(item.surcharge, 8) +
         Z(net, 14) + FieldB(PartialTotalizer(item.totalizer, c.rates), 7) + cancel + Z(0, 7) +
         Z(0, 13) + Z(0, 13) + flag + "3" + std::to_string(decimals);
}

std::vector<std::string> CouponLines(const Context& c, const TapeRecord& record, bool cancelled) {
  const emulator::TapeCoupon& coupon = record.coupon;
  // A coupon that printed no subtotal uses its total, and one with neither counts as zero. The E14
  // net value is worked out from this: 10000 with a discount of 500 gives 9500.
  std::int64_t subtotal = coupon.subtotal ? *coupon.subtotal : coupon.total.value_or(0);
  // A name without an identification number is left out, so both buyer fields are filled or the
  // name is blank.
  std::string buyerName = coupon.buyerId.empty() ? "" : coupon.buyerName;
  std::vector<std::string> lines;
  lines.push_back("E14" + CouponHeader(c, record) + Ymd(record.opened.date) + Z(subtotal, 14) +
                  Z(coupon.discount, 13) + "V" + Z(coupon.surcharge, 13) + "V" +
                  Z(subtotal + coupon.surcharge - coupon.discount, 14) + (cancelled ? "S" : "N") +
                  Z(0, 13) + "A" + FieldB(buyerName.substr(0, 40), 40) +
                  FieldZ(coupon.buyerId, 14));
  for (const TapeItem& item : coupon.items) lines.push_back(ItemLine(c, record, item, cancelled));
  for (const emulator::TapeAmount& payment : coupon.payments) {
    lines.push_back("E21" + c.header.Fields() + Z(record.coo, 6) + Z(record.number, 6) + Z(0, 6) +
                    FieldB(payment.name, 15) + Z(payment.cents, 13) + "N" + Z(0, 13));
  }
  return lines;
}

// Callers pass 0 for each counter their kind of document does not have, which prints as zeros and
// not blanks. The denomination is appended unpadded and must be two characters. Date and time are
// those of the document's end, whereas E12 and E14 use its opening.
std::string OtherDocument(const Context& c, const TapeRecord& record, const char* denomination,
                          std::int64_t gnf, std::int64_t grg, std::int64_t cdc, std::int64_t crz) {
  return "E16" + c.header.Fields() + Z(record.coo, 6) + Z(gnf, 6) + Z(grg, 6) + Z(cdc, 4) +
         Z(crz, 6) + denomination + Ymd(record.closed.date) + Hms(record.closed.time);
}

std::vector<std::string> ReductionLines(const Context& c, const PrinterModel& model,
                                        const TapeRecord& record) {
  const emulator::TapeReduction& z = record.reduction;
  const std::string crz = Z(z.crz, 6);
  std::vector<std::string> lines;
  lines.push_back("E12" + c.header.Fields() + crz + Z(record.coo, 6) + Z(z.cro, 6) +
                  Ymd(z.movement) + Ymd(record.opened.date) + Hms(record.opened.time) +
                  Z(z.grossSales, 14) + (model.Count("PermiteISS") == 15 ? "S" : "N"));
  auto e13 = [&](const std::string& name, std::int64_t cents) {
    lines.push_back("E13" + c.header.Fields() + crz + FieldB(name, 7) + Z(cents, 13));
  };
  // Used when the Z's rate lines are numbered by position instead of by slot. Counting starts at 1
  // if slot 0 has a zero rate: with S0000 there, a first rate of 18 % becomes 01T1800. Otherwise
  // the first one is 00.
  int next = c.rates[0] == "T0000" || c.rates[0] == "S0000" ? 1 : 0;
  for (const emulator::TapeReduction::Rate& rate : z.rates) {
    // The counter advances only for lines numbered by position; the others use their own slot, so
    // gaps between slots are kept.
    int number = z.percentLines ? next++ : rate.slot;
    e13(Z(number, 2) + rate.kind + Z(rate.hundredths, 4), rate.cents);
  }
  for (const emulator::TapeAmount& total : z.totals) e13(total.name, total.cents);
  // The Z is also a document of its own, hence an E16 line beside its E12. It is the one kind that
  // fills the CRZ field.
  lines.push_back(OtherDocument(c, record, "RZ", 0, 0, 0, z.crz));
  for (const emulator::TapeAmount& total : z.nonFiscal) {
    lines.push_back("E17" + c.header.Fields() + Z(c.crz, 6) + FieldB(total.name.substr(0, 15), 15) +
                    Z(total.cents, 13));
  }
  for (const emulator::TapeAmount& means : z.means) {
    lines.push_back("E18" + c.header.Fields() + Z(c.crz, 6) + FieldB(means.name.substr(0, 15), 15) +
                    Z(means.cents, 13));
  }
  return lines;
}

}  // namespace

std::string FieldZ(const std::string& value, std::size_t width) {
  std::string digits = Digits(value);
  // Cutting first also keeps the subtraction below from wrapping around, since sizes are unsigned.
  // An empty value ends up as all zeros.
  if (digits.size() > width) digits = digits.substr(digits.size() - width);
  return std::string(width - digits.size(), '0') + digits;
}

// Width counts bytes, so an accented letter fills one column only in a single-byte code page such
// as cp1252.
std::string FieldB(const std::string& value, std::size_t width) {
  std::string field = value.substr(0, width);
  field.resize(width, ' ');
  return field;
}

std::vector<std::string> ExpectedDocumentLines(const PrinterModel& model, int crz) {
  // The first Z has no predecessor and starts from 0. The range excludes the previous Z and
  // includes this one: with Z documents at COO 5 and 9, the second takes 6 to 9.
  const std::int64_t base =
      crz < 2 ? 0 : model.Count("COOReducao[" + std::to_string(crz - 1) + "]");
  const std::int64_t last = model.Count("COOReducao[" + std::to_string(crz) + "]");
  Context c{PrintedHeader(model), RateTable(model, crz), crz};

  // Pointers into the model's tape, not copies, so the model must not change while the lines are
  // built.
  std::vector<const TapeRecord*> documents;
  for (const PrinterModel::PrintedDocument& document : model.DetailTape()) {
    if (document.coo > base && document.coo <= last) documents.push_back(&document.tape);
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const TapeRecord& record = *documents[i];
    // The neighbour within this Z's range, or null for the last document; a cancellation outside
    // the range is not considered.
    const TapeRecord* next = i + 1 < documents.size() ? documents[i + 1] : nullptr;
    switch (record.kind) {
      case TapeKind::Coupon:
      case TapeKind::CancelledCoupon: {
        // A cancellation printed right after it marks it cancelled.
        bool cancelled = record.kind == TapeKind::CancelledCoupon ||
                         (next && next->kind == TapeKind::CouponCancellation);
        for (std::string& line : CouponLines(c, record, cancelled))
          lines.push_back(std::move(line));
        break;
      }
      case TapeKind::XReading:
        lines.push_back(OtherDocument(c, record, "LX", 0, 0, 0, 0));
        break;
      case TapeKind::ManagerialReport:
        lines.push_back(OtherDocument(c, record, "RG", record.number, record.counter, 0, 0));
        break;
      case TapeKind::LinkedReceipt:
        // The field has four digits, so the last four of the six-digit counter are kept: 12345 is
        // written 012345 and gives 2345.
        lines.push_back(OtherDocument(c, record, "CC", record.number, 0,
                                      std::stoll(Z(record.counter, 6).substr(2, 4)), 0));
        break;
      case TapeKind::FiscalMemoryReading:
        lines.push_back(OtherDocument(c, record, "MF", 0, 0, 0, 0));
        break;
      case TapeKind::NonFiscalReceipt:
        lines.push_back(OtherDocument(c, record, "CN", record.number, 0, 0, 0));
        break;
      case TapeKind::Reduction:
        for (std::string& line : ReductionLines(c, model, record)) lines.push_back(std::move(line));
        break;
      // A cancellation has no record of its own; it shows only in the S flag of the coupon before
      // it.
      case TapeKind::CouponCancellation:
      case TapeKind::Other:
        break;
    }
  }
  return lines;
}

std::vector<std::string> ExpectedIdentificationLines(const PrinterModel& model, int crz, bool tdm,
                                                     const SoftwareHouse& house) {
  const Header header = PrintedHeader(model);
  // Stays empty when the tape holds no such Z, and the E01 dates then come out as eight zeros.
  std::string movement;
  for (const PrinterModel::PrintedDocument& document : model.DetailTape()) {
    if (document.tape.kind == TapeKind::Reduction && document.tape.reduction.crz == crz) {
      movement = Ymd(document.tape.reduction.movement);
    }
  }
  // FieldZ keeps the rightmost digits, so cutting beforehand decides which ones survive: 1234567
  // is first cut to 123456, which the two-digit application number then reduces to 56.
  auto cut = [](const std::string& value, std::size_t width) { return value.substr(0, width); };
  std::vector<std::string> lines;
  lines.push_back("E00" + FieldB(header.serial, 20) + FieldB(header.letter, 1) + header.user +
                  FieldB(header.type, 7) + FieldB(header.brand, 20) + FieldB(header.model, 20) +
                  FieldZ(cut(house.coo, 6), 6) + FieldZ(cut(house.numeroAplicativo, 6), 2) +
                  FieldZ(Digits(house.cnpj), 14) + FieldZ(Digits(house.ie), 14) +
                  FieldZ(Digits(house.im), 14) + FieldB(house.razaoSocial, 40) +
                  FieldB(house.nomeAplicativo, 40) + FieldB(house.versao, 10) +
                  FieldB(house.linha1, 42) + FieldB(house.linha2, 42));
  // The version as the footer prints it; the recording date and time as the fiscal-memory
  // reading prints them under SOFTWARE BÁSICO.
  std::string version = model.Text("VersaoSW").value_or("");
  // Without a blank in the text, find returns npos and the whole version is kept.
  version = version.substr(0, version.find(' '));
  const std::string recorded = model.Text("DataHoraGravacaoSW").value_or("");
  // Turns day, month, year into year, month, day by position: 04/03/2024 18:00:00 gives 20240304
  // here and 180000 below. Text too short for either part leaves it empty, which FieldZ writes as
  // zeros.
  const std::string recordedDate =
      recorded.size() >= 10 ? recorded.substr(6, 4) + recorded.substr(3, 2) + recorded.substr(0, 2)
                            : "";
  const std::string recordedTime = recorded.size() > 11 ? Digits(recorded.substr(11)) : "";
  lines.push_back("E01" + FieldB(header.serial, 20) + FieldB(header.letter, 1) +
                  FieldB(header.type, 7) + FieldB(header.brand, 20) + FieldB(header.model, 20) +
                  FieldB(version, 10) + FieldZ(recordedDate, 8) + FieldZ(recordedTime, 6) +
                  Z(model.Count("ECF"), 3) + FieldZ(model.Text("CNPJ").value_or(""), 14) +
                  (tdm ? "TDM" : "MFD") + Z(crz, 6) + Z(crz, 6) + FieldZ(movement, 8) +
                  FieldZ(movement, 8) + "01.02.28" + "AC1704 01.00.00");
  if (tdm) {
    // Read once, so date and time belong to the same moment. Counters, grand total and clock are
    // the current ones, not those of the Z, so the model must be in the state it had when the file
    // under comparison was made.
    const emulator::DateTime now = model.Now();
    lines.push_back("E11" + FieldB(header.serial, 20) + FieldB(header.letter, 1) +
                    FieldB(header.model, 20) + Z(model.Count("CRZ"), 6) + Z(model.Count("CRO"), 6) +
                    Z(model.Count("COO"), 6) + Z(model.Count("GNF"), 6) + Z(model.Count("CCF"), 6) +
                    std::string(12, '0') + Z(model.Count("GRG"), 6) + std::string(6, '0') +
                    Z(model.Count("CFD"), 6) + Z(model.Money("GT").value_or(0) / 100, 18) +
                    Ymd(now.date) + Hms(now.time));
  }
  return lines;
}

void SortAsRfdFile(std::vector<std::string>& lines) {
  auto folded = [](const std::string& line) {
    std::string key;
    for (char c : line) {
      auto byte = static_cast<unsigned char>(c);
      // Besides a to z, the accented small letters of cp1252 lie 32 above their capitals, so 0xE7
      // folds to 0xC7. 0xF7 is the division sign, and the capital of 0xFF is not 32 below it, so
      // both stay unchanged.
      bool lower = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte != 0xF7 && byte != 0xFF);
      key += lower ? static_cast<char>(byte - 32) : c;
    }
    return key;
  };
  // The byte comparison on equal keys makes the order total: lines differing only in case still
  // have one fixed order, capitals first, which lets CheckRfdFile compare a sorted copy with the
  // file.
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    std::string ka = folded(a), kb = folded(b);
    return ka != kb ? ka < kb : a < b;
  });
}

namespace {

// Field widths by record code, built on first use. A row's sum is the line's full length, 72 for
// E13, so a field added to or widened in a builder above needs the same change here.
const std::map<std::string, std::vector<std::size_t>>& LayoutWidths() {
  static const std::map<std::string, std::vector<std::size_t>> kWidths = {
      {"E00", {3, 20, 1, 2, 7, 20, 20, 6, 2, 14, 14, 14, 40, 40, 10, 42, 42}},
      {"E01", {3, 20, 1, 7, 20, 20, 10, 8, 6, 3, 14, 3, 6, 6, 8, 8, 8, 15}},
      {"E02", {3, 20, 1, 20, 14, 14, 40, 120, 8, 6, 6, 18, 2}},
      {"E05", {3, 20, 1, 20, 14, 8, 6, 10}},
      {"E06", {3, 20, 1, 20, 14, 8, 6, 4}},
      {"E07", {3, 20, 1, 20, 10, 8}},
      {"E08", {3, 20, 1, 20, 14, 20}},
      {"E09", {3, 20, 1, 20, 6, 8, 6, 1}},
      {"E10", {3, 20, 1, 20, 6, 8, 6, 6, 14}},
      {"E11", {3, 20, 1, 20, 6, 6, 6, 6, 6, 12, 6, 6, 6, 18, 8, 6}},
      {"E12", {3, 20, 1, 20, 2, 6, 6, 6, 8, 8, 6, 14, 1}},
      {"E13", {3, 20, 1, 20, 2, 6, 7, 13}},
      {"E14", {3, 20, 1, 20, 2, 6, 6, 8, 14, 13, 1, 13, 1, 14, 1, 13, 1, 40, 14}},
      {"E15", {3, 20, 1, 20, 2, 6, 6, 3, 14, 100, 7, 3, 8, 8, 8, 14, 7, 1, 7, 13, 13, 1, 1, 1}},
      {"E16", {3, 20, 1, 20, 2, 6, 6, 6, 4, 6, 2, 8, 6}},
      {"E17", {3, 20, 1, 20, 2, 6, 15, 13}},
      {"E18", {3, 20, 1, 20, 2, 6, 15, 13}},
      {"E21", {3, 20, 1, 20, 2, 6, 6, 6, 15, 13, 1, 13}},
  };
  return kWidths;
}

}  // namespace

std::vector<std::string> RecordFields(const std::string& line) {
  const auto& kWidths = LayoutWidths();
  auto widths = kWidths.find(line.substr(0, 3));
  // A record without a layout comes back whole as a single field, so a comparison still shows its
  // text.
  if (widths == kWidths.end()) return {line};
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t width : widths->second) {
    // A line that is too short gives empty fields for the rest. The test also matters because
    // substr throws when it starts beyond the end.
    fields.push_back(at < line.size() ? line.substr(at, width) : "");
    at += width;
  }
  if (at < line.size()) fields.push_back(line.substr(at));  // more than the layout holds
  return fields;
}

std::vector<std::string> CheckRfdFile(const std::vector<std::string>& file) {
  std::vector<std::string> faults;
  std::vector<std::string> lines = file;
  // EAD has no layout and would count as an unknown record. Only a last line is exempt; one
  // further up is reported.
  if (!lines.empty() && lines.back().starts_with("EAD")) lines.pop_back();
  for (const std::string& line : lines) {
    auto widths = LayoutWidths().find(line.substr(0, 3));
    if (widths == LayoutWidths().end()) {
      faults.push_back("Width: unknown record: " + line);
      // There is no width to compare, but the line stays in the list for the order and serial
      // checks.
      continue;
    }
    std::size_t width = 0;
    for (std::size_t w : widths->second) width += w;
    if (line.size() != width) {
      faults.push_back("Width: " + std::to_string(line.size()) + " not " + std::to_string(width) +
                       ": " + line);
    }
  }
  std::vector<std::string> sorted = lines;
  SortAsRfdFile(sorted);
  if (sorted != lines) faults.push_back("Order: the lines are not in the RFD file's order");
  auto count = [&](const char* code) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.starts_with(code); });
  };
  // One fault covers both records, whether missing or repeated. An empty file fails here, though
  // it passes the other checks.
  if (count("E01") != 1 || count("E02") != 1) faults.push_back("Identification: E01 and E02 once");
  // Each layout begins with widths 3, 20 and 1, so serial and letter fill the 21 characters after
  // the code in every known record.
  const std::string identity = lines.empty() ? "" : lines.front().substr(3, 21);
  for (const std::string& line : lines) {
    if (line.substr(3, 21) != identity) faults.push_back("Serial: " + line);
  }
  return faults;
}

}  // namespace testing_support
