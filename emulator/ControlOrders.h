// Orders given to a running emulator from outside (sarvo-emulator --control): the fault scripts,
// indicators and clock that tests set through Emulator, one order per line, words separated by
// blanks, a word with blanks between double quotes:
//   fault <command> <occurrence> error <code> [<text1> [<text2>]]
//   fault <command> <occurrence> silence
//   fault <command> <occurrence> delay <milliseconds>
//   fault <command> <occurrence> garbage <bytes>
//   faults clear
//   indicator <name> on|off            e.g. IntervencaoTecnica, SemPapel
//   clock set <dd/mm/yyyy> <hh:mm:ss>  the clock then stands at that time
//   clock move <+|-><n><s|m|h|d>       by that much (a set clock stands there, the real one runs)
// occurrence counts the command's frames from the order on (1 = the next); 0 means every one.
// Every number is checked against a sane range: occurrence up to 1,000,000, error codes 1 to
// 99999, delays up to 600,000 ms, a clock within the years 2000 to 2099.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "emulator/Emulator.h"

namespace emulator {

// The longest order line taken, in bytes; the echo shows at most kEchoedOrder of it.
inline constexpr std::size_t kMaxControlLine = 4096;
inline constexpr std::size_t kEchoedOrder = 200;

// Carries the order out and returns the line to log: "ok: <order>", or "refused: <order>: <why>"
// with nothing changed. Blank lines and lines starting with '#' give an empty text.
std::string ApplyControlOrder(Emulator& printer, std::string_view order);

}  // namespace emulator
