// What the benches share to turn timings into figures: the median of a run's samples, the time
// since an instant, and the floors that file work is measured against (the file read whole and
// cut into lines; the file streamed through one buffer and its lines counted).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Arquivos.h"
#include "records/Texto.h"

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

// The same bytes streamed through one reused buffer, the lines counted: the least any reader of
// the file pays, with no memory of the file's size to fill.
inline std::size_t StreamLines(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  static std::vector<char> buffer(1 << 20);
  std::size_t lines = 0;
  for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
    for (const char* at = buffer.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', buffer.data() + count - at))) !=
         nullptr;
         ++at) {
      ++lines;
    }
  }
  std::fclose(file);
  return lines;
}

// FNV-1a of a file's bytes, as "output_fnv1a=<hex>": the same figure before and after a change
// of a file writer's insides says its output did not move.
inline std::string OutputChecksum(const std::string& path) {
  const std::string bytes = sarvo::LeArquivo(path).value_or("");
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return "output_fnv1a=" + std::string(hex);
}

}  // namespace bench
