// The emulator on its real links: a pseudo-terminal driven from a raw client descriptor, and the
// exchange files.
#include "emulator/Emulator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "emulator/CorbexFrame.h"
#include "emulator/FileExchangePeer.h"
#include "emulator/FrameRecorder.h"
#include "emulator/Role.h"
#include "support/NoFileGrowth.h"
#include "support/WaitFor.h"

namespace emulator {
namespace {

namespace fs = std::filesystem;

// The host's side of the port: opened, used and closed per exchange, as the library does.
class RawPort {
 public:
  // Opens without blocking, so waiting is left to poll in ReadChunk, and without letting the
  // pseudo-terminal become the test process's controlling terminal. A failed open leaves fd_
  // negative, so the settings and the destructor's close are skipped; check IsOpen before use.
  explicit RawPort(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ >= 0) {
      termios settings{};
      tcgetattr(fd_, &settings);
      // A terminal in its default mode holds input until a newline, echoes it and translates CR
      // and LF. Corbex replies end in '}' with no newline, so they would not come through without
      // raw mode.
      cfmakeraw(&settings);
      tcsetattr(fd_, TCSANOW, &settings);
    }
  }
  ~RawPort() {
    if (fd_ >= 0) close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }
  void Write(const std::string& bytes) {
    // A short write fails the test and is not retried. ASSERT_EQ returns from Write alone, so the
    // calling test carries on after the failure.
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads one chunk, waiting up to timeoutMs; empty on time-out.
  std::string ReadChunk(int timeoutMs) {
    pollfd ready = {fd_, POLLIN, 0};
    // Zero means time-out and a negative result an error; callers see both as an empty string.
    if (poll(&ready, 1, timeoutMs) <= 0) return "";
    char buffer[8192];
    ssize_t count = read(fd_, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : "";
  }
  // Reads until the text received ends with '}', as the library's completion rule.
  std::string ReadReply() {
    std::string reply;
    // The empty test comes first because back() on an empty string is undefined. The 5 seconds
    // apply to each chunk, not to the whole reply, and on a time-out the part received so far is
    // returned, so a failed comparison shows it.
    while (reply.empty() || reply.back() != '}') {
      std::string chunk = ReadChunk(5000);
      if (chunk.empty()) break;
      reply += chunk;
    }
    return reply;
  }

 private:
  int fd_ = -1;
};

// The last number counts the characters between '{' and itself, the final ';' included: "7;" is 2,
// "LeData;" is 7 and the parameter with its ';' is 16, together 25.
const std::string kLeData = R"({7;LeData;NomeData="Data";25})";

TEST(EmulatorTest, AnswersOnThePseudoTerminalAcrossOpensAndCloses) {
  Emulator printer;
  {
    // The lock lives only in this block, so the model is changed under it and it is free again
    // before the port is used.
    auto lock = printer.Lock();
    printer.Model().SetClock(DateTime{{5, 3, 2024}, {10, 0, 0}});
  }
  // The port is closed at the end of each round, so rounds two and three show that the emulator
  // outlives a client hanging up.
  for (int round = 0; round < 3; ++round) {
    RawPort port(printer.DevicePath());
    ASSERT_TRUE(port.IsOpen());
    // The first ten characters, "{7;LeData;", go out on their own, so the emulator must be able to
    // join a frame from two writes.
    port.Write(kLeData.substr(0, 10));
    port.Write(kLeData.substr(10));
    EXPECT_EQ(port.ReadReply(), "{7;0;ValorData=#05/03/2024#;27}") << "round " << round;
  }
  // Three rounds give three frames, although each was written in two parts.
  EXPECT_EQ(printer.ReceivedFrames(), std::vector<std::string>(3, kLeData));
  EXPECT_EQ(printer.ReceivedCommands(), std::vector<std::string>(3, "LeData"));
  printer.ClearReceived();
  EXPECT_TRUE(printer.ReceivedFrames().empty());
}

// A long run keeps only the latest frames, yet counts every one for a waiting test.
TEST(EmulatorTest, FrameMemoryIsBoundedToTheLatestFrames) {
  FrameRecorder recorder;
  // Five more than are kept, so f0 to f4 drop out and f5 becomes the oldest.
  const std::size_t total = FrameRecorder::kKeptFrames + 5;
  for (std::size_t i = 0; i < total; ++i) recorder.Record("f" + std::to_string(i), "C");
  const std::vector<std::string> frames = recorder.Frames();
  ASSERT_EQ(frames.size(), FrameRecorder::kKeptFrames);
  EXPECT_EQ(frames.front(), "f5");
  EXPECT_EQ(frames.back(), "f" + std::to_string(total - 1));
  EXPECT_EQ(recorder.Commands().size(), FrameRecorder::kKeptFrames);
  // The total is larger than the list kept, so it can be reached only if dropped frames still
  // count. A zero time-out checks without waiting.
  EXPECT_TRUE(recorder.WaitForFrames(total, std::chrono::milliseconds(0)));
  recorder.Clear();
  // Clear must reset the running count as well as the list; otherwise the earlier frames would
  // satisfy this wait.
  EXPECT_FALSE(recorder.WaitForFrames(1, std::chrono::milliseconds(0)));
}

TEST(EmulatorTest, CarriesLargePrintImagesWithEveryByteUntouched) {
  Emulator printer;
  std::string image;
  // The counter is an int because a char could not reach 256. The values 1 to 255 include the
  // quote, the braces, CR, LF and ESC; with the 3000 letters the image is 3255 bytes, more than
  // one piece of 2000.
  for (int i = 1; i < 256; ++i) image += static_cast<char>(i);
  image += std::string(3000, 'x');
  {
    auto lock = printer.Lock();
    printer.Model().printImagePieceSize = 2000;
    printer.Model().PreparePrintImage(image);
  }
  RawPort port(printer.DevicePath());
  std::string received;
  for (int piece = 0; piece < 3; ++piece) {
    port.Write("{9;LeImpressao;;15}");
    // The data holds '}' and '"': gather by the frame rule, not by the last byte of a chunk.
    CorbexFrameReader reader;
    std::vector<std::string> frames;
    while (frames.empty()) {
      std::string chunk = port.ReadChunk(5000);
      // A time-out ends the test here; without this check an empty chunk would add nothing and the
      // loop would run on.
      ASSERT_FALSE(chunk.empty());
      frames = reader.Add(chunk);
    }
    auto reply = ParseCorbexFrame(frames[0]);
    ASSERT_TRUE(reply);
    // Cuts 16 characters from the front of the parameters and the closing one from the end. With
    // exactly 17 characters the piece is empty; with fewer than 16, substr throws.
    received += reply->parameters.substr(16, reply->parameters.size() - 17);
  }
  EXPECT_EQ(received, image);
}

TEST(EmulatorTest, ReplyInPiecesArrivesSplitAtABraceInsideTheData) {
  Emulator printer;
  {
    auto lock = printer.Lock();
    printer.Model().SetText("Cliche", "LOJA {A} FIM");
  }
  // The 300 ms pause keeps the two parts from arriving in a single read, which is what lets the
  // next ReadChunk see the first part alone.
  printer.AddFault("LeTexto", 1, Fault::SplitAtBraceInData(std::chrono::milliseconds(300)));
  RawPort port(printer.DevicePath());
  port.Write(R"({4;LeTexto;NomeTexto="Cliche";28})");
  std::string first = port.ReadChunk(5000);
  EXPECT_EQ(first, "{4;0;ValorTexto=\"LOJA {A}");
  // A reader that stops at any final '}' would take the first part for the whole reply. The 30
  // counts 4 for "4;0;", 11 for "ValorTexto=", 14 for the quoted text and 1 for ';'.
  EXPECT_EQ(first + port.ReadReply(), "{4;0;ValorTexto=\"LOJA {A} FIM\";30}");
}

TEST(EmulatorTest, StopsWhileAFaultIsStillPausing) {
  // Held by pointer so that the destructor can be run at a chosen moment, from another thread.
  auto printer = std::make_unique<Emulator>();
  printer->AddFault("LeData", 0, Fault::Delayed(std::chrono::hours(1)));
  RawPort port(printer->DevicePath());
  port.Write(kLeData);
  ASSERT_TRUE(port.ReadChunk(200).empty());  // the delay is running
  // Destroying the emulator in a task lets the test put a limit of 20 seconds on it, against a
  // fault of one hour. The future is declared after printer and its destructor waits for the task,
  // so the captured reference stays valid.
  auto stopped = std::async(std::launch::async, [&printer] { printer.reset(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

class ExchangeFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the string must be writable, and the folder
    // it makes is new for each test.
    std::string pattern = (fs::temp_directory_path() / "sarvo-emu-files-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder = pattern;
  }
  // Runs after the test body's locals are destroyed, so whatever served the folder is gone before
  // the folder is.
  void TearDown() override { fs::remove_all(folder); }

  // What the host does: delete both files, append the frame and CR LF, wait for STATUS.TXT and
  // read its first line.
  std::string Exchange(const std::string& frame) {
    // A reply left from the previous exchange would end the wait below at once and be returned as
    // the new one.
    fs::remove(folder / "STATUS.TXT");
    fs::remove(folder / "COMANDO.TXT");
    int events = inotify_init1(IN_CLOEXEC);
    // The watch is set before the command is written, so an answer that comes quickly is queued as
    // an event and not missed. It covers a reply renamed into place as well as one written there
    // directly.
    inotify_add_watch(events, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the wait begins.
    std::ofstream(folder / "COMANDO.TXT", std::ios::binary | std::ios::app) << frame << "\r\n";
    // Events are just a reason to look again: the command file's own closing also raises one.
    // After 10 seconds without an event the loop gives up, and the missing file then yields an
    // empty line.
    while (!fs::exists(folder / "STATUS.TXT")) {
      pollfd ready = {events, POLLIN, 0};
      if (poll(&ready, 1, 10000) <= 0) break;
      char buffer[4096];
      (void)!read(events, buffer, sizeof buffer);
    }
    close(events);
    std::ifstream in(folder / "STATUS.TXT", std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  fs::path folder;
};

TEST_F(ExchangeFilesTest, AnswersEachCommandOnceInTheReplyFile) {
  Emulator printer;
  {
    auto lock = printer.Lock();
    printer.Model().SetInteger("COO", 77);
  }
  printer.ServeExchangeFiles(folder.string());
  EXPECT_EQ(Exchange(R"({2;LeInteiro;NomeInteiro="COO";28})"), "{2;0;ValorInteiro=77;20}");
  EXPECT_EQ(Exchange(R"({3;LeTexto;NomeTexto="Modelo";28})"), "{3;0;ValorTexto=\"SARVO KYT\";27}");
  std::ifstream status(folder / "STATUS.TXT", std::ios::binary);
  std::stringstream whole;
  whole << status.rdbuf();
  // The whole file is compared, not just the first line, so a second answer or a missing CR LF
  // would show.
  EXPECT_EQ(whole.str(), "{3;0;ValorTexto=\"SARVO KYT\";27}\r\n");
  EXPECT_EQ(printer.ReceivedCommands(), (std::vector<std::string>{"LeInteiro", "LeTexto"}));
  // Nothing but the two files is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2);
}

TEST_F(ExchangeFilesTest, ScriptedFaultsApplyToTheFiles) {
  Emulator printer;
  printer.ServeExchangeFiles(folder.string());
  // The 1 picks the first LeInteiro, so the second exchange gets its normal answer.
  printer.AddFault("LeInteiro", 1, Fault::Error("8089"));
  std::string reply = Exchange(R"({2;LeInteiro;NomeInteiro="COO";28})");
  // In a reply the second field holds the result code, so the parser delivers it as the command; 0
  // there means success.
  EXPECT_EQ(ParseCorbexFrame(reply)->command, "8089");
  EXPECT_EQ(Exchange(R"({3;LeInteiro;NomeInteiro="COO";28})"), "{3;0;ValorInteiro=0;19}");
}

// Answers every frame with "OK".
class AnswerOk : public RoleHandler {
 public:
  void Receive(std::string_view, ReplySink& sink) override { sink.Write("OK"); }
  void Reset() override {}
};

// A reply file that cannot be written (no file may grow past 0 bytes) is reported, and leaves
// neither STATUS.TXT nor its temporary behind.
TEST_F(ExchangeFilesTest, AReplyThatCannotBeWrittenIsReported) {
  std::mutex mutex;
  std::vector<std::string> reports;
  // The callback refers to mutex and reports, which are declared before the peer and so outlive
  // it.
  FileExchangePeer peer(folder.string(), std::make_unique<AnswerOk>(),
                        [&](const std::string& message) {
                          std::lock_guard lock(mutex);
                          reports.push_back(message);
                        });
  // Written under another name while files may still grow. The rename below then delivers the
  // complete command without writing a byte.
  std::ofstream(folder / "comando.parte", std::ios::binary) << "{1;LeData;;1}\r\n";
  {
    testing_support::NoFileGrowth noSpace;
    fs::rename(folder / "comando.parte", folder / "COMANDO.TXT");
    // The wait stays inside the block so that the limit is still in force when the peer tries to
    // write its reply.
    testing_support::WaitFor([&] {
      std::lock_guard lock(mutex);
      return !reports.empty();
    });
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(reports.size(), 1u);
  // EFBIG is the error a write gives when it would pass the file size limit.
  EXPECT_EQ(reports[0],
            "cannot write " + (folder / "STATUS.TXT").string() + ": " + std::strerror(EFBIG));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"COMANDO.TXT"});
}

}  // namespace
}  // namespace emulator
