// What the detail tape (MFD) keeps of one printed document: the lines as printed (print image in
// the printer's code page) and the facts they were printed from, so a test can say what a reader
// of the tape must find without reading the tape itself. DetailTape.* renders and fills it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "emulator/DateTime.h"

namespace emulator {

// The documents the tape tells apart by their titles.
enum class TapeKind {
  Other,                // no title of its own (copies, reversals, the detail-tape reading)
  Coupon,               // CUPOM FISCAL
  CancelledCoupon,      // a coupon cancelled while open: ends with CUPOM FISCAL CANCELADO
  CouponCancellation,   // the cancellation of the last coupon: CUPOM FISCAL, then CANCELAMENTO
  XReading,             // LEITURA  X
  Reduction,            // REDUÇÃO  Z
  ManagerialReport,     // RELATORIO GERENCIAL, then GRG:
  LinkedReceipt,        // COMPROVANTE CREDITO OU DEBITO, then CDC:
  FiscalMemoryReading,  // LEITURA MEMORIA FISCAL
  NonFiscalReceipt,     // COMPROVANTE NAO-FISCAL
};

// How an item was printed: one line of at most 48 columns (quantity 1), the condensed line of
// exactly 57 columns, or the description line followed by the values line.
enum class ItemForm { OneLine, Condensed, TwoLines };

struct TapeItem {
  int number = 0;
  std::string code, description, unit;  // as sold
  std::int64_t quantity = 0;            // thousandths
  std::int64_t price = 0;               // thousandths of the currency
  int priceDecimals = 2;                // as printed: 2, or 3 when the third decimal is not 0
  std::int64_t gross = 0;               // cents, as printed
  std::string totalizer;                // as printed: T00 ... S15, F1, I1, N1, FS1, IS1, NS1
  char flag = 0;                        // printed rounding mark: 'A', 'T', or 0 for none
  ItemForm form = ItemForm::TwoLines;
  bool cancelled = false;
  std::int64_t discount = 0, surcharge = 0;  // cents, printed item adjustments
};

struct TapeAmount {
  std::string name;
  std::int64_t cents = 0;
};

// A fiscal coupon as printed.
struct TapeCoupon {
  std::vector<TapeItem> items;
  std::optional<std::int64_t> subtotal;  // the SUBTOTAL R$ line, printed with the first subtotal
                                         // adjustment or at a cancellation before any total
  std::int64_t discount = 0, surcharge = 0;  // subtotal adjustments as printed
  std::optional<std::int64_t> total;         // the TOTAL R$ line, printed with the first payment
  std::vector<TapeAmount> payments;          // in order, means as printed
  std::int64_t change = 0;
  std::string buyerId, buyerName;  // consumer lines printed (the name only after an id)
};

// A Z reduction as printed.
struct TapeReduction {
  std::int64_t crz = 0, cro = 0;
  Date movement;
  std::int64_t grossSales = 0, grandTotal = 0;  // cents
  bool percentLines = false;                    // rate lines "T18,00%" instead of "T00=18,00"
  struct Rate {
    char kind = 'T';  // T ICMS, S service tax
    int slot = 0;
    std::int64_t hundredths = 0;
    std::int64_t cents = 0;
  };
  std::vector<Rate> rates;            // programmed slots, in slot order
  std::vector<TapeAmount> totals;     // named totalizers: F1, I1, N1, FS1, IS1, NS1, Can-T, DT,
                                      // OPNF, Can-S, AT, in the order printed
  std::vector<TapeAmount> nonFiscal;  // defined non-fiscal totalizers, name as printed (16)
  std::vector<TapeAmount> means;      // payment means, name as printed (16); TROCO last
};

struct TapeRecord {
  TapeKind kind = TapeKind::Other;
  std::int64_t coo = 0;
  std::int64_t number = 0;   // printed beside the COO: CCF of a coupon, else GNF
  std::int64_t counter = 0;  // CDC of a linked receipt, GRG of a managerial report
  std::int64_t owner = 1;    // ContadorProprietarios when printed
  DateTime opened, closed;   // the document line's and the footer's date and time
  std::string image;         // the tape's lines as printed
  TapeCoupon coupon;
  TapeReduction reduction;

  // Printing state of an open document.
  std::size_t column = 0;     // characters of the line being printed
  std::size_t width = 48;     // 57 after ESC "!" 1, until the line ends
  bool lineFull = false;      // the last character filled the line: a line feed adds nothing
  bool paying = false;        // TOTAL R$ printed: the payment lines follow
  std::string afterPayments;  // coupon lines held until the payments are closed
};

}  // namespace emulator
