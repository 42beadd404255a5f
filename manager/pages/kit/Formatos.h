// Dates, times and amounts as the pages show and pass them, without the locale: the library and
// the printer always read a decimal comma and fixed separators, whatever the user's settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace nimbral {

// "dd/mm/yy" and "hh:nn:ss" of a local time.
std::string FormataData(const platform::LocalTime& t);
std::string FormataHora(const platform::LocalTime& t);

// ddmmyy -> dd/mm/yy and hhmmss -> hh:mm:ss: the separator goes before the 3rd and the 5th
// character. A shorter text gets the separators it reaches ("1203" -> "12/03").
std::string DataComBarras(std::string_view ddmmaa);
std::string HoraComDoisPontos(std::string_view hhmmss);

// A whole date "dd/mm/yy" (a real day of 20yy) or "dd/mm/yyyy" and a whole time "hh:mm:ss" (up to
// 23:59:59).
bool DataValida(std::string_view ddmmaa);
bool HoraValida(std::string_view hhmmss);

// A reader's amount in cents ("00000000001234"; blanks and what follows a zero byte ignored) as a
// number; nullopt when it holds anything but digits, or more than 18 of them.
std::optional<int64_t> LeCentavos(std::string_view centavos);
// The same as shown: "12,34"; one digit stays before the comma.
std::optional<std::string> CentavosComoTexto(std::string_view centavos);
// Cents as "1234,50" (no thousands separator: what the printer's amount parameters read).
std::string CentavosComoTexto(int64_t centavos);

// A typed number with exactly the given decimals, as the library's amount parameters read it (it
// takes the digits as the last decimals). The one Brazilian rule of every numeric field: a point
// after a digit and followed by a group of three digits groups thousands ("1.000" is one thousand,
// "1.234,567" too); any other point, or the comma, is the decimal mark ("1.5" is 1,5). With 2,
// "25" -> "25,00", "10,5" -> "10,50", "12.5" -> "12,50", "1.234,5" -> "1234,50"; with 0 the
// digits as typed. nullopt for an empty text, a character other than digits, '.' and ',', a
// second decimal mark or a point after it, more decimals than given (never cut), or more than 15
// integer digits.
std::optional<std::string> ComDecimais(std::string_view texto, int decimais);

// A typed amount in cents: ComDecimais with 2 decimals, as a number ("12.5" -> 1250).
std::optional<int64_t> ValorEmCentavos(std::string_view texto);

}  // namespace nimbral
