/*
 * Checks the text of a Sintegra file and, separately, derives the records it should hold from RFD
 * lines, so a test can compare the two. The checks work on the lines cut from the text, except the
 * width check, which reads the raw text because it also judges the line ends. The deriver makes
 * one pass over the RFD lines, collecting 60 records by date, items and 75 candidates, then sums
 * the items by day and month and puts the records in file order. RfdLinesOfZs and SetCompany
 * prepare its input, and ExpectSintegraRecords compares its output. The layout table serves both
 * the digit check and the splitting into fields.
 */
#include "support/SintegraFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "support/RfdDeriver.h"
#include "support/TextLines.h"

namespace testing_support {

namespace {

// A field of a record layout: width and form (Z digits, B text, F fixed text).
struct Field {
  std::size_t width;
  char form;
};

const std::vector<Field>* Layout(const std::string& record) {
  // The widths of each layout add up to 126, the line length CheckWidth demands, as in 60A:
  // 3+8+20+4+12+79. Readers walk them with a running offset, so one changed width shifts the
  // fields after it.
  static const std::map<std::string, std::vector<Field>> kLayouts = {
      {"10",
       {{2, 'F'},
        {14, 'Z'},
        {14, 'B'},
        {35, 'B'},
        {30, 'B'},
        {2, 'B'},
        {10, 'Z'},
        {8, 'Z'},
        {8, 'Z'},
        {3, 'F'}}},
      {"11", {{2, 'F'}, {34, 'B'}, {5, 'Z'}, {22, 'B'}, {15, 'B'}, {8, 'Z'}, {28, 'B'}, {12, 'Z'}}},
      {"60M",
       {{3, 'F'},
        {8, 'Z'},
        {20, 'B'},
        {3, 'Z'},
        {2, 'F'},
        {6, 'Z'},
        {6, 'Z'},
        {6, 'Z'},
        {3, 'Z'},
        {16, 'Z'},
        {16, 'Z'},
        {37, 'B'}}},
      {"60A", {{3, 'F'}, {8, 'Z'}, {20, 'B'}, {4, 'B'}, {12, 'Z'}, {79, 'B'}}},
      {"60D",
       {{3, 'F'},
        {8, 'Z'},
        {20, 'B'},
        {14, 'B'},
        {13, 'Z'},
        {16, 'Z'},
        {16, 'Z'},
        {4, 'B'},
        {13, 'Z'},
        {19, 'B'}}},
      {"60I",
       {{3, 'F'},
        {8, 'Z'},
        {20, 'B'},
        {2, 'F'},
        {6, 'Z'},
        {3, 'Z'},
        {14, 'B'},
        {13, 'Z'},
        {13, 'Z'},
        {12, 'Z'},
        {4, 'B'},
        {12, 'Z'},
        {16, 'B'}}},
      {"60R",
       {{3, 'F'}, {6, 'Z'}, {14, 'B'}, {13, 'Z'}, {16, 'Z'}, {16, 'Z'}, {4, 'B'}, {54, 'B'}}},
      {"75",
       {{2, 'F'},
        {8, 'Z'},
        {8, 'Z'},
        {14, 'B'},
        {8, 'B'},
        {53, 'B'},
        {6, 'B'},
        {5, 'Z'},
        {4, 'Z'},
        {5, 'Z'},
        {13, 'Z'}}},
      {"90",
       {{2, 'F'},
        {14, 'Z'},
        {14, 'B'},
        {2, 'F'},
        {8, 'Z'},
        {2, 'F'},
        {8, 'Z'},
        {2, 'F'},
        {8, 'Z'},
        {65, 'B'},
        {1, 'F'}}},
  };
  auto layout = kLayouts.find(record.substr(0, record.compare(0, 2, "60") == 0 ? 3 : 2));
  return layout == kLayouts.end() ? nullptr : &layout->second;
}

// True for empty text as well, so a caller that needs a filled field must compare the length too,
// as CheckDigits does.
bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Type(const std::string& record) {
  return record.substr(0, record.compare(0, 2, "60") == 0 ? 3 : 2);
}

// Rank of a record in the file's order and, for the 60 records of a date, the date.
std::pair<int, std::string> OrderKey(const std::string& record) {
  static const std::map<std::string, int> kRanks = {{"10", 0},  {"11", 1},  {"60M", 2},
                                                    {"60A", 2}, {"60D", 2}, {"60I", 2},
                                                    {"60R", 3}, {"75", 4},  {"90", 5}};
  static const std::map<std::string, char> kWithinDate = {
      {"60M", '0'}, {"60A", '1'}, {"60D", '2'}, {"60I", '3'}};
  auto rank = kRanks.find(Type(record));
  // An unknown type ranks behind 90, so a known record that follows it counts as out of order.
  if (rank == kRanks.end()) return {9, ""};
  auto within = kWithinDate.find(Type(record));
  // The letter's digit comes after the date, so the date decides first: a 60I of 20240105 gives
  // "202401053", which is below "202401060" for the 60M of the next day. Types without a digit get
  // empty text and are ordered by rank alone.
  return {rank->second, within == kWithinDate.end() ? "" : record.substr(3, 8) + within->second};
}

// Every fourth year counts as a leap year, which holds from 1901 to 2099.
int LastDay(int month, int year) {
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  return 31;
}

std::string Zn(std::int64_t value, std::size_t width) {
  return FieldZ(std::to_string(value), width);
}

void CheckWidth(const std::string& text, std::vector<std::string>& faults) {
  std::size_t start = 0, number = 1;
  for (; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    // The test for end == start comes before text[end - 1], which for an empty line would be the
    // character of the line before, or lie outside the text on the first line.
    if (end == std::string::npos || end == start || text[end - 1] != '\r') {
      faults.push_back("Width126: line " + std::to_string(number) + " does not end in CR LF");
      // Without a line feed there is no next start: end + 1 would wrap round to 0 and the loop
      // would begin again.
      if (end == std::string::npos) break;
    } else if (end - 1 - start != 126) {
      faults.push_back("Width126: line " + std::to_string(number) + " has " +
                       std::to_string(end - 1 - start) + " characters");
    }
    start = end + 1;
  }
}

void CheckOrder(const std::vector<std::string>& lines, std::vector<std::string>& faults) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Only a drop in the key is a fault, so neighbours with equal keys, such as two 60A of one
    // date, may stand in either order.
    if (OrderKey(lines[i]) < OrderKey(lines[i - 1])) {
      faults.push_back("Order: line " + std::to_string(i + 1) + " (" + Type(lines[i]) + ") after " +
                       Type(lines[i - 1]));
    }
  }
  if (!lines.empty() && Type(lines.back()) != "90") faults.push_back("Order: 90 is not last");
}

