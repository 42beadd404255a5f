// A model of the fiscal printer: clock, document in issue, counters, registers, the printed
// documents (the detail tape) and the print image waiting for the serial line. Protocol roles
// read and change it through their command tables. Not thread-safe: the emulator guards it with
// one mutex (Emulator::Lock).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/CouponState.h"
#include "emulator/DateTime.h"
#include "emulator/ScaleState.h"
#include "emulator/TapeRecord.h"

namespace emulator {

// Kind of the document in issue (register TipoDocEmEmissao) and of the last one issued
// (TipoUltimoDocEmitido).
enum class DocumentType : std::int64_t {
  None = 0,
  FiscalCoupon = 3,
  NonFiscalReceipt = 4,
  LinkedReceipt = 5,
  ManagerialReport = 15,
};

// Money registers carry two digits more than cents: 12,34 is kept as 123400.
constexpr std::int64_t MoneyFromCents(std::int64_t cents) {
  return cents * 100;
}

// A range of a report: by dates, or by numbers (COO for the detail tape, Z for the fiscal memory).
struct ReportRange {
  bool byDate = false;
  Date firstDate, lastDate;
  std::int64_t first = 0, last = 0;
};

class PrinterModel {
 public:
  // A printer in normal use, with the registers README.md lists.
  PrinterModel();

  // The clock: the real local time until a test sets it; a set clock stands still.
  DateTime Now() const;
  void SetClock(const DateTime& now);
  // Sets the time of day, keeping the date: a set clock stands at the new time, the real clock
  // goes on running from it.
  void SetTimeOfDay(const TimeOfDay& time);
  // Moves the clock by that much (back when negative): a set clock stands at the new time, the
  // real clock goes on running from it.
  void MoveClock(std::chrono::seconds by);

  // Registers, one store per kind, looked up by exact name (indexed ones as "CER[3]"). A name the
  // store lacks reads as nullopt, which the protocol answers with an error. Live registers are
  // computed from the state and cannot be set: Data and Hora (the clock), NomeEstadoFiscal (the
  // document in issue); Indicadores adds its live bits to the value set (ReaderRegisters.h).
  void SetInteger(std::string_view name, std::int64_t value);
  void SetMoney(std::string_view name, std::int64_t value);  // ten-thousandths, see MoneyFromCents
  void SetText(std::string_view name, std::string value);
  void SetDate(std::string_view name, Date value);
  void SetTime(std::string_view name, TimeOfDay value);
  void SetIndicator(std::string_view name, std::int64_t value);
  // Forgets the register of that name in every store (a table slot emptied, for instance).
  void EraseRegister(std::string_view name);
  std::optional<std::int64_t> Integer(std::string_view name) const;
  std::optional<std::int64_t> Money(std::string_view name) const;
  std::optional<std::string> Text(std::string_view name) const;
  std::optional<Date> DateRegister(std::string_view name) const;
  std::optional<TimeOfDay> TimeRegister(std::string_view name) const;
  std::optional<std::int64_t> Indicator(std::string_view name) const;
  // Integer register or 0, and one more to it (counters: COO, CCF, GNF, CRZ, CRO ...).
  std::int64_t Count(std::string_view name) const;
  void Increment(std::string_view name);

  // The document in issue (register TipoDocEmEmissao; None when nothing is open).
  DocumentType Document() const;
  // Opens a document: COO + 1 and the counter of its kind (CCF coupon; GNF non-fiscal, linked and
  // managerial; CDC linked; GRG managerial); its image starts with the header.
  void OpenDocument(DocumentType type);
  // Adds print image to the open document, and to its detail tape unless toTape is false (the
  // coupon prints its tape lines through DetailTape.h; its other text, such as consumer lines
  // and free text, waits there until after the payments).
  void PrintInDocument(std::string_view image, bool toTape = true);
  // Closes the open document: its image goes to the detail tape, TipoUltimoDocEmitido := its kind.
  void CloseDocument(std::string_view operatorName);
  // Prints a whole report on paper (X reading, fiscal-memory reading ...): COO + 1, GNF + 1 and
  // the image on the detail tape; the tape holds the header, the title of kind, tapeBody and
  // the footer.
  void PrintReport(std::string image, TapeKind kind = TapeKind::Other,
                   std::string_view tapeBody = {});

  // Everything printed, in order.
  struct PrintedDocument {
    std::int64_t coo = 0;
    DateTime when;
    DocumentType type = DocumentType::None;
    std::string image;
    TapeRecord tape;  // its lines on the detail tape and what they were printed from
  };
  const std::vector<PrintedDocument>& DetailTape() const { return detailTape_; }
  // Adds a document already counted (COO ...) to the detail tape; DataUltimoDoc and HoraUltimoDoc
  // := its time.
  void AddPrinted(PrintedDocument document);
  // The tape of the open document (DetailTape.h adds to it).
  TapeRecord& OpenTape() { return openTape_; }

  // The print image for the serial line (a report asked with Destino="S"), served piece by piece.
  void PreparePrintImage(std::string image);
  // The next piece, at most printImagePieceSize bytes and never a lone byte (the host reads a piece
  // under two bytes as the end); empty when the image is over or none was prepared.
  std::string NextPrintImagePiece();
  std::size_t printImagePieceSize = 480;

  // Makes the next report of command (EmiteLeituraX, EmiteLeituraMF, EmiteLeituraFitaDetalhe)
  // produce image instead of the model's own printout (and take place of the model's refusals
  // of a report's content, such as a range without a Z).
  void SetReportImage(std::string_view command, std::string image);
  bool HasReportImage(std::string_view command) const;
  std::optional<std::string> TakeReportImage(std::string_view command);

  // What the printer was asked to do, for tests to read back.
  struct ReportRequest {
    std::string command;
    std::string parameters;  // as received
    bool toSerialLine = false;
    ReportRange range;
    bool simplified = false;
  };
  std::vector<ReportRequest> reports;
  std::int64_t paperAdvanced = 0;  // sum of the AvancaPapel amounts
  int cuts = 0;
  std::vector<std::string> authentications;  // ImprimeAutenticacao texts (BarcodeCommands.cpp)
  // ImprimeCheque parameter texts as received (ChequeCommands.cpp).
  std::vector<std::string> cheques;
  std::string receiptBytes;  // Kiro role: every byte received, status requests included
  std::string lastOperator;  // Operador of the last document closed
  CouponState coupon;        // the sale in progress and the last coupon (CouponCommands.cpp)
  ScaleState scale;          // scale role: the weight or state shown (ScaleRole.cpp)

 private:
  std::optional<DateTime> fixedClock_;
  std::chrono::seconds realClockOffset_{0};
  std::map<std::string, std::int64_t, std::less<>> integers_, money_, indicators_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, Date, std::less<>> dates_;
  std::map<std::string, TimeOfDay, std::less<>> times_;
  std::string openImage_;
  TapeRecord openTape_;
  std::vector<PrintedDocument> detailTape_;
  std::string printImage_;
  std::size_t printImageSent_ = 0;
  std::map<std::string, std::string, std::less<>> reportImages_;
};

// The name of an indexed register: "name[index]".
inline std::string Indexed(std::string_view name, std::int64_t index) {
  return std::string(name) + "[" + std::to_string(index) + "]";
}

// Adds cents to a money register (a missing register counts as 0).
inline void AddCents(PrinterModel& model, std::string_view name, std::int64_t cents) {
  model.SetMoney(name, model.Money(name).value_or(0) + MoneyFromCents(cents));
}

}  // namespace emulator
