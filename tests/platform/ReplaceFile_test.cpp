// Files replaced whole: the three ways of making the new file (synced or not), a failure that
// leaves the old one and no temporary behind, and writers of one process that never take each
// other's temporary.
#include "platform/ReplaceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/HostFolder.h"
#include "support/NoFileGrowth.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and NUL bytes as they are on disk. A file that cannot be
// opened reads as an empty string, which none of the tests expects, so a lost file fails the
// comparison.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sorted because a directory iterator gives no fixed order. The tests compare the whole list, so a
// temporary left behind shows up as an extra name.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Gives calls with different signatures one shape, path and text in and success out, so a single
// test body can run them all. The name goes into the failure trace.
struct Way {
  const char* name;
  std::function<bool(const std::string& path, const std::string& text)> replace;
};

// The callbacks hold the text by reference, which is enough because they are used while the
// replace call is still running. Each reports a short or failed write through its return value.
const Way kWays[] = {
    {"text", [](const std::string& path,
                const std::string& text) { return platform::ReplaceFile(path, text); }},
    {"stream",
     [](const std::string& path, const std::string& text) {
       return platform::ReplaceFileWith(path, [&text](std::FILE* out) {
         return std::fwrite(text.data(), 1, text.size(), out) == text.size();
       });
     }},
    {"made",
     [](const std::string& path, const std::string& text) {
       // Here the callback gets a path and makes the file itself. The stream is destroyed as the
       // lambda returns, so its buffered bytes are written out before ReplaceFileBy goes on with
       // the temporary.
       return platform::ReplaceFileBy(path, [&text](const std::string& temporary) {
         std::ofstream out(temporary, std::ios::binary);
         return static_cast<bool>(out << text);
       });
     }},
    // A file the user keeps: synced, then its folder.
    {"text, synced",
     [](const std::string& path, const std::string& text) {
       return platform::ReplaceFile(path, text, platform::Durable::Yes);
     }},
    {"made, synced", [](const std::string& path, const std::string& text) {
       return platform::ReplaceFileBy(
           path,
           [&text](const std::string& temporary) {
             std::ofstream out(temporary, std::ios::binary);
             return static_cast<bool>(out << text);
           },
           platform::Durable::Yes);
     }}};

TEST(ReplaceFile, EachWayReplacesTheFileWholeOrFailsLeavingItAndNoTemporary) {
  testing_support::HostFolder host;
  const std::string file = host.Host() + "/DADOS.TXT";
  const std::string folder = host.Host() + "/PASTA.TXT";
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    // Put back for each way; otherwise the text left by the previous way would let one that does
    // nothing pass.
    host.Write("host/DADOS.TXT", "old");
    // The length of 7 counts the NUL and the z after it. Built from the bare literal, the string
    // would end at the NUL and the test would not notice text cut there.
    EXPECT_TRUE(way.replace(file, std::string("new\r\n\0z", 7)));
    EXPECT_EQ(Read(file), std::string("new\r\n\0z", 7));

    // A folder standing where the file goes.
    fs::create_directories(folder + "/dentro");
    // Cleared first so that a nonzero value afterwards comes from this call and not from an
    // earlier one.
    errno = 0;
    EXPECT_FALSE(way.replace(folder, "lost"));
    EXPECT_NE(errno, 0);
    // The inner folder must survive too: a replace may not empty or remove a folder to make room
    // for the file.
    EXPECT_TRUE(fs::is_directory(folder + "/dentro"));
    EXPECT_EQ(Names(host.Host()), (std::vector<std::string>{"DADOS.TXT", "PASTA.TXT"}));
    fs::remove_all(folder);
  }
}

TEST(ReplaceFile, AWriterThatFailsLeavesTheOldFile) {
  testing_support::HostFolder host;
  const std::string file = host.Host() + "/DADOS.TXT";
  host.Write("host/DADOS.TXT", "old");
  // Both callbacks write something before they refuse, so a temporary has already been started
  // when the failure is reported and there is something to clean up.
  EXPECT_FALSE(platform::ReplaceFileWith(file, [](std::FILE* out) {
    std::fputs("half", out);
    return false;
  }));
  EXPECT_FALSE(platform::ReplaceFileBy(file, [](const std::string& temporary) {
    // The unnamed stream closes at the end of this statement, so the half-written file exists
    // under the temporary name before false is returned.
    std::ofstream(temporary) << "half";
    return false;
  }));
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Names(host.Host()), (std::vector<std::string>{"DADOS.TXT"}));
}

