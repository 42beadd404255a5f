// The fiscal coupon of the Corbex model and the printer tables it sells with: tax rates (slots 0
// to 15), payment means (codes 0 to 14, cash is -2) and departments (0 to 19). README.md, "Fiscal
// coupon", lists the commands, the registers they move and their refusals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/CouponState.h"
#include "emulator/PrinterModel.h"

namespace emulator {

inline constexpr int kTaxRateSlots = 16;
inline constexpr int kPaymentMeansCodes = 15;
inline constexpr int kCashCode = -2;
inline constexpr int kDepartments = 20;

// Tax-rate slot: integer register PercentualAliquota[n] (hundredths of a percent, 1800 = 18 %)
// and indicator AliquotaICMS[n] (1 ICMS, 0 service tax). A slot is programmed while its
// PercentualAliquota register exists.
struct TaxRate {
  std::int64_t hundredths = 0;
  bool icms = true;
};
void ProgramTaxRate(PrinterModel& model, int slot, std::int64_t hundredths, bool icms);
std::optional<TaxRate> ProgrammedTaxRate(const PrinterModel& model, int slot);
// Empties a tax-rate slot (LeAliquota then answers 8005).
void ClearTaxRate(PrinterModel& model, int slot);

// Payment means: text register NomeMeioPagamento[n], indicator PermiteVinculado[n]; programmed
// while the name is not empty. Cash (-2) is always "Dinheiro".
void ProgramPaymentMeans(PrinterModel& model, int code, std::string name, bool linkedAllowed);
std::optional<std::string> PaymentMeansName(const PrinterModel& model, int code);

// Department n: text register NomeDepartamento[n]; programmed while the name is not empty.
void ProgramDepartment(PrinterModel& model, int index, std::string name);

// What a fresh model is programmed with: rates 18, 12 and 7 % ICMS in slots 0 to 2 and 5 %
// service tax in slot 3; means 0 "Cheque" and 1 "Cartao" (linked receipts allowed); department 0
// "GERAL"; every day and document total of the coupon at zero.
void ProgramCouponDefaults(PrinterModel& model);

// EncerraDocumento of a fiscal coupon: refuses a coupon without an item sold (NoItemSold) or not
// fully paid; else books the change and keeps the coupon as the last one. The caller then closes
// the document. nullopt when the close may go on.
std::optional<CorbexReply> FinishCoupon(PrinterModel& model);
// The refusal of a payment or a close of a coupon or receipt with no item sold (none, or every
// one cancelled): 8042.
CorbexReply NoItemSold();

// Shared with the non-fiscal receipt, whose items and payments follow the coupon's rules.

// Why the sale open as document takes no item and no item change now: noDocument when that
// document is not open, 8xxx (totalized) once it is being paid or its subtotal adjusted; nullopt
// when it does.
std::optional<CorbexReply> SaleItemsRefused(const PrinterModel& model, DocumentType document,
                                            const CorbexReply& noDocument);
// The live item NumItem names, or the last one registered; nullptr with *refusal set when
// NumItem is malformed or names no live item.
CouponItem* FindSaleItem(SaleState& sale, const CorbexParameters& parameters, CorbexReply* refusal);
// Cancelar and the one surcharge or discount of the item FindSaleItem names, set (from what
// amount makes of the parameters and the item's gross) or taken back, with its printed line.
// refused says why the document takes no item change now; book, when given, moves the day
// registers with sign +1 (set) or -1 (taken back). nullopt when done: the caller then updates
// the document totals.
using ItemsRefusal = std::optional<CorbexReply> (*)(const PrinterModel& model);
using ItemAdjustmentAmount = std::optional<std::int64_t> (*)(const PrinterModel& model,
                                                             const CorbexParameters& parameters,
                                                             std::int64_t gross);
using AdjustmentBooking = void (*)(PrinterModel& model, std::int64_t adjustment, int sign);
std::optional<CorbexReply> AdjustSaleItem(PrinterModel& model, const CorbexParameters& parameters,
                                          ItemsRefusal refused, ItemAdjustmentAmount amount,
                                          AdjustmentBooking book);
// The code of the programmed means codeName or NomeMeioPagamento (any case) names.
std::optional<int> FindPaymentMeans(const PrinterModel& model, const CorbexParameters& parameters,
                                    std::string_view codeName);

// AbreCupomFiscal, VendeItem, AcresceItemFiscal, CancelaItemFiscal, AcresceSubtotal, PagaCupom,
// EstornaMeioPagamento, CancelaCupom, ImprimeCupomAdicional, and the table look-ups
// LeMeioPagamento, LeAliquota, LeDepartamento.
void AddCouponCommands(CorbexCommandTable& table);

}  // namespace emulator
