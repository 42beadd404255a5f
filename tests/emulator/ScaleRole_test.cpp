// The scale role driven without a device: each ENQ recorded and answered with the weight or the
// mark of the model's scale state, other bytes ignored, faults played in place of the answer.
#include "emulator/ScaleRole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingSink.h"

namespace emulator {
namespace {

using testing_support::RecordingSink;

const std::string kENQ(1, '\x05');

// Feeds bytes to the role by hand and collects what it sends. The model, recorder and fault script
// stay the same through a test, so counts and faults carry over from one Send to the next.
class ScaleRoleTest : public testing::Test {
 protected:
  // Every call starts with an empty sink, so the result holds only the answers to these pieces,
  // each given to the role as one read.
  std::string Send(const std::vector<std::string>& pieces) {
    RecordingSink sink;
    for (const std::string& piece : pieces) role.Receive(piece, sink);
    return sink.Joined();
  }
  void Show(ScaleState::Reading reading, std::int64_t grams) {
    // The role is given this same mutex; the lock ends with this call, before any bytes are sent
    // to it.
    std::lock_guard lock(mutex);
    model.scale = ScaleState{reading, grams};
  }

  PrinterModel model;
  std::mutex mutex;
  FrameRecorder recorder;
  FaultScript faults;
  // Declared last because it is built from the four members above, which must exist first and
  // outlive it.
  ScaleRole role{RoleContext{model, mutex, recorder, faults}};
};

struct ShownCase {
  // Becomes the ending of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  ScaleState::Reading reading;
  std::int64_t grams;
  const char* shown;
};

class ScaleRoleShows : public ScaleRoleTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(ScaleRoleShows, AnswersWeightOrMarkBetweenStxAndEtx) {
  const ShownCase& c = GetParam();
  Show(c.reading, c.grams);
  EXPECT_EQ(Send({kENQ}), "\x02" + std::string(c.shown) + "\x03");
}

// Grams are shown as kilos with at least two digits and three decimals: 1250 gives 01.250, and
// 123456 makes the text one character longer. The last three rows keep 1250 grams to show that a
// mark replaces the weight.
INSTANTIATE_TEST_SUITE_P(
    Scale, ScaleRoleShows,
    testing::Values(ShownCase{"Empty", ScaleState::Reading::Stable, 0, "00.000"},
                    ShownCase{"Grams", ScaleState::Reading::Stable, 1250, "01.250"},
                    ShownCase{"HundredKilos", ScaleState::Reading::Stable, 123456, "123.456"},
                    ShownCase{"Unstable", ScaleState::Reading::Unstable, 1250, "IIIII"},
                    ShownCase{"Overload", ScaleState::Reading::Overload, 1250, "SSSSS"},
                    ShownCase{"Negative", ScaleState::Reading::Negative, 1250, "NNNNN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScaleRoleTest, EachEnqIsRecordedAndAnsweredOtherBytesIgnored) {
  Show(ScaleState::Reading::Stable, 500);
  // The second piece holds two requests around a stray byte, and both are answered. The literals
  // are split after \x02 because a hex escape swallows every hex digit that follows, so the zeros
  // would become part of it.
  EXPECT_EQ(Send({"P\r\n", kENQ + "x" + kENQ}),
            "\x02"
            "00.500\x03\x02"
            "00.500\x03");
  EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"ENQ", "ENQ"}));
  EXPECT_EQ(recorder.Frames(), (std::vector<std::string>{kENQ, kENQ}));
  EXPECT_EQ(Send({"\x02\x03\x06"}), "");
}

TEST_F(ScaleRoleTest, FaultsReplaceTheAnswer) {
  Show(ScaleState::Reading::Stable, 1250);
  // The number is the occurrence of the command counted from 1, so each of the first four requests
  // meets its own fault and the fifth gets the normal answer.
  faults.Add("ENQ", 1, Fault::Silent());
  // An error code has no form in this exchange, so the request is simply left unanswered.
  faults.Add("ENQ", 2, Fault::Error("01"));
  faults.Add("ENQ", 3, Fault::CustomReply("", "01.250\x03"));
  faults.Add("ENQ", 4, Fault::GarbageBytes("\x15"));
  EXPECT_EQ(Send({kENQ}), "");
  EXPECT_EQ(Send({kENQ}), "");
  EXPECT_EQ(Send({kENQ}), "01.250\x03");
  EXPECT_EQ(Send({kENQ}), "\x15");
  EXPECT_EQ(Send({kENQ}),
            "\x02"
            "01.250\x03");
  // Requests answered by a fault, or not at all, are recorded like the others.
  EXPECT_EQ(recorder.Commands().size(), 5u);
}

TEST_F(ScaleRoleTest, DelayedAnswerWaitsThenShowsTheStateAtThatTime) {
  faults.Add("ENQ", 1, Fault::Delayed(std::chrono::milliseconds(300)));
  RecordingSink sink;
  role.Receive(kENQ, sink);
  // The wait is asked of the sink, which notes it, so the test can check its exact length.
  EXPECT_EQ(sink.pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(300)});
  EXPECT_EQ(sink.Joined(),
            "\x02"
            "00.000\x03");
}

}  // namespace
}  // namespace emulator