// A synced stream hands its bytes to the disk as it goes: many megabytes arrive whole, and a
// disk that fills on the way leaves the old file and no temporary.
TEST(ReplaceFile, ALargeSyncedStreamArrivesWholeOrLeavesTheOldFile) {
  testing_support::HostFolder host;
  const std::string file = host.Host() + "/DADOS.TXT";
  std::string big;
  // Counts upwards, one number to a line, until the text reaches 20 MiB (20,971,520 bytes). As the
  // lines all differ, a block lost, repeated or out of place changes the text.
  for (int i = 0; big.size() < (std::size_t{20} << 20); ++i) big += std::to_string(i) + "\r\n";
  // Writes in pieces of 64 KiB: 320 full ones make 20 MiB, and what the last line adds beyond that
  // goes in a short piece. The first incomplete write ends the loop with false.
  auto writeBig = [&big](std::FILE* out) {
    for (std::size_t at = 0; at < big.size(); at += 65536) {
      const std::size_t n = std::min<std::size_t>(65536, big.size() - at);
      if (std::fwrite(big.data() + at, 1, n, out) != n) return false;
    }
    return true;
  };
  host.Write("host/DADOS.TXT", "old");
  ASSERT_TRUE(platform::ReplaceFileWith(file, writeBig, platform::Durable::Yes));
  // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of twenty megabytes.
  EXPECT_TRUE(Read(file) == big);

  // The replace above succeeded, so the old text has to be put back before the failing one.
  host.Write("host/DADOS.TXT", "old");
  {
    // The limit of 12 MiB is below the 20 MiB to be written, so the text cannot fit. The braces
    // end the limit before the checks that follow.
    testing_support::NoFileGrowth diskFull(std::size_t{12} << 20);
    errno = 0;
    EXPECT_FALSE(platform::ReplaceFileWith(file, writeBig, platform::Durable::Yes));
    // The cause of the failed write must still be in errno after the temporary has been cleaned
    // up.
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Names(host.Host()), (std::vector<std::string>{"DADOS.TXT"}));
}

// Threads of one process replacing one file at once: every replace succeeds and the file is
// always one writer's text, whole.
TEST(ReplaceFile, WritersOfOneProcessDoNotCollide) {
  testing_support::HostFolder host;
  const std::string file = host.Host() + "/DADOS.TXT";
  constexpr int kWriters = 4, kTimes = 200;
  std::vector<std::string> texts;
  // Each writer has its own letter and length, from 5000 times "a" to 5003 times "d", so a mixed
  // or shortened file equals none of the texts.
  for (int w = 0; w < kWriters; ++w) texts.push_back(std::string(5000 + w, char('a' + w)));
  std::vector<int> failures(kWriters, 0);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // w is captured by value because the loop goes on changing it. The rest is shared by reference
    // and outlives the threads, which are joined below; each thread touches only its own counter,
    // so no lock is needed.
    writers.emplace_back([&, w] {
      for (int i = 0; i < kTimes; ++i) {
        if (!platform::ReplaceFile(file, texts[static_cast<std::size_t>(w)])) ++failures[w];
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures, std::vector<int>(kWriters, 0));
  // Which writer comes last is not fixed, so any one of the four texts is right.
  EXPECT_NE(std::find(texts.begin(), texts.end(), Read(file)), texts.end());
  EXPECT_EQ(Names(host.Host()), (std::vector<std::string>{"DADOS.TXT"}));
}

TEST(ReplaceFile, TemporaryNamesGiveTheFileTheyAreFor) {
  struct Case {
    const char* name;
    const char* file;
  };
  // An empty result means the name is not a temporary's. Accepted names have a file name, then
  // .tmp or .TMP, digits, a dash and digits up to the end: "a.tmp1-2" gives "a", while ".tmp1-2"
  // has no file name in front and mixed case is refused.
  const Case cases[] = {{"RFD.DAT.tmp123-0", "RFD.DAT"},
                        {"RFD.DAT.TMP123-45", "RFD.DAT"},
                        {"a.tmp1-2", "a"},
                        {"SEM.tmp1", ""},
                        {"SEM.tmp-1", ""},
                        {"SEM.tmp1-", ""},
                        {"SEM.tmp1-2-3", ""},
                        {"SEM.tmpx-1", ""},
                        {".tmp1-2", ""},
                        {"RFD.DAT.TMP", ""},
                        {"SEM.Tmp1-2", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FileOfTemporary(c.name), c.file) << c.name;
  }
  EXPECT_TRUE(platform::IsTemporaryOf("SARVO.INI.tmp12-3", "SARVO.INI"));
  // Stricter than FileOfTemporary, which accepts the upper-case ending in the table above.
  EXPECT_FALSE(platform::IsTemporaryOf("SARVO.INI.TMP12-3", "SARVO.INI"));
  EXPECT_FALSE(platform::IsTemporaryOf("OUTRO.INI.tmp12-3", "SARVO.INI"));
}

}  // namespace
