// The sale in progress on the Corbex model (items, adjustments, payments) and the last coupon
// closed, kept while it may still be cancelled, copied or have a payment reversed. Held by
// PrinterModel as `coupon`; CouponCommands.cpp changes it. Amounts in cents.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace emulator {

struct CouponItem {
  std::int64_t gross = 0;       // quantity x unit price, rounded to cents
  std::int64_t adjustment = 0;  // its surcharge (> 0) or discount (< 0)
  bool hasAdjustment = false;
  // Its part of the subtotal's surcharge (> 0) and discount (< 0), booked to its rate.
  std::int64_t subtotalShare = 0;
  bool cancelled = false;
  std::string taxTotal;       // money register of its tax totalizer (TotalDiaValorAliquota[2] ...)
  bool serviceTax = false;    // cancellations go to TotalDiaCancelamentosISSQN
  std::int64_t icms = 0;      // ICMS in ten-thousandths, added to TotalDiaImpostoICMS
  int department = -1;        // -1: sold without a department
  std::int64_t quantity = 0;  // thousandths
  int nonFiscalTotalizer = -1;  // a non-fiscal receipt's item: its totalizer (CON[n] ...)

  std::int64_t Net() const { return gross + adjustment; }
};

struct SaleState {
  std::vector<CouponItem> items;     // item n is items[n - 1]
  std::int64_t surcharge = 0;        // on the subtotal
  std::int64_t discount = 0;         // on the subtotal, positive
  std::map<int, std::int64_t> paid;  // payment-means code (-2 cash) -> amount
  bool paying = false;               // a payment was made: no more sales or adjustments

  // Items not cancelled, with their adjustments.
  std::int64_t ItemsTotal() const {
    std::int64_t total = 0;
    for (const CouponItem& item : items)
      if (!item.cancelled) total += item.Net();
    return total;
  }
  std::int64_t Total() const { return ItemsTotal() + surcharge - discount; }
  std::int64_t Paid() const {
    std::int64_t total = 0;
    for (const auto& [code, amount] : paid) total += amount;
    return total;
  }
  bool Adjusted() const { return surcharge != 0 || discount != 0; }
  // An item sold and not cancelled: a document without one cannot be paid or closed.
  bool HasLiveItem() const {
    for (const CouponItem& item : items)
      if (!item.cancelled) return true;
    return false;
  }
};

struct CouponState {
  SaleState sale;               // the open coupon (or non-fiscal receipt)
  SaleState last;               // the last coupon closed
  std::int64_t lastCoo = 0;     // its COO
  std::int64_t lastChange = 0;  // its change
  // COO while the last coupon may still be cancelled, copied or have a payment reversed (no other
  // document came after it but its copy and reversals); 0 when it may not.
  std::int64_t reachableAt = 0;
};

}  // namespace emulator
