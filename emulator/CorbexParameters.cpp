/*
 * Splits a command's parameter text into named raw values and converts them on request. Parse
 * checks only the syntax and records how each value was written: quoted, between '#' or bare. The
 * typed readers find a parameter by name, insist on the form that belongs to their type and only
 * then convert it. They give nullopt alike for a missing parameter, a wrong form and a bad value,
 * so callers with optional parameters ask Has first.
 */
#include "emulator/CorbexParameters.h"

#include <array>
#include <charconv>

namespace emulator {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Gives -1 for a character that is not a hex digit, which Text uses to recognise an escape before
// decoding it.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole text must be consumed: "12x", an empty text and a number too large for int all give
// nullopt. from_chars takes a leading minus but no plus or blanks.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits "a/b/c" (or "a:b:c") into three numbers.
std::optional<std::array<int, 3>> ThreeNumbers(std::string_view text, char separator) {
  std::array<int, 3> numbers{};
  for (int i = 0; i < 3; ++i) {
    // The last part takes all that remains, so a surplus separator lands in it and fails as a
    // number: in "1/2/3/4" the third part is "3/4".
    std::size_t end = i < 2 ? text.find(separator) : text.size();
    if (end == std::string_view::npos) return std::nullopt;
    std::optional<int> number = Number(text.substr(0, end));
    if (!number) return std::nullopt;
    numbers[i] = *number;
    text.remove_prefix(i < 2 ? end + 1 : end);
  }
  return numbers;
}

}  // namespace

// Stops at the first malformed pair and returns nothing of the pairs before it. An empty or blank
// text is valid and gives no parameters.
std::optional<CorbexParameters> CorbexParameters::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string reason) -> std::optional<CorbexParameters> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  CorbexParameters parsed;
  parsed.source_ = text;
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && IsBlank(text[at])) ++at;
  };
  // Each pass starts on a non-blank character and reads one pair.
  for (skipBlanks(); at < text.size(); skipBlanks()) {
    std::size_t nameStart = at;
    while (at < text.size() && text[at] != '=' && !IsBlank(text[at])) ++at;
    Parameter parameter;
    parameter.name = text.substr(nameStart, at - nameStart);
    skipBlanks();
    // Catches a word with no '=' after it and a '=' with no name before it. In "A B=1" the name A
    // is followed by B, so the text is refused.
    if (parameter.name.empty() || at >= text.size() || text[at] != '=') {
      return fail("Parametro sem valor: " + std::string(text.substr(nameStart, at - nameStart)));
    }
    ++at;
    skipBlanks();
    if (at < text.size() && (text[at] == '"' || text[at] == '#')) {
      char mark = text[at];
      // The search looks for the bare mark and knows no escapes. This is why a quote inside a text
      // has to be written \x22, which contains no '"' character.
      std::size_t close = text.find(mark, at + 1);
      if (close == std::string_view::npos) return fail("Valor sem fechamento em " + parameter.name);
      parameter.form = mark == '"' ? Form::Quoted : Form::Hashed;
      parameter.value = text.substr(at + 1, close - at - 1);
      at = close + 1;
    } else {
      std::size_t valueStart = at;
      while (at < text.size() && !IsBlank(text[at])) ++at;
      // A bare value may be empty, as in "A=" at the end of the text; it is left to the typed
      // readers to refuse it.
      parameter.value = text.substr(valueStart, at - valueStart);
    }
    parsed.parameters_.push_back(std::move(parameter));
  }
  return parsed;
}

// Parse keeps repeated names, and the first one given is the one found here.
const CorbexParameters::Parameter* CorbexParameters::Find(std::string_view name) const {
  for (const Parameter& parameter : parameters_) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

std::optional<std::string> CorbexParameters::Text(std::string_view name) const {
  const Parameter* parameter = Find(name);
  if (!parameter || parameter->form != Form::Quoted) return std::nullopt;
  const std::string& raw = parameter->value;
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // An escape needs all four characters, a backslash, x and two hex digits; anything else is
    // copied as it stands. For \x22 the value is 2 * 16 + 2 = 34, the double quote, and i then
    // skips the three characters after the backslash.
    if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x' && HexValue(raw[i + 2]) >= 0 &&
        HexValue(raw[i + 3]) >= 0) {
      text += static_cast<char>(HexValue(raw[i + 2]) * 16 + HexValue(raw[i + 3]));
      i += 3;
    } else {
      text += raw[i];
    }
  }
  return text;
}

std::optional<Date> CorbexParameters::DateValue(std::string_view name) const {
  const Parameter* parameter = Find(name);
  if (!parameter || parameter->form != Form::Hashed) return std::nullopt;
  auto numbers = ThreeNumbers(parameter->value, '/');
  if (!numbers) return std::nullopt;
  int year = (*numbers)[2];
  // Counts the characters after the last '/', because the number alone cannot tell 24 from 0024.
  // For 05/03/24 this is 8 - 5 - 1 = 2, so the year becomes 2024. A '/' is sure to be there once
  // ThreeNumbers has succeeded.
  std::size_t yearDigits = parameter->value.size() - parameter->value.rfind('/') - 1;
  if (yearDigits <= 2) year += 2000;
  const Date date{(*numbers)[0], (*numbers)[1], year};
  if (!ExistingDate(date)) return std::nullopt;
  return date;
}

std::optional<TimeOfDay> CorbexParameters::TimeValue(std::string_view name) const {
  const Parameter* parameter = Find(name);
  if (!parameter || parameter->form != Form::Hashed) return std::nullopt;
  auto numbers = ThreeNumbers(parameter->value, ':');
  if (!numbers) return std::nullopt;
  // All three parts are required, so #10:30# is refused before this point.
  const TimeOfDay time{(*numbers)[0], (*numbers)[1], (*numbers)[2]};
  if (!ExistingTime(time)) return std::nullopt;
  return time;
}

std::optional<std::int64_t> CorbexParameters::Integer(std::string_view name) const {
  return Decimal(name, 0);
}

// Works on digits only, without floating point, so no amount is rounded. Surplus decimals are
// refused, not cut off: "12,345" with 2 places gives nullopt.
std::optional<std::int64_t> CorbexParameters::Decimal(std::string_view name, int places) const {
  const Parameter* parameter = Find(name);
  if (!parameter || parameter->form != Form::Bare) return std::nullopt;
  std::string_view text = parameter->value;
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::size_t point = text.find_first_of(",.");
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  // At least one digit place before the separator is demanded, so ",5" is refused while "0,5" is
  // taken.
  if (whole.empty() || static_cast<int>(fraction.size()) > places) return std::nullopt;
  std::string digits = std::string(whole) + std::string(fraction);
  // Pads the fraction to the full scale: "12,5" with 2 places becomes "125", then "1250".
  digits.append(places - fraction.size(), '0');
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Also refuses a value beyond 64 bits and a second separator, which stops from_chars before the
  // end.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<bool> CorbexParameters::Boolean(std::string_view name) const {
  const Parameter* parameter = Find(name);
  if (!parameter || parameter->form != Form::Bare) return std::nullopt;
  std::string lower;
  // Lowers ASCII letters only, which is enough for the words compared below.
  for (char c : parameter->value) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return std::nullopt;
}

}  // namespace emulator
