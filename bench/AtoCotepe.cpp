// libATO17.so on big memory files: the time to write the ATO COTEPE file of every Z of the file,
// with its figures per megabyte of memory file. Two shapes:
//   - fiscal memory only: n Zs of t partial totalizers each (a reading of years of Zs);
//   - with the detail memory: n copies of a printed day (c coupons of five items, a non-fiscal
//     receipt, the Z), each copy a Z of its own with its documents, so the tape rules convert
//     every document.
// The time should grow with the file's size, not with Zs times totalizers; the memory the
// generation takes on top of what the bench holds (peak_MB) stays below the file's size (it is
// mapped) plus 64 MB, the lines sorted in runs beside the destination.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/TempFolder.h"
#include "emulator/MemoryReading.h"
#include "emulator/PrinterModel.h"
#include "emulator/TapeScenario.h"
#include "outside/ato17/ATO17.h"
#include "outside/memory/BinaryMemory.h"

namespace {

namespace fs = std::filesystem;

// The bench's own folder, removed when the program ends.
const std::string& Folder() {
  static const bench::TempFolder folder("bench_ato17");
  static const std::string path = folder.String();
  return path;
}

std::string Header() {
  std::string memory;
  outside::AppendRecord(memory, {"ECF", "BENCH0000000000000001", "", "ECF-IF", "SARVO", "SARVO KYT",
                                 "01.00.08", "20240101", "080000", "1"});
  outside::AppendRecord(
      memory, {"USU", "11222333000181", "111111111111", "1", "1", "123456", "20240101", "080000"});
  outside::AppendRecord(memory,
                        {"CNT", "1", "1", "1", "0", "1", "0", "0", "123456", "20240101", "080000"});
  return memory;
}

// Writes the memory file; its size in bytes.
std::size_t WriteMemory(const std::string& name, std::string fiscal, std::string detail,
                        std::uint32_t version = outside::kMemoryFileVersion) {
  const std::string bytes =
      outside::EncodeMemoryFile({"BENCH", std::move(fiscal), std::move(detail), version});
  std::ofstream(Folder() + "/" + name, std::ios::binary) << bytes;
  return bytes.size();
}

// A "VmRSS"-like line of /proc/self/status, in MB (0 when missing).
double StatusMB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with(key + ":")) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    double kb = 0;
    fields >> kb;
    return kb / 1024;
  }
  return 0;
}

// Lets the peak resident size start again from the current one.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

void Generate(benchmark::State& state, const std::string& memory, std::size_t bytes, int zs,
              const char* fileType) {
  const std::string source = Folder() + "/" + memory, target = Folder() + "/ato.txt";
  const std::string last = std::to_string(zs);
  double seconds = 0, peak = 0;
  for (auto _ : state) {
    ResetPeak();
    const double held = StatusMB("VmRSS");
    auto start = std::chrono::steady_clock::now();
    int result =
        DLLATO17GeraArquivo(source.c_str(), target.c_str(), "1", last.c_str(), 'C', "01", fileType);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, StatusMB("VmHWM") - held);
    if (result != ATO17_OK) state.SkipWithError("generation failed");
  }
  const double mb = static_cast<double>(bytes) / (1 << 20);
  state.counters["memory_MB"] = mb;
  state.counters["output_MB"] = static_cast<double>(fs::file_size(target)) / (1 << 20);
  state.counters["s_per_MB"] = seconds / static_cast<double>(state.iterations()) / mb;
  state.counters["peak_MB"] = peak;
  state.counters["peak_per_MB"] = peak / mb;
}

