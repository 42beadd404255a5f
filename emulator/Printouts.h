// The printer's printouts as print images: text in the printer's code page (128 is Ç, 199 Ã, 224
// Ó ...), lines of 48 columns ended by line feeds, ESC "E" "1"/"0" around bold titles, and '\'
// before a byte that must be taken literally (a backslash or an ESC inside a text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/PrinterModel.h"

namespace emulator {

inline constexpr std::size_t kPrintColumns = 48;

// A host text (cp1252) as it goes into a print image: Ç É Á ã Ã Ó Õ become the printer's bytes;
// '\', ESC and a byte the printer would read as one of its accents get the literal mark.
std::string LiteralText(std::string_view text);
// The amount of a money register (ten-thousandths) as printed: "1.234,56".
std::string PrintedMoney(std::int64_t value);
// One printed line: left, then right ending at the last column (one space between them when
// they do not fit), then the line feed.
std::string LeftRight(std::string_view left, std::string_view right);
// An amount in cents as printed ("12,34").
std::string PrintedCents(std::int64_t cents);
// value in decimal, zeros on the left up to width.
std::string Padded(std::int64_t value, std::size_t width);
// The text, blanks on the right up to width (a longer text is kept whole).
std::string BlankPadded(std::string text, std::size_t width);
// The text with its ASCII letters in upper case (names are matched so).
std::string UpperAscii(std::string text);
// An item or slot number as printed: three digits, zeros on the left; from 1,000 on, every digit.
std::string ItemLabel(std::size_t number);

// Header (owner data, date, time and the document's COO) and trailer (model and serial number).
std::string DocumentHeader(const PrinterModel& model, std::int64_t coo);
std::string DocumentTrailer(const PrinterModel& model);

// The reports; coo is the number printed in the header.
std::string XReadingPrintout(const PrinterModel& model, std::int64_t coo);
std::string FiscalMemoryPrintout(const PrinterModel& model, std::int64_t coo,
                                 const ReportRange& range, bool simplified);
std::string DetailTapePrintout(const PrinterModel& model, std::int64_t coo,
                               const ReportRange& range);

// The Zs a fiscal-memory reading covers: by number, or by the date each was printed on
// (DataReducao; a Z printed after midnight counts on that later date).
std::vector<std::int64_t> ReductionsInRange(const PrinterModel& model, const ReportRange& range);

}  // namespace emulator
