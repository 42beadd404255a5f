// Prints fiscal days on a Corbex printer model through its command table, as a host would but
// without a device: the documents a test or a bench wants on the detail tape, then the Z.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/DateTime.h"
#include "emulator/PrinterModel.h"

namespace emulator {

class TapeScenario {
 public:
  explicit TapeScenario(PrinterModel& model) : model_(model) {}

  // Runs a command with its parameter text; false when the model refused it (the first refusal
  // is kept in Failure()).
  bool Do(std::string_view command, std::string_view parameters = "");
  const std::string& Failure() const { return failure_; }

  // A new fiscal day at 08:00 (DiaFechado cleared); every document afterwards one minute later
  // than the one before.
  void StartDay(const Date& date);
  void NextMinute();

  struct Item {
    std::string code, description, unit = "UN";
    std::string quantity = "1";  // as sent: "2,5"
    std::string price = "1,00";  // as sent: "1,99" or "0,333"
    std::string tax = "0";       // CodAliquota: a slot, T/S and a slot, or -2 ... -13
  };
  struct Payment {
    std::string means = "Dinheiro";  // NomeMeioPagamento
    std::string value;
  };
  // One item sold in the open coupon.
  bool Sell(const Item& item);
  // A coupon: opened, items sold, paid, closed. An empty value pays what is due.
  bool Coupon(const std::vector<Item>& items, const std::vector<Payment>& payments);
  bool Coupon(const std::vector<Item>& items) { return Coupon(items, {Payment{}}); }
  // A non-fiscal receipt of one item under totalizer code, paid in cash.
  bool NonFiscalReceipt(int code, std::string_view value);
  // The Z of the day (PrintReduction).
  void Reduction();

 private:
  PrinterModel& model_;
  std::string failure_;
};

// Prints days fiscal days from first on, each with coupons coupons of five items in several
// forms, a non-fiscal receipt and a Z: a month of tape for a bench (30 days of 500 coupons).
// Returns false when the model refused a command.
bool PrintMonth(PrinterModel& model, const Date& first, int days, int coupons);

// A month for the Sintegra file from first on: Zs of the 1st, 2nd and 4th day (none of the 3rd;
// the 2nd day's Z printed after midnight, on the 3rd);
// ICMS rates, F, an ISS slot and FS1, IS1, NS1 of equal values; a coupon cancelled after it
// closed (ICMS and ISSQN cancellations), a cancelled item, a unit price with three decimals, one
// product sold on every day. Returns false when the model refused a command.
bool PrintSintegraMonth(PrinterModel& model, const Date& first);

}  // namespace emulator
