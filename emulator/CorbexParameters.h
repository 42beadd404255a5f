// The parameter text of a Corbex command: blank-separated name=value pairs (blanks around "=" are
// allowed). A value is a quoted text ("..."; a double quote inside is written \x22), a date or
// time between '#' (#dd/mm/yyyy#, #hh:mm:ss#), or a bare word up to the next blank (numbers with
// a decimal comma, true/false, codes such as T1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/DateTime.h"

namespace emulator {

class CorbexParameters {
 public:
  enum class Form { Quoted, Hashed, Bare };
  struct Parameter {
    std::string name;
    Form form = Form::Bare;
    std::string value;  // between the quotes or '#', as received
  };

  // Parses text; nullopt (and the reason in error) when it is not a list of pairs.
  static std::optional<CorbexParameters> Parse(std::string_view text, std::string* error = nullptr);

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // A quoted value with its \xHH escapes decoded ("\n" stays two characters: the printer's line
  // break mark inside printed texts).
  std::optional<std::string> Text(std::string_view name) const;
  // A #dd/mm/yyyy# (or #dd/mm/yy#, taken as 20yy) value that is a day of the calendar, and a
  // #hh:mm:ss# value that is a time of day; nullopt for any other (31/02, 00/00/0000, 25:99:99).
  std::optional<Date> DateValue(std::string_view name) const;
  std::optional<TimeOfDay> TimeValue(std::string_view name) const;
  // A bare whole number.
  std::optional<std::int64_t> Integer(std::string_view name) const;
  // A bare number with up to places decimals after ',' (or '.'), scaled: "12,5" with 2 is 1250.
  std::optional<std::int64_t> Decimal(std::string_view name, int places) const;
  // A bare true/false (any case) or 1/0.
  std::optional<bool> Boolean(std::string_view name) const;
  const std::vector<Parameter>& All() const { return parameters_; }
  // The parameter text as received.
  const std::string& Source() const { return source_; }

 private:
  const Parameter* Find(std::string_view name) const;
  std::vector<Parameter> parameters_;
  std::string source_;
};

}  // namespace emulator
