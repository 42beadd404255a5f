// What the benches share to turn timings into figures: the median of a run's samples, the time
// since an instant, and the floor that file work is measured against (the file read whole and cut
// into lines, as any reader of it pays).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/Texto.h"

namespace bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The file read whole and cut into lines; the number of lines.
inline std::size_t ScanLines(const std::string& path) {
  const std::string text = sarvo::LeArquivo(path).value_or("");
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    benchmark::DoNotOptimize(line);
    at = end + 1;
  }
  return lines;
}

}  // namespace bench
