// A fixture that drives a Corbex printer model through its command table, without a device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/PrinterModel.h"

namespace testing_support {

class CorbexModelTest : public testing::Test {
 public:
  // The reply of the command; a failed expectation and code "test" when the command is unknown or
  // the parameters do not parse.
  emulator::CorbexReply Run(const std::string& command, const std::string& parameters = "") {
    std::optional<emulator::CorbexParameters> parsed =
        emulator::CorbexParameters::Parse(parameters);
    EXPECT_TRUE(parsed) << parameters;
    const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(command);
    EXPECT_NE(handler, nullptr) << command;
    if (!parsed || !handler) return emulator::CorbexReply{"test", ""};
    return (*handler)(model, *parsed);
  }
  // Runs a command that must be accepted.
  void Do(const std::string& command, const std::string& parameters = "") {
    emulator::CorbexReply reply = Run(command, parameters);
    ASSERT_EQ(reply.code, "0") << command << " " << parameters << ": " << reply.data;
  }
  // A money register in cents; -1 when it does not exist.
  std::int64_t Cents(const std::string& name) const { return model.Money(name).value_or(-1) / 100; }

  emulator::PrinterModel model;
};

}  // namespace testing_support
