// The Corbex command table of the printer model: command name -> handler. Each group of commands
// lives in a file of its own (CorbexReadings.cpp, CorbexDocuments.cpp, CorbexReports.cpp ...) and
// adds its rows through one Add... function; CorbexCommands() lists those functions. To teach the
// model a command: write its handler in the file of its group and add a row there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulator/CorbexParameters.h"
#include "emulator/PrinterModel.h"

namespace emulator {

struct CorbexReply {
  std::string code = "0";
  std::string data;
};

// Error codes the model answers by itself (texts in CorbexCommands.cpp, listed in README.md).
namespace corbex_error {
inline constexpr int kUnknownCommand = 8000;
inline constexpr int kBadParameter = 8001;
inline constexpr int kUnknownRegister = 8003;
inline constexpr int kNoDocumentOpen = 8010;
inline constexpr int kDocumentOpen = 8011;
inline constexpr int kUndefinedManagerialReport = 8018;
inline constexpr int kNoDateInRange = 8089;
inline constexpr int kNoSuchReduction = 1001;  // LeInteiro COOReducao[n] of a Z not made yet
// The fiscal coupon (CouponCommands.cpp).
inline constexpr int kTaxRateNotProgrammed = 8005;
inline constexpr int kPaymentMeansNotProgrammed = 8014;
inline constexpr int kDepartmentNotProgrammed = 8031;
inline constexpr int kDayClosed = 8040;
inline constexpr int kCouponTotalized = 8041;
inline constexpr int kNoSuchItem = 8042;
inline constexpr int kAdjustmentNotAllowed = 8043;
inline constexpr int kPaymentIncomplete = 8044;
inline constexpr int kCannotCancel = 8045;
inline constexpr int kNoLastCoupon = 8046;
inline constexpr int kBadAmount = 8047;
// Non-fiscal totalizers (ReaderRegisters.cpp).
inline constexpr int kNonFiscalNotProgrammed = 8015;
// The cheque station (ChequeCommands.cpp).
inline constexpr int kNoCheque = 8062;
// Programming (ProgrammingCommands.cpp, IdentityCommands.cpp).
inline constexpr int kOutsideIntervention = 8070;
inline constexpr int kClockBeforeLastDocument = 8071;
}  // namespace corbex_error

CorbexReply Ok(std::string data = {});
// An error reply with the code's two texts, its name and its circumstance; a non-empty detail
// replaces the circumstance.
CorbexReply Error(int code, std::string_view detail = {});
// The error reply for a missing or malformed parameter.
CorbexReply BadParameter(std::string_view name);

// Data of an error reply: NomeErro="name" Circunstancia="text". The host builds its message from
// the two quoted texts, so '"' and ';' are left out of them.
std::string ErrorData(std::string_view name, std::string_view text);
// Name and text of a code of the catalogue; a generic pair for any other code text.
std::pair<std::string, std::string> ErrorTexts(std::string_view code);

// The reply shapes of the register kinds (README.md, "Reply shapes"). Every command that hands a
// register value back uses these.
std::string IntegerData(std::int64_t value);
std::string MoneyData(std::int64_t tenThousandths);
std::string TextData(std::string_view text);
std::string DateData(const Date& date);
std::string TimeData(const TimeOfDay& time);
std::string IndicatorData(std::int64_t value);

using CorbexHandler = std::function<CorbexReply(PrinterModel&, const CorbexParameters&)>;

class CorbexCommandTable {
 public:
  void Add(std::string name, CorbexHandler handler);
  // nullptr for a command the model does not know.
  const CorbexHandler* Find(std::string_view name) const;

 private:
  std::map<std::string, CorbexHandler, std::less<>> handlers_;
};

// Every command the model knows, built on first use.
const CorbexCommandTable& CorbexCommands();

// The groups of commands, one per file.
void AddCorbexReadings(CorbexCommandTable& table);
void AddCorbexDocumentCommands(CorbexCommandTable& table);
void AddCorbexReports(CorbexCommandTable& table);
void AddSharedDocumentCommands(CorbexCommandTable& table);  // DocumentCommands.cpp
void AddCouponCommands(CorbexCommandTable& table);          // CouponCommands.cpp
void AddDayReports(CorbexCommandTable& table);              // DayReports.cpp

}  // namespace emulator