// n Zs, t totalizers each.
void BM_FiscalMemory(benchmark::State& state) {
  const int zs = static_cast<int>(state.range(0)), totalizers = static_cast<int>(state.range(1));
  std::string fiscal = Header();
  for (int crz = 1; crz <= zs; ++crz) {
    const std::string z = std::to_string(crz);
    outside::AppendRecord(fiscal, {"Z", z, std::to_string(crz * 10), "1", "20240301", "20240301",
                                   "180000", "100000"});
    for (int t = 1; t <= totalizers; ++t) {
      std::string totalizador = t < 10 ? "0" : "";
      totalizador.append(std::to_string(t)).append("T1800");
      outside::AppendRecord(fiscal, {"TP", z, totalizador, std::to_string(t * 100)});
    }
  }
  // Of the first version and type MF (no documents either way), which every generator reads.
  const std::size_t bytes = WriteMemory("fiscal.tdm", std::move(fiscal), "", 1);
  Generate(state, "fiscal.tdm", bytes, zs, "MF");
}
BENCHMARK(BM_FiscalMemory)
    ->Args({3700, 20})
    ->Args({40000, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One printed day of c coupons: its Z and totalizers, and its documents, as the memory keeps them.
struct Day {
  std::vector<outside::MemoryRecord> z, totalizers, documents;
};

Day PrintedDay(int coupons) {
  emulator::PrinterModel model;
  model.SetText("NumeroSerieECF", "BENCH0000000000000001");
  Day day;
  if (!emulator::PrintMonth(model, {4, 3, 2024}, 1, coupons)) return day;
  for (auto& record : outside::SplitRecords(emulator::FiscalMemoryText(model))) {
    if (record.front() == "Z") day.z.push_back(record);
    if (record.front() == "TP") day.totalizers.push_back(record);
  }
  day.documents = outside::SplitRecords(emulator::DetailMemoryText(model));
  return day;
}

void Append(std::string& memory, outside::MemoryRecord record) {
  std::vector<std::string_view> fields(record.begin(), record.end());
  switch (fields.size()) {
    case 4:
      outside::AppendRecord(memory, {fields[0], fields[1], fields[2], fields[3]});
      break;
    case 6:
      outside::AppendRecord(memory,
                            {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
      break;
    case 8:
      outside::AppendRecord(memory, {fields[0], fields[1], fields[2], fields[3], fields[4],
                                     fields[5], fields[6], fields[7]});
      break;
    default:
      break;
  }
}

// A COO as its print shows it: six digits.
std::string Padded(const std::string& coo) {
  return std::string(coo.size() < 6 ? 6 - coo.size() : 0, '0') + coo;
}

// n copies of the day: copy i is Z i + 1, its documents' COO numbers moved past the copy before.
void BM_WithDocuments(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0)), coupons = static_cast<int>(state.range(1));
  const Day day = PrintedDay(coupons);
  if (day.z.size() != 1 || day.documents.empty()) {
    state.SkipWithError("the day was not printed");
    return;
  }
  const long lastCoo = std::stol(day.z[0][2]);
  std::string fiscal = Header(), detail;
  for (int i = 0; i < copies; ++i) {
    const std::string crz = std::to_string(i + 1);
    outside::MemoryRecord z = day.z[0];
    z[1] = crz;
    z[2] = std::to_string(lastCoo * (i + 1));
    Append(fiscal, z);
    for (outside::MemoryRecord totalizer : day.totalizers) {
      totalizer[1] = crz;
      Append(fiscal, totalizer);
    }
    for (outside::MemoryRecord document : day.documents) {
      const std::string coo = std::to_string(std::stol(document[1]) + lastCoo * i);
      // The print names its COO as the record does, or the generator takes it for no print.
      const std::string printed = "COO:" + Padded(document[1]);
      for (std::size_t at = 0; (at = document[5].find(printed, at)) != std::string::npos;) {
        document[5].replace(at, printed.size(), "COO:" + Padded(coo));
        at += printed.size();
      }
      document[1] = coo;
      Append(detail, document);
    }
  }
  const std::size_t bytes = WriteMemory("detail.tdm", std::move(fiscal), std::move(detail));
  Generate(state, "detail.tdm", bytes, copies, "TDM");
}
// Files of about 10, 200 and 400 MB.
BENCHMARK(BM_WithDocuments)
    ->Args({20, 500})
    ->Args({380, 500})
    ->Args({760, 500})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
