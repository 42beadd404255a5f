// What the weighing scale on the scale role shows: a weight, or a state that hides it.
#pragma once

#include <cstdint>

namespace emulator {

struct ScaleState {
  // Stable shows the weight; the others answer with their mark instead (five letters).
  enum class Reading : std::uint8_t {
    Stable,    // STX, the weight, ETX
    Unstable,  // IIIII
    Overload,  // SSSSS
    Negative,  // NNNNN
  };
  Reading reading = Reading::Stable;
  // Shown as kilograms with three decimals, "01.250" for 1250; not negative (a negative weight is
  // the Negative state).
  std::int64_t grams = 0;
};

}  // namespace emulator