void CheckPeriod(const std::vector<std::string>& lines, std::vector<std::string>& faults) {
  std::string first, last;
  for (const std::string& line : lines) {
    if (Type(line) != "60M") continue;
    const std::string month = line.substr(3, 6);
    // Months are YYYYMM text, so comparing them as strings compares them by time.
    if (first.empty() || month < first) first = month;
    if (last.empty() || month > last) last = month;
  }
  // The period takes characters 108 to 123, so a first line shorter than 123 cannot be read here
  // and is passed over.
  if (first.empty() || lines.empty() || lines[0].size() < 123) return;
  // With 60M months from 202401 to 202402 this gives "20240101" + "202402" + "29", the 16
  // characters of both dates.
  const std::string expected =
      first + "01" + last +
      Zn(LastDay(std::stoi(last.substr(4, 2)), std::stoi(last.substr(0, 4))), 2);
  if (lines[0].substr(107, 16) != expected) {
    faults.push_back("Period: record 10 holds " + lines[0].substr(107, 16) + ", expected " +
                     expected);
  }
}

void CheckCounts(const std::vector<std::string>& lines, std::vector<std::string>& faults) {
  // The last line is read as the 90 whatever its type; CheckOrder is the one that reports another
  // type there.
  if (lines.empty() || lines.back().size() < 126) return;
  const std::string& r90 = lines.back();
  std::int64_t type60 = 0, type75 = 0;
  for (const std::string& line : lines) {
    type60 += line.compare(0, 2, "60") == 0;
    type75 += line.compare(0, 2, "75") == 0;
  }
  auto expect = [&](const std::string& what, const std::string& found, const std::string& want) {
    if (found != want) faults.push_back("Counts90: " + what + " " + found + ", expected " + want);
  };
  expect("CNPJ and IE", r90.substr(2, 28), lines[0].substr(2, 28));
  expect("type 60", r90.substr(30, 10), "60" + Zn(type60, 8));
  expect("type 75", r90.substr(40, 10), "75" + Zn(type75, 8));
  // The total includes the 90 record itself, since lines holds it too.
  expect("all", r90.substr(50, 10), "99" + Zn(static_cast<std::int64_t>(lines.size()), 8));
  expect("last character", r90.substr(125, 1), "1");
}

