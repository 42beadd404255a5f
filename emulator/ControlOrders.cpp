/*
 * Turns one line of control text into a change on a running emulator: a scripted fault, an
 * indicator, or the printer's clock. ApplyControlOrder trims and measures the line, Words splits
 * it, and Apply picks the order by its first word, with ReadFault, ReadDateTime and Step parsing
 * the arguments. Parsers answer nullopt for what they can't accept, and Apply turns that into a
 * reason text, where empty means done. Arguments are checked before the emulator is touched, so a
 * refused order changes nothing. Changes to the model are made while holding the printer's lock.
 */
#include "emulator/ControlOrders.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <vector>

#include "emulator/DateTime.h"

namespace emulator {

namespace {

// The words of an order; a word between double quotes keeps its blanks. Nullopt when a quote is
// left open.
std::optional<std::vector<std::string>> Words(std::string_view order) {
  std::vector<std::string> words;
  std::size_t i = 0;
  // A quote opens a quoted word only where a word starts; inside a bare word it is an ordinary
  // character, so a"b c" gives a"b and c".
  while (i < order.size()) {
    if (order[i] == ' ' || order[i] == '\t') {
      ++i;
    } else if (order[i] == '"') {
      std::size_t end = order.find('"', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      // Two quotes in a row give an empty word, which still counts; that lets an order pass an
      // empty text in a fixed position.
      words.emplace_back(order.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = order.find_first_of(" \t", i);
      if (end == std::string_view::npos) end = order.size();
      words.emplace_back(order.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

// The whole text must be a number: empty text, trailing characters, a leading plus or blank, and
// values past long long all give nullopt. A leading minus is accepted, so callers check the range
// themselves.
std::optional<long long> Whole(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The sane range of every number an order carries; a number outside it is refused, so no order
// overflows, wraps or leaves the printer unable to answer.
constexpr long long kMaxOccurrence = 1000000;
constexpr long long kMaxDelayMs = 600000;  // ten minutes
constexpr long long kMaxErrorCode = 99999;
constexpr int kFirstYear = 2000, kLastYear = 2099;  // the years the printer's clock keeps

bool InRange(long long value, long long low, long long high) {
  return value >= low && value <= high;
}

bool YearKept(const DateTime& when) {
  return InRange(when.date.year, kFirstYear, kLastYear);
}

// "dd/mm/yyyy" and "hh:mm:ss".
std::optional<DateTime> ReadDateTime(const std::string& date, const std::string& time) {
  // The lengths and separators are checked first, so the fixed offsets below stay inside the
  // strings.
  if (date.size() != 10 || date[2] != '/' || date[5] != '/' || time.size() != 8 || time[2] != ':' ||
      time[5] != ':') {
    return std::nullopt;
  }
  auto d = Whole(date.substr(0, 2)), mo = Whole(date.substr(3, 2)), y = Whole(date.substr(6));
  auto h = Whole(time.substr(0, 2)), mi = Whole(time.substr(3, 2)), s = Whole(time.substr(6));
  if (!d || !mo || !y || !h || !mi || !s) return std::nullopt;
  DateTime when{{static_cast<int>(*d), static_cast<int>(*mo), static_cast<int>(*y)},
                {static_cast<int>(*h), static_cast<int>(*mi), static_cast<int>(*s)}};
  // Numbers alone are not enough: the date and time must also exist. The year range is left to the
  // caller, which has its own refusal text for it.
  if (!ExistingDate(when.date) || !ExistingTime(when.time)) return std::nullopt;
  return when;
}

// "+90m", "-1h", "+2d": that many seconds. tooLong: a step beyond the span of the years the clock
// keeps (nullopt then).
std::optional<std::chrono::seconds> Step(std::string_view step, bool& tooLong) {
  tooLong = false;
  // The shortest step is a sign, one digit and a unit, such as "+5m".
  if (step.size() < 3 || (step[0] != '+' && step[0] != '-')) return std::nullopt;
  std::optional<long long> amount = Whole(step.substr(1, step.size() - 2));
  if (!amount &&
      step.substr(1, step.size() - 2).find_first_not_of("0123456789") == std::string_view::npos) {
    tooLong = true;  // digits only, past the range of a number
  }
  // The sign was already taken from the first character, so a second one, as in "+-5m", is refused
  // here.
  if (!amount || *amount < 0) return std::nullopt;
  // 100 years of 366 days, 3,162,240,000 seconds: a generous bound on any move between two kept
  // years.
  constexpr long long kMaxSeconds = (kLastYear - kFirstYear + 1) * 366LL * 86400;
  static constexpr std::pair<char, long long> kUnits[] = {
      {'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
  for (auto [unit, size] : kUnits) {
    if (step.back() != unit) continue;
    // Dividing the bound instead of multiplying the amount keeps the test itself from overflowing.
    // For days the limit is 3162240000 / 86400 = 36600, so "+36600d" passes and "+36601d" is too
    // long.
    tooLong = *amount > kMaxSeconds / size;
    if (tooLong) return std::nullopt;
    return std::chrono::seconds((step[0] == '-' ? -1 : 1) * *amount * size);
  }
  return std::nullopt;
}

// The fault an order's words from the kind on describe.
std::optional<Fault> ReadFault(const std::vector<std::string>& words) {
  // Needs at least four words; Apply checks that before calling. A known kind with a wrong word
  // count or a number out of range falls through to the final nullopt.
  const std::string& kind = words[3];
  if (kind == "error" && words.size() >= 5 && words.size() <= 7) {
    std::optional<long long> code = Whole(words[4]);
    if (code && InRange(*code, 1, kMaxErrorCode)) {
      // The code is written back from the number, so "007" is stored as "7"; the classic role pads
      // a one-digit code to two digits when it replies.
      return Fault::Error(std::to_string(*code), words.size() > 5 ? words[5] : "",
                          words.size() > 6 ? words[6] : "");
    }
  }
  if (kind == "silence" && words.size() == 4) return Fault::Silent();
  if (kind == "delay" && words.size() == 5) {
    std::optional<long long> ms = Whole(words[4]);
    if (ms && InRange(*ms, 0, kMaxDelayMs)) return Fault::Delayed(std::chrono::milliseconds(*ms));
  }
  if (kind == "garbage" && words.size() == 5) return Fault::GarbageBytes(words[4]);
  return std::nullopt;
}

// Carries out the order; empty when done, else why not.
std::string Apply(Emulator& printer, const std::vector<std::string>& w) {
  // Reads the first word unchecked, so the list must not be empty; ApplyControlOrder returns
  // earlier for a blank line.
  if (w[0] == "faults" && w.size() == 2 && w[1] == "clear") {
    printer.ClearFaults();
    return "";
  }
  if (w[0] == "fault") {
    if (w.size() < 4) return "fault <command> <occurrence> <kind> ...";
    std::optional<long long> occurrence = Whole(w[2]);
    if (!occurrence || !InRange(*occurrence, 0, kMaxOccurrence)) {
      return "occurrence: 1 to " + std::to_string(kMaxOccurrence) + ", 0 for every one";
    }
    std::optional<Fault> fault = ReadFault(w);
    if (!fault) {
      return "kind: error <code 1-" + std::to_string(kMaxErrorCode) +
             "> [texts], silence, delay <ms 0-" + std::to_string(kMaxDelayMs) +
             "> or garbage <bytes>";
    }
    // The range check above makes the narrowing to int lossless.
    printer.AddFault(w[1], static_cast<int>(*occurrence), std::move(*fault));
    return "";
  }
  if (w[0] == "indicator") {
    if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return "indicator <name> on|off";
    auto lock = printer.Lock();
    printer.Model().SetIndicator(w[1], w[2] == "on" ? 1 : 0);
    return "";
  }
  const char* const kClock = "clock set dd/mm/yyyy hh:mm:ss, or clock move +<n><s|m|h|d>";
  const std::string kYears = "the clock keeps the years " + std::to_string(kFirstYear) + " to " +
                             std::to_string(kLastYear);
  if (w[0] == "clock" && w.size() == 4 && w[1] == "set") {
    std::optional<DateTime> when = ReadDateTime(w[2], w[3]);
    if (!when) return kClock;
    if (!YearKept(*when)) return kYears;
    auto lock = printer.Lock();
    printer.Model().SetClock(*when);
    return "";
  }
  if (w[0] == "clock" && w.size() == 3 && w[1] == "move") {
    bool tooLong = false;
    std::optional<std::chrono::seconds> by = Step(w[2], tooLong);
    // Step tells the two failures apart: an oversized amount gets the year range as its reason, a
    // malformed one gets the syntax.
    if (!by) return tooLong ? kYears : kClock;
    auto lock = printer.Lock();
    // A step that fits the span can still end outside it: "+36500d" from 2024 lands after 2099.
    // The resulting year is therefore tested before moving, under the same lock, so the clock
    // can't change between the test and the move.
    if (!YearKept(AddSeconds(printer.Model().Now(), by->count()))) return kYears;
    printer.Model().MoveClock(*by);
    return "";
  }
  return "unknown order";
}

}  // namespace

// Answers "ok: " or "refused: " with the order echoed and, on refusal, the reason, as in "refused:
// foo: unknown order". Blank lines and comments get an empty answer.
std::string ApplyControlOrder(Emulator& printer, std::string_view order) {
  while (!order.empty() && (order.back() == '\r' || order.back() == ' ')) order.remove_suffix(1);
  // Measured after trimming and before splitting, so an overlong line is never parsed and only its
  // start is echoed.
  if (order.size() > kMaxControlLine) {
    return "refused: " + std::string(order.substr(0, kEchoedOrder)) + "...: longer than " +
           std::to_string(kMaxControlLine) + " bytes";
  }
  std::optional<std::vector<std::string>> words = Words(order);
  // An open quote leaves no word list, so it skips this test and is refused below.
  if (words && (words->empty() || words->front().starts_with("#"))) return "";
  const std::string why = words ? Apply(printer, *words) : "a double quote left open";
  // An order is echoed whole up to a length; the rest is marked.
  const std::string echoed = order.size() > kEchoedOrder
                                 ? std::string(order.substr(0, kEchoedOrder)) + "..."
                                 : std::string(order);
  return (why.empty() ? "ok: " : "refused: ") + echoed + (why.empty() ? "" : ": " + why);
}

}  // namespace emulator
