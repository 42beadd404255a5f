// The classic printers' command set over the printer model: documents, counters and day totals
// live in the model (shared with the other roles), the open coupon's items and payments here.
// README.md lists the commands, the register layouts and the error numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/PrinterModel.h"

namespace emulator {

// Error numbers the classic model answers by itself.
namespace classic_error {
inline constexpr int kUnknownCommand = 2;
inline constexpr int kNotNumeric = 3;
inline constexpr int kBadAdjustment = 5;
inline constexpr int kInconsistent = 7;
inline constexpr int kSyntax = 10;
inline constexpr int kBadTaxKind = 15;
inline constexpr int kBadDate = 16;
inline constexpr int kTaxNotProgrammed = 18;
inline constexpr int kNeedsCoupon = 22;
inline constexpr int kDuringCoupon = 23;
inline constexpr int kNeedsNonFiscal = 24;
inline constexpr int kDuringNonFiscal = 25;
inline constexpr int kDayClosed = 29;
inline constexpr int kNoSuchItem = 31;
inline constexpr int kCannotCancel = 32;
inline constexpr int kTotalized = 50;
inline constexpr int kRegisterNotProgrammed = 57;
inline constexpr int kPaymentIncomplete = 58;
}  // namespace classic_error

// Model registers that hold the classic tables.
inline constexpr std::string_view kClassicTaxRates = "AliquotasClassico";     // 16 x 4 digits
inline constexpr std::string_view kClassicServiceTax = "TributacaoClassico";  // 4 hex digits
// "FormaPagamentoClassico[n]", n = 1 to 16: the payment means' names.
std::string ClassicPaymentName(int n);

struct ClassicAnswer {
  enum class Kind { Done, Status, Refused };
  Kind kind = Kind::Done;
  std::string body;  // status data, or the two-digit error number
};

class ClassicPrinter {
 public:
  // Gives the model the classic tables it lacks (three tax rates, three payment means).
  static void SetDefaults(PrinterModel& model);

  // Carries out one command text (the frame without STX, ESC "$" and ETX). Call with the model
  // locked.
  ClassicAnswer Answer(PrinterModel& model, std::string_view text);

 private:
  struct Item {
    std::int64_t net = 0;  // cents
    bool cancelled = false;
  };

  ClassicAnswer OpenCoupon(PrinterModel& model, std::string_view fields);
  ClassicAnswer Sell(PrinterModel& model, std::string_view fields);
  ClassicAnswer CancelItem(PrinterModel& model, std::string_view fields);
  ClassicAnswer AdjustSubtotal(PrinterModel& model, std::string_view fields);
  ClassicAnswer Pay(PrinterModel& model, std::string_view fields);
  ClassicAnswer CloseCoupon(PrinterModel& model, std::string_view fields);
  ClassicAnswer CancelCoupon(PrinterModel& model);
  ClassicAnswer ZReduction(PrinterModel& model);
  ClassicAnswer ReadRegister(PrinterModel& model, std::string_view fields);

  std::int64_t Subtotal() const;
  void ResetCoupon();

  std::vector<Item> items_;
  std::int64_t adjustment_ = 0;  // cents: a surcharge, or a discount when negative
  std::int64_t paid_ = 0;        // cents
  bool totalized_ = false;
  std::int64_t lastCouponTotal_ = 0;
  std::int64_t lastCouponCoo_ = 0;              // 0: no coupon to cancel
  std::array<std::int64_t, 16> paidByMeans_{};  // cents paid today by each means
};

}  // namespace emulator