void CheckRepeats(const std::vector<std::string>& lines, std::vector<std::string>& faults) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == lines[i - 1]) {
      faults.push_back("NoRepeats: line " + std::to_string(i + 1) + " repeats the one before");
    } else if (Type(lines[i]) == "75" && Type(lines[i - 1]) == "75" &&
               lines[i].substr(2, 30) == lines[i - 1].substr(2, 30)) {
      faults.push_back("NoRepeats: 75 at line " + std::to_string(i + 1) +
                       " repeats the dates and product before");
    }
  }
}

void CheckDigits(const std::vector<std::string>& lines, std::vector<std::string>& faults) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<Field>* layout = Layout(lines[i]);
    if (!layout) {
      faults.push_back("Digits: line " + std::to_string(i + 1) + " has no known type");
      continue;
    }
    std::size_t at = 0;
    for (std::size_t f = 0; f < layout->size(); ++f) {
      const Field& field = (*layout)[f];
      // A line that ends early gives short or empty values here, and the length test below then
      // reports each Z field that is cut off.
      const std::string value = at < lines[i].size() ? lines[i].substr(at, field.width) : "";
      if (field.form == 'Z' && (value.size() != field.width || !AllDigits(value))) {
        faults.push_back("Digits: line " + std::to_string(i + 1) + " (" + Type(lines[i]) +
                         ") field " + std::to_string(f + 1) + " is \"" + value + "\"");
      }
      at += field.width;
    }
  }
}

// ---- the deriver ----

std::string Trim(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  std::size_t start = text.find_first_not_of(' ');
  return end == std::string::npos ? "" : text.substr(start, end - start + 1);
}

// Drops everything but the digits, separators and sign included, so "1.234,56" becomes 123456 and
// text without digits becomes 0. Decimal places must therefore be known from elsewhere, as Scaled
// takes them.
std::int64_t Number(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.empty() ? 0 : std::stoll(digits);
}

// Tax code of an item's totalizer (a rate: its digits, Z 4) and of a Z totalizer (a rate: its
// characters, B 4; cancellations and discounts).
std::string ItemCode(const std::string& name, bool ofZ = false) {
  const std::string rate = name.size() > 3 ? name.substr(3, 4) : "";
  if (name == "F1" || name == "I1" || name == "N1") return name.substr(0, 1) + "   ";
  // The three names are listed because their S is the second letter; the last test catches longer
  // names with S in third place, which must not reach the rate below.
  if (name == "FS1" || name == "IS1" || name == "NS1" || (name.size() >= 3 && name[2] == 'S')) {
    return "ISS ";
  }
  return ofZ ? FieldB(rate, 4) : FieldZ(rate, 4);
}
// Cancellations and discounts must be picked out first: ItemCode would take characters 4 onward of
// "Can-T" for a rate.
std::string ZCode(const std::string& name) {
  if (name == "Can-T" || name == "Can-S") return "CANC";
  if (name == "DT" || name == "DS") return "DESC";
  return ItemCode(name, true);
}

// The rate is in hundredths of a percent, and both branches drop the remainder. Below 1000000 the
// full rate counts: 12345 at 1800 gives 2222. From 1000000 on, the rate is first cut to whole
// percents, so 1850 on 1000000 gives 180000. Codes without digits, such as "CANC", arrive as rate
// 0 and give 0.
std::int64_t Icms(std::int64_t rate, std::int64_t base) {
  return base < 1000000 ? base * rate / 10000 : base * (rate / 100) / 100;
}

// Brings a value with the given number of decimals to target decimals; empty decimals mean it
// already has them. Going up appends zeros (2 with "0" to 3 gives 2000), going down rounds half up
// one digit at a time (12345 with "3" to 2 gives 1235).
std::int64_t Scaled(std::int64_t value, const std::string& decimals, int target) {
  int d = decimals.empty() ? target : decimals[0] - '0';
  for (; d < target; ++d) value *= 10;
  for (; d > target; --d) value = (value + 5) / 10;
  return value;
}

// The quantity is in thousandths and the unit price in hundredths, as Scaled leaves them; tax is a
// four-character code, "CANC" for a cancelled item.
struct Item {
  std::string date, serial, code, tax;
  std::int64_t quantity = 0, unit = 0, base = 0;
};

