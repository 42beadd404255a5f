// Drawer and authentication of the Corbex model, driven through its command table without a
// device.
#include "emulator/BarcodeCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "emulator/CorbexCommands.h"

namespace emulator {
namespace {

using testing::ElementsAre;

// Runs a command as the table would, without a printer. Parameters that do not parse or an unknown
// command give the code "test", which matches no expected code and makes the assertion fail.
CorbexReply Execute(PrinterModel& model, const std::string& command,
                    const std::string& parameters) {
  std::optional<CorbexParameters> parsed = CorbexParameters::Parse(parameters);
  const CorbexHandler* handler = CorbexCommands().Find(command);
  if (!parsed || !handler) return CorbexReply{"test", ""};
  return (*handler)(model, *parsed);
}

// Opening a drawer that is already open succeeds and leaves the sensor at 1; CloseDrawer brings it
// back to 0.
TEST(BarcodeCommands, DrawerSensorFollowsOpeningUntilTheDrawerIsClosed) {
  PrinterModel model;
  EXPECT_EQ(model.Indicator("SensorGaveta"), 0);
  EXPECT_EQ(Execute(model, "AbreGaveta", "").code, "0");
  EXPECT_EQ(model.Indicator("SensorGaveta"), 1);
  EXPECT_EQ(Execute(model, "AbreGaveta", "").code, "0");
  EXPECT_EQ(model.Indicator("SensorGaveta"), 1);
  CloseDrawer(model);
  EXPECT_EQ(model.Indicator("SensorGaveta"), 0);
}

TEST(BarcodeCommands, AuthenticationKeepsItsTextAndRefusesOneNotQuoted) {
  PrinterModel model;
  EXPECT_EQ(Execute(model, "ImprimeAutenticacao", "").code, "0");
  // In the raw string the escapes reach the parser as typed: \x22 turns into a quote, while \n
  // stays a backslash and an n.
  EXPECT_EQ(Execute(model, "ImprimeAutenticacao", R"(TextoAutenticacao="\n\nPAGO \x22X\x22")").code,
            "0");
  EXPECT_EQ(Execute(model, "ImprimeAutenticacao", "TextoAutenticacao=5").code,
            std::to_string(corbex_error::kBadParameter));
  // The call without text leaves an empty entry, and the refused one leaves none.
  EXPECT_THAT(model.authentications, ElementsAre("", "\\n\\nPAGO \"X\""));
}

}  // namespace
}  // namespace emulator
