// The Kiro role driven without a device: every byte kept, the status requests found in the stream
// (also when cut between reads) and answered from the model's sensors, or their faults played.
#include "emulator/KiroRole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingSink.h"

namespace emulator {
namespace {

using testing_support::RecordingSink;

// The role keeps its place in the byte stream between Receive calls, so one Send can continue
// where another stopped. The members it refers to are declared before it, so they exist when it is
// built and outlive it.
class KiroRoleTest : public testing::Test {
 protected:
  std::string Send(const std::vector<std::string>& pieces) {
    RecordingSink sink;
    for (const std::string& piece : pieces) role.Receive(piece, sink);
    return sink.Joined();
  }
  void SetSensor(const char* name, int value) {
    // The role is given this same mutex with the model, so the sensors are changed under it.
    std::lock_guard lock(mutex);
    model.SetIndicator(name, value);
  }

  PrinterModel model;
  std::mutex mutex;
  FrameRecorder recorder;
  FaultScript faults;
  KiroRole role{RoleContext{model, mutex, recorder, faults}};
};

// The sensor values, the last byte of the request and the single byte expected back.
struct StatusCase {
  const char* name;
  int drawer, nearEnd, paperEnd;
  char request;
  int answer;
};

class KiroRoleStatus : public KiroRoleTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(KiroRoleStatus, AnswersFromTheSensors) {
  const StatusCase& c = GetParam();
  SetSensor("SensorGaveta", c.drawer);
  SetSensor("SensorPoucoPapel", c.nearEnd);
  SetSensor("SemPapel", c.paperEnd);
  EXPECT_EQ(Send({std::string{0x10, 0x04, c.request}}),
            std::string(1, static_cast<char>(c.answer)));
}

// Request 1 reports the drawer and request 4 the paper. Some cases set the other sensors too, to
// show they do not leak in: DrawerClosed has both paper sensors on and still gives 0x12. From that
// base, an open drawer adds 0x04, paper near its end 0x0C and paper out 0x60.
INSTANTIATE_TEST_SUITE_P(Kiro, KiroRoleStatus,
                         testing::Values(StatusCase{"DrawerClosed", 0, 1, 1, 1, 0x12},
                                         StatusCase{"DrawerOpen", 1, 0, 0, 1, 0x16},
                                         StatusCase{"PaperPlenty", 1, 0, 0, 4, 0x12},
                                         StatusCase{"PaperNearEnd", 0, 1, 0, 4, 0x1E},
                                         StatusCase{"PaperEnd", 0, 0, 1, 4, 0x72}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KiroRoleTest, RequestCutBetweenReadsIsAnsweredOnceAndEveryByteKept) {
  std::string answer =
      Send({"texto\x10", std::string{0x04}, std::string{0x01} + "mais\x10\x04", std::string{0x04}});
  EXPECT_EQ(answer, "\x12\x12");
  // The request bytes are kept among the receipt's bytes; being answered does not remove them.
  EXPECT_EQ(model.receiptBytes, std::string("texto\x10\x04\x01mais\x10\x04\x04"));
  EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"DLE EOT 1", "DLE EOT 4"}));
  EXPECT_EQ(recorder.Frames()[0], std::string("\x10\x04\x01"));
}

TEST_F(KiroRoleTest, OtherBytesAreNotAnswered) {
  EXPECT_EQ(Send({std::string{0x10, 0x04, 0x02} + "\x10\x10" + "\x1B@ texto"}), "");
  // The first 0x10 leads nowhere, but the second must still be able to start a request, here
  // finished by the next read.
  EXPECT_EQ(Send({std::string{0x10, 0x10}, std::string{0x04, 0x01}}), "\x12");
  EXPECT_EQ(recorder.Commands(), std::vector<std::string>{"DLE EOT 1"});
}

TEST_F(KiroRoleTest, FaultsReplaceTheAnswer) {
  faults.Add("DLE EOT 1", 1, Fault::Silent());
  // The reply contains a zero byte, so its length is given; a plain literal would stop there.
  faults.Add("DLE EOT 1", 2, Fault::CustomReply("", std::string("\x04\x00", 2)));
  const std::string request{0x10, 0x04, 0x01};
  EXPECT_EQ(Send({request}), "");
  EXPECT_EQ(Send({request}), std::string("\x04\x00", 2));
  // The faults cover the first and second requests, so the third is answered from the sensors
  // again.
  EXPECT_EQ(Send({request}), "\x12");
}

}  // namespace
}  // namespace emulator
