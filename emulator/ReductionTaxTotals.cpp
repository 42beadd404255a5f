/*
 * Copies the day's tax figures into registers named after the reduction, so they can still be read
 * once the day totals change. Slot 3 under reduction 7, for example, gives
 * TotalAliquota03Reducao[7]. The totals without a rate follow from their own table, and the COO is
 * kept last.
 */
#include "emulator/ReductionTaxTotals.h"

#include <cstdint>
#include <optional>
#include <string>

#include "emulator/CouponCommands.h"

namespace emulator {

namespace {

std::string TwoDigits(int n) {
  return std::string(n < 10 ? "0" : "") + std::to_string(n);
}

std::string Under(const std::string& name, int reduction) {
  return name + "[" + std::to_string(reduction) + "]";
}

}  // namespace

void KeepReductionTaxTotals(PrinterModel& model, int reduction) {
  for (int slot = 0; slot < kTaxRateSlots; ++slot) {
    const std::string nn = TwoDigits(slot);
    std::optional<TaxRate> rate = ProgrammedTaxRate(model, slot);
    std::int64_t total =
        model.Money("TotalDiaValorAliquota[" + std::to_string(slot) + "]").value_or(0);
    model.SetMoney(Under("Aliquota" + nn + "Reducao", reduction),
                   MoneyFromCents(rate ? rate->hundredths : 0));
    // An unprogrammed slot keeps 0 even if its day register holds an amount.
    model.SetMoney(Under("TotalAliquota" + nn + "Reducao", reduction), rate ? total : 0);
    model.SetIndicator(Under("Aliquota" + nn + "ICMSReducao", reduction),
                       !rate || rate->icms ? 1 : 0);
  }
  for (const SpecialTotal& kept : kSpecialTotals) {
    model.SetMoney(Under(std::string("TotalAliquota") + kept.code + "Reducao", reduction),
                   model.Money(kept.dayTotal).value_or(0));
  }
  model.SetInteger(Under("COOReducao", reduction), model.Count("COO"));
}

}  // namespace emulator
