// The detail tape (MFD): each document the model prints keeps, besides its paper image, the lines
// its tape holds, in the shapes a reader of the tape relies on (README.md, "Detail tape"):
// the user header, the document line (date 1-10, time 12-19, CCF:/GNF: and number 23-32, COO:
// 39-42, COO 43-48), the titles, the coupon's item, adjustment, total and payment lines, the Z's
// lines and the footer chosen by the firmware (banner and version). Lines are print image in the
// printer's code page; a line that fills its 48 (condensed: 57) columns gets no line feed, so
// the rendered tape has no blank line the printer did not print.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/PrinterModel.h"
#include "emulator/TapeRecord.h"

namespace emulator {

inline constexpr std::size_t kCondensedColumns = 57;

// Adds print image to a document's tape: a line feed right after a line that filled its width
// is dropped; ESC "!" 1 widens the line being printed to 57 columns.
void AppendTape(TapeRecord& record, std::string_view image);

// The owner's lines at the top of every document: the Cliche lines (name first), then CNPJ:,
// IE:, IM: and a line of dashes.
std::string UserHeader(const PrinterModel& model);
// The document line: date, time, label (CCF: or GNF:) and number, COO; exactly 48 columns.
std::string DocumentLine(const DateTime& when, std::string_view label, std::int64_t number,
                         std::int64_t coo);
// The footer: a line of dashes, VERSÃO: and ECF:, the banner (Marca, Modelo, TipoECF), the date
// and time (at columns 29-38 and 40-47, or on the FAB: line at 28-37 and 39-46 when VersaoSW is
// 01.00.00) and FAB: with NumeroSerieECF and the MF letter (text register MFAdicional) in 5-25.
std::string TapeFooter(const PrinterModel& model, const DateTime& when);

// The tape of a document being opened: header, document line, title and what follows it.
TapeRecord StartTape(const PrinterModel& model, TapeKind kind, std::int64_t coo,
                     const DateTime& when);
// Ends it: a coupon's lines held until after its payments, OPERADOR:, the footer.
void FinishTape(const PrinterModel& model, TapeRecord& record, std::string_view operatorName);

// The coupon's print points (CouponCommands.cpp): each adds its lines to the open coupon's tape
// and notes what it printed.
void TapeItemSold(PrinterModel& model, TapeItem item);
void TapeItemCancelled(PrinterModel& model, int number, std::int64_t cents);
// adjustment > 0 a surcharge, < 0 a discount, 0 the adjustment taken back.
void TapeItemAdjusted(PrinterModel& model, int number, std::int64_t adjustment);
void TapeSubtotalAdjusted(PrinterModel& model, std::int64_t itemsTotal, std::int64_t adjustment);
void TapePayment(PrinterModel& model, std::int64_t total, std::string_view means,
                 std::int64_t cents);
void TapeCouponClosing(PrinterModel& model, std::int64_t change);
void TapeOpenCouponCancelled(PrinterModel& model, std::int64_t itemsTotal);
// Consumer lines of a coupon (AbreCupomFiscal, IdentificaConsumidor): noted for the record; the
// lines themselves come with the document's held text.
void TapeConsumer(PrinterModel& model, const std::optional<std::string>& id,
                  const std::optional<std::string>& name);

// A Z reduction printed: COO + 1, GNF + 1, then RecordReduction (COOReducao[n] is the Z's own
// COO), the Z on the tape and on paper, the day totals cleared and the day closed (DiaFechado).
// paper, when given, makes the paper image from the model and the Z's COO (else the tape's lines).
using ReductionPaper = std::function<std::string(const PrinterModel& model, std::int64_t coo)>;
void PrintReduction(PrinterModel& model, std::string_view operatorName = {},
                    const ReductionPaper& paper = {});

// The tape of the documents in range (COO or document date) printed under owner (every owner
// when nullopt): what the detail-tape reading sends to the serial line.
std::string TapeImage(const PrinterModel& model, const ReportRange& range,
                      std::optional<std::int64_t> owner);

}  // namespace emulator
