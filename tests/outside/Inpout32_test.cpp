// The two builds of the parallel-port library: the names a loader looks up, and what the ppdev
// build does on a machine without the port.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> DefinedNames(const std::string& library) {
  std::set<std::string> names;
  FILE* output = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
  if (!output) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, output)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name && (type == "T" || type == "W")) names.insert(name);
  }
  pclose(output);
  return names;
}

class Inpout32Builds : public testing::TestWithParam<const char*> {};

TEST_P(Inpout32Builds, ExportOnlyOut32AndInp32) {
  std::set<std::string> names = DefinedNames(GetParam());
  names.erase("_init");
  names.erase("_fini");
  EXPECT_EQ(names, (std::set<std::string>{"Inp32", "Out32"}));
}

INSTANTIATE_TEST_SUITE_P(Both, Inpout32Builds,
                         testing::Values(SARVO_INPOUT32_PATH, SARVO_INPOUT32_TEST_PATH));

// Without a port device every read is 0: to the caller a busy printer off line, never one that
// took a byte.
TEST(Inpout32Ppdev, WithoutAPortDeviceReadsZeroAndIgnoresWrites) {
  if (access("/dev/parport0", F_OK) == 0) GTEST_SKIP() << "this machine has a parallel port";
  void* library = dlopen(SARVO_INPOUT32_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto out32 = reinterpret_cast<void (*)(short, short)>(dlsym(library, "Out32"));
  auto inp32 = reinterpret_cast<short (*)(short)>(dlsym(library, "Inp32"));
  ASSERT_TRUE(out32 && inp32);
  out32(0x378, 0x41);
  EXPECT_EQ(inp32(0x378), 0);
  EXPECT_EQ(inp32(0x379), 0);
  dlclose(library);
}

}  // namespace