struct Sums {
  std::string date, serial, tax;
  std::int64_t quantity = 0, value = 0, base = 0;
  void Add(const Item& item) {
    // The texts are overwritten, so a sum carries the serial and tax code of the item added last.
    date = item.date;
    serial = item.serial;
    tax = item.tax;
    quantity += item.quantity;
    // The division by 1000 takes the thousandths out of the quantity and truncates for each item
    // before summing: 1500 at 299 adds 448, not 448.5.
    value += item.quantity * item.unit / 1000;
    base += item.base;
  }
};

}  // namespace

std::vector<std::string> CheckSintegraFile(const std::string& text,
                                           const std::vector<std::string>& only) {
  const std::vector<std::string> lines = CrLfLines(text);
  using Check = void (*)(const std::vector<std::string>&, std::vector<std::string>&);
  const std::pair<const char*, Check> checks[] = {
      {"Order", CheckOrder},       {"Period", CheckPeriod}, {"Counts90", CheckCounts},
      {"NoRepeats", CheckRepeats}, {"Digits", CheckDigits},
  };
  // An empty list selects every check. A name that matches none selects nothing, so a misspelt one
  // yields an empty result that looks like a pass.
  auto wanted = [&](const std::string& name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
  };
  std::vector<std::string> faults;
  if (wanted("Width126")) CheckWidth(text, faults);
  for (auto [name, check] : checks) {
    if (wanted(name)) check(lines, faults);
  }
  return faults;
}

std::vector<std::string> SintegraFields(const std::string& record) {
  const std::vector<Field>* layout = Layout(record);
  if (!layout) return {record};
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (const Field& field : *layout) {
    fields.push_back(at < record.size() ? record.substr(at, field.width) : "");
    at += field.width;
  }
  // Characters beyond the layout become one more field, so a record that is too long still differs
  // in a comparison.
  if (at < record.size()) fields.push_back(record.substr(at));
  return fields;
}

std::vector<std::string> ExpectedSintegraRecords(const std::vector<std::string>& rfdLines,
                                                 const std::vector<std::string>& firstCoo,
                                                 int ecfNumber, const SintegraRun& run) {
  // The 60 records of each date, 60I apart; the products of each 75 (date, code) first seen.
  std::map<std::string, std::vector<std::string>> byDate60, byDate60I;
  std::map<std::string, std::string> zDates;  // CRZ: movement date
  // Amounts for ISS, CANC and DESC by date and serial, held back until all lines are read because
  // several totalizers share one code.
  std::map<std::pair<std::string, std::string>, std::map<std::string, std::int64_t>> pending;
  std::vector<Item> items;
  std::set<std::string> seventyFive;
  std::size_t zIndex = 0;
  std::string couponDate;
  bool couponCancelled = false;

  for (const std::string& line : rfdLines) {
    std::vector<std::string> f = RecordFields(line);
    const std::string type = f[0];
    if (type == "E12") {
      const std::string date = f[8];
      // Remembered for the E13 lines, which name their Z only by its CRZ; an E12 must therefore
      // come before its E13s.
      zDates[f[5]] = date;
      // Reads zIndex before firstCoo.at advances it below, so both lists are taken at the same Z.
      // Each needs an entry for every E12, or at() throws.
      const std::string& grandTotal =
          run.grandTotals.empty() ? run.grandTotal : run.grandTotals.at(zIndex);
      byDate60[date].push_back("60M" + date + FieldB(f[1], 20) + Zn(ecfNumber, 3) + "2D" +
                               FieldZ(firstCoo.at(zIndex++), 6) + FieldZ(f[6], 6) +
                               FieldZ(f[5], 6) + FieldZ(f[7], 3) + FieldZ(f[11], 16) +
                               FieldZ(grandTotal, 16) + std::string(37, ' '));
    } else if (type == "E13") {
      const std::string name = Trim(f[6]);
      if (Number(f[7]) == 0 || name == "OPNF" || name == "AT" || (run.binary && name == "AS")) {
        continue;
      }
      const std::string date = zDates[f[5]];
      const std::string code = ZCode(name);
      if (code == "ISS " || code == "CANC" || code == "DESC") {
        // "Can-T" with 500 and "Can-S" with 200 on one date and serial end up as a single CANC of
        // 700.
        pending[{date, FieldB(f[1], 20)}][code] += Number(f[7]);
      } else {
        byDate60[date].push_back("60A" + date + FieldB(f[1], 20) + code + FieldZ(f[7], 12) +
                                 std::string(79, ' '));
      }
    } else if (type == "E14") {
      // Items carry no date of their own here: each E15 takes the date and cancellation of the
      // last E14 before it.
      couponDate = f[7];
      couponCancelled = f[14] == "S";
    } else if (type == "E15") {
      const std::string name = Trim(f[16]);
      // A cancelled coupon marks all its items, a cancelled item only itself. Such items have the
      // code CANC and so are not dropped by the 0000 test that follows.
      const std::string tax = couponCancelled || f[17] == "S" ? "CANC" : ItemCode(name);
      // Leaving here, before the item is stored, keeps it out of the 60I, 60D, 60R and 75 records
      // alike.
      if (run.binary && tax == "0000") continue;
      Item item{couponDate,
                FieldB(f[1], 20),
                f[8],
                tax,
                Scaled(Number(f[10]), f[22], 3),
                Scaled(Number(f[12]), f[23], 2),
                Number(f[15])};
      const std::int64_t icms = Icms(Number(tax), item.base);
      byDate60I[couponDate].push_back("60I" + couponDate + item.serial + "2D" + FieldZ(f[5], 6) +
                                      FieldZ(f[7], 3) + item.code + Zn(item.quantity, 13) +
                                      Zn(item.unit, 13) + Zn(item.base, 12) + tax + Zn(icms, 12) +
                                      std::string(16, ' '));
      items.push_back(item);
      // Both dates are the coupon's. The tax comes from ItemCode and not from tax, so a cancelled
      // item still gives its product's own code.
      const std::string r75 = "75" + couponDate + couponDate + item.code + std::string(8, ' ') +
                              FieldB(f[9], 53) + FieldB(f[11], 6) + "00000" +
                              FieldZ(ItemCode(name), 4) + "00000" + std::string(13, '0');
      seventyFive.insert(r75);
    }
  }
  for (const auto& [key, codes] : pending) {
    for (const auto& [code, value] : codes) {
      byDate60[key.first].push_back("60A" + key.first + key.second + code + Zn(value, 12) +
                                    std::string(79, ' '));
    }
  }

  // 60D per (date, product) and 60R per (month, product), cancelled items apart.
  std::map<std::pair<std::string, std::string>, Sums> daily, monthly, monthlyCancelled;
  for (const Item& item : items) {
    if (item.tax != "CANC") daily[{item.date, item.code}].Add(item);
    (item.tax == "CANC" ? monthlyCancelled : monthly)[{item.date.substr(0, 6), item.code}].Add(
        item);
  }
  if (run.with60D) {
    for (const auto& [key, s] : daily) {
      // A day's sum without quantity or base gives no 60D; the monthly sums below have no such
      // test.
      if (s.quantity == 0 || s.base == 0) continue;
      byDate60[key.first].push_back("60D" + key.first + s.serial + key.second + Zn(s.quantity, 13) +
                                    Zn(s.value, 16) + Zn(s.base, 16) + s.tax +
                                    Zn(Icms(Number(s.tax), s.base), 13) + std::string(19, ' '));
    }
  }
  std::vector<std::string> records60R;
  if (run.with60R) {
    for (const auto* sums : {&monthly, &monthlyCancelled}) {
      for (const auto& [key, s] : *sums) {
        // The key's YYYYMM is turned to MMYYYY: 202403 is written as 032024. The later sort
        // compares this text, so the month weighs more than the year.
        records60R.push_back("60R" + key.first.substr(4, 2) + key.first.substr(0, 4) + key.second +
                             Zn(s.quantity, 13) + Zn(s.value, 16) + Zn(s.base, 16) + s.tax +
                             std::string(54, ' '));
      }
    }
  }

  std::string firstMonth, lastMonth;
  for (const auto& [date, records] : byDate60) {
    for (const std::string& r : records) {
      if (r.compare(0, 3, "60M") != 0) continue;
      // The map runs through the dates in ascending order, so the first 60M found is the earliest
      // and the last one seen the latest.
      if (firstMonth.empty()) firstMonth = date.substr(0, 6);
      lastMonth = date.substr(0, 6);
    }
  }
  const std::string period =
      firstMonth.empty()
          ? run.period
          : firstMonth + "01" + lastMonth +
                Zn(LastDay(std::stoi(lastMonth.substr(4, 2)), std::stoi(lastMonth.substr(0, 4))),
                   2);

  std::vector<std::string> records;
  std::string r10 = run.record10;
  // Position 107 is where the placeholder of SetCompany begins. The period must be 16 characters
  // long, or the fields behind it shift.
  r10.replace(107, 16, period);
  records.push_back(r10);
  records.push_back(run.record11);
  std::set<std::string> dates;
  // Dates are gathered from both maps, so a day that has only 60I records is not lost.
  for (const auto& [date, r] : byDate60) dates.insert(date);
  for (const auto& [date, r] : byDate60I) dates.insert(date);
  for (const std::string& date : dates) {
    std::vector<std::string> within = byDate60[date];
    // Equal keys fall back to the whole text, which gives the 60A records of a date a fixed order
    // by serial and code, whatever order they were collected in.
    std::sort(within.begin(), within.end(), [](const std::string& a, const std::string& b) {
      return OrderKey(a) != OrderKey(b) ? OrderKey(a) < OrderKey(b) : a < b;
    });
    for (const std::string& r : within) records.push_back(r);
    if (run.with60I) {
      std::vector<std::string> items60I = byDate60I[date];
      std::sort(items60I.begin(), items60I.end());
      for (const std::string& r : items60I) records.push_back(r);
    }
  }
  std::sort(records60R.begin(), records60R.end());
  for (const std::string& r : records60R) records.push_back(r);
  std::string lastKey;
  // The set holds whole records, so among those with equal dates and product the one whose
  // remaining text sorts lowest is kept, not the one sold first.
  for (const std::string& r : seventyFive) {  // sorted; the first of each dates and product
    if (r.substr(2, 30) == lastKey) continue;
    lastKey = r.substr(2, 30);
    records.push_back(r);
  }
  std::int64_t type60 = 0, type75 = 0;
  for (const std::string& r : records) {
    type60 += r.compare(0, 2, "60") == 0;
    type75 += r.compare(0, 2, "75") == 0;
  }
  // The 90 is not in records yet, hence the + 1. Its fields fill 60 characters; blanks up to 125
  // and the closing "1" make 126.
  std::string r90 = "90" + FieldZ(run.cnpj, 14) + FieldB(run.ie, 14) + "60" + Zn(type60, 8) + "75" +
                    Zn(type75, 8) + "99" + Zn(static_cast<std::int64_t>(records.size()) + 1, 8);
  r90.resize(125, ' ');
  records.push_back(r90 + "1");
  return records;
}

void ExpectSintegraRecords(const std::string& file, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = CrLfLines(file);
  for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
    const std::string made = i < lines.size() ? lines[i] : "<none>";
    const std::string wanted = i < expected.size() ? expected[i] : "<none>";
    EXPECT_EQ(SintegraFields(made), SintegraFields(wanted)) << "record " << i + 1;
  }
}

void SetCompany(SintegraRun& run, const std::string& cnpj, const std::string& ie) {
  run.cnpj = cnpj;
  run.ie = ie;
  // The fields before the placeholder take 107 characters: 2+14+14+35+30+2+10. The company texts
  // are picked by index because the records use another order than the array.
  run.record10 = "10" + FieldZ(cnpj, 14) + FieldB(ie, 14) + FieldB(kSintegraCompany[0], 35) +
                 FieldB(kSintegraCompany[5], 30) + "SP" + FieldZ(kSintegraCompany[8], 10) +
                 "xxxxxxxxyyyyyyyy331";
  run.record11 = "11" + FieldB(kSintegraCompany[1], 34) + FieldZ(kSintegraCompany[2], 5) +
                 FieldB(kSintegraCompany[3], 22) + FieldB(kSintegraCompany[4], 15) +
                 FieldZ(kSintegraCompany[6], 8) + FieldB(kSintegraCompany[9], 28) +
                 FieldZ(kSintegraCompany[7], 12);
}

ModelRfdLines RfdLinesOfZs(const emulator::PrinterModel& model, int first, int last) {
  ModelRfdLines result;
  for (int crz = first; crz <= last; ++crz) {
    for (std::string& line : ExpectedDocumentLines(model, crz)) {
      result.lines.push_back(std::move(line));
    }
    // The COO after the previous Z's: if Z 2 was document 57, the first COO for Z 3 is 58.
    result.firstCoo.push_back(
        crz < 2 ? "1"
                : std::to_string(model.Count("COOReducao[" + std::to_string(crz - 1) + "]") + 1));
    // Searches the whole tape for this Z's reduction, so grandTotals follows the CRZ order of
    // firstCoo; ExpectedSintegraRecords reads both by position.
    for (const emulator::PrinterModel::PrintedDocument& document : model.DetailTape()) {
      if (document.tape.kind == emulator::TapeKind::Reduction &&
          document.tape.reduction.crz == crz) {
        result.grandTotals.push_back(std::to_string(document.tape.reduction.grandTotal));
      }
    }
  }
  return result;
}

}  // namespace testing_support
