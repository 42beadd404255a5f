/*
 * Holds the printer's state as named registers, one map for each kind of value, and runs documents
 * from opening to the detail tape. OpenDocument advances the counters and starts a paper image and
 * a tape record, PrintInDocument adds to them, and CloseDocument moves both onto the tape;
 * PrintReport does all this in one step. A few registers are computed when read, from the clock or
 * the rest of the model. The methods take no lock, so code sharing the model must hold its mutex,
 * as KiroRole does.
 */
#include "emulator/PrinterModel.h"

#include <algorithm>

#include "emulator/CouponCommands.h"
#include "emulator/DetailTape.h"
#include "emulator/Printouts.h"
#include "emulator/ProgrammingCommands.h"
#include "emulator/ReaderRegisters.h"

namespace emulator {

namespace {

// Returns a copy, or nullopt for a name never stored. Looking up by string_view without building a
// string needs maps with a transparent comparator.
template <class Map>
auto Find(const Map& map, std::string_view name) -> std::optional<typename Map::mapped_type> {
  auto found = map.find(name);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// Builds a key string only for a new name; an existing entry keeps its key and gets the new value.
template <class Map, class Value>
void Store(Map& map, std::string_view name, Value value) {
  auto found = map.find(name);
  if (found == map.end()) {
    map.emplace(std::string(name), std::move(value));
  } else {
    found->second = std::move(value);
  }
}

std::string FiscalStateName(DocumentType type) {
  switch (type) {
    case DocumentType::None:
      return "ESTADO_LIVRE";
    case DocumentType::FiscalCoupon:
      return "ESTADO_VENDA";
    case DocumentType::NonFiscalReceipt:
      return "ESTADO_VENDA_NFISCAL";
    case DocumentType::LinkedReceipt:
      return "ESTADO_VINCULADO";
    case DocumentType::ManagerialReport:
      return "ESTADO_GERENCIAL";
  }
  // Reached only by a value that matches no enumerator, which then reads as free.
  return "ESTADO_LIVRE";
}

TapeKind TapeKindOf(DocumentType type) {
  switch (type) {
    case DocumentType::FiscalCoupon:
      return TapeKind::Coupon;
    case DocumentType::NonFiscalReceipt:
      return TapeKind::NonFiscalReceipt;
    case DocumentType::LinkedReceipt:
      return TapeKind::LinkedReceipt;
    case DocumentType::ManagerialReport:
      return TapeKind::ManagerialReport;
    case DocumentType::None:
      break;
  }
  return TapeKind::Other;
}

std::string DocumentTitle(DocumentType type) {
  switch (type) {
    case DocumentType::FiscalCoupon:
      return "CUPOM FISCAL";
    case DocumentType::NonFiscalReceipt:
      return "COMPROVANTE N\xC7O FISCAL";
    case DocumentType::LinkedReceipt:
      // The literal is split because a hex escape takes in every hex digit that follows: joined,
      // the D and the B would become part of the escape.
      return "COMPROVANTE DE CR\x90"
             "DITO OU D\x90"
             "BITO";
    case DocumentType::ManagerialReport:
      return "RELAT\xE0RIO GERENCIAL";
    case DocumentType::None:
      break;
  }
  return "";
}

}  // namespace

PrinterModel::PrinterModel() {
  // These exist from the start with the value 0, since Integer returns nullopt, not 0, for an
  // unknown name.
  for (const char* name :
       {"COO", "CCF", "GNF", "CRZ", "CFC", "CDC", "NFC", "GRG", "CFD", "NCN", "TipoDocEmEmissao",
        "TipoUltimoDocEmitido", "Indicadores", "Arredondamento", "ContadorDocUltimoItemVendido",
        "TempoOperacional", "TempoEmitindoDocFiscal", "PercentualMFDUtilizada"}) {
    SetInteger(name, 0);
  }
  SetInteger("CRO", 1);
  SetInteger("ECF", 1);
  SetInteger("Loja", 1);
  SetInteger("ContadorProprietarios", 1);
  SetInteger("CRZRestantes", 3000);
  SetInteger("MFDLivre", 1048576);
  SetInteger("PermiteISS", 0);  // 15: the printer allows the ISSQN discount
  for (const char* name :
       {"GT", "GTInicial", "TotalDocLiquido", "TotalDocTroco", "TotalDocValorPago",
        "TotalDiaVendaBruta", "TotalDiaVendaLiquida", "TotalDiaDescontos", "TotalDiaAcrescimos",
        "TotalDiaCancelamentosICMS", "TotalDiaTroco", "TotalDiaImpostoICMS", "TotalDiaDinheiro"}) {
    SetMoney(name, 0);
  }
  SetText("Marca", "SARVO");
  SetText("Modelo", "SARVO KYT");
  SetText("VersaoSW", "01.00.08");
  SetText("DataHoraGravacaoSW", "02/01/2026 09:30:15");
  SetText("TipoECF", "ECF-IF");
  SetText("NumeroSerieECF", "SV010000000000000001");
  SetText("NumeroSerieMFD", "MF010000000000000001");
  SetText("CNPJ", "11.222.333/0001-81");
  SetText("IE", "111.111.111.111");
  SetText("IM", "");
  SetText("SimboloMoeda", "R$");
  SetText("Cliche", "LOJA EXEMPLO\nRUA DO EMULADOR, 1\n");
  SetText("MFAdicional", "");                      // the additional fiscal-memory letter, A or B
  SetText("FormaLinhaAliquota", "=");              // the Z's rate lines: "=" or "%"
  SetText("NomeGerencial[0]", "RELATORIO GERAL");  // the one managerial report defined
  SetText("NomeEstadoFiscal", FiscalStateName(DocumentType::None));
  for (const char* name : {"HorarioVerao", "SemPapel", "SensorPoucoPapel", "SensorGaveta",
                           "IntervencaoTecnica", "DiaFechado", "SensorCheque"}) {
    SetIndicator(name, 0);
  }
  // Run last, so a default they store under a name already set above replaces it.
  ProgramCouponDefaults(*this);
  ProgramReaderDefaults(*this);
  ProgramSettingsDefaults(*this);
}

// A clock fixed by SetClock stands still until it is set or moved. Otherwise the system clock runs
// on, shifted by the offset.
DateTime PrinterModel::Now() const {
  if (fixedClock_) return *fixedClock_;
  return LocalDateTime(std::chrono::system_clock::now() + realClockOffset_);
}

void PrinterModel::SetClock(const DateTime& now) {
  fixedClock_ = now;
}

void PrinterModel::SetTimeOfDay(const TimeOfDay& time) {
  if (fixedClock_) {
    fixedClock_->time = time;
    return;
  }
  auto seconds = [](const TimeOfDay& t) { return t.hour * 3600 + t.minute * 60 + t.second; };
  // Now() already includes the old offset, so only the difference is added. Setting 13:30:00 at
  // 14:00:00 adds 48600 - 50400 = -1800 seconds, which stays within the same day.
  realClockOffset_ += std::chrono::seconds(seconds(time) - seconds(Now().time));
}

void PrinterModel::MoveClock(std::chrono::seconds by) {
  if (fixedClock_) {
    *fixedClock_ = AddSeconds(*fixedClock_, by.count());
  } else {
    realClockOffset_ += by;
  }
}

void PrinterModel::SetInteger(std::string_view name, std::int64_t value) {
  Store(integers_, name, value);
}

void PrinterModel::SetMoney(std::string_view name, std::int64_t value) {
  Store(money_, name, value);
}

void PrinterModel::SetText(std::string_view name, std::string value) {
  Store(texts_, name, std::move(value));
}

void PrinterModel::SetDate(std::string_view name, Date value) {
  Store(dates_, name, value);
}

void PrinterModel::SetTime(std::string_view name, TimeOfDay value) {
  Store(times_, name, value);
}

// The same name may exist in several of the maps, so it is erased from each of them.
void PrinterModel::EraseRegister(std::string_view name) {
  const std::string key(name);
  integers_.erase(key);
  money_.erase(key);
  indicators_.erase(key);
  texts_.erase(key);
  dates_.erase(key);
  times_.erase(key);
}

void PrinterModel::SetIndicator(std::string_view name, std::int64_t value) {
  Store(indicators_, name, value);
}

std::optional<std::int64_t> PrinterModel::Integer(std::string_view name) const {
  // The stored value is only an input here; IndicatorWord makes the result that is read.
  if (name == "Indicadores") return IndicatorWord(*this, Find(integers_, name).value_or(0));
  return Find(integers_, name);
}

std::optional<std::int64_t> PrinterModel::Money(std::string_view name) const {
  return Find(money_, name);
}

std::optional<std::string> PrinterModel::Text(std::string_view name) const {
  if (name == "NomeEstadoFiscal") return FiscalStateText(*this, Find(texts_, name).value_or(""));
  return Find(texts_, name);
}

std::optional<Date> PrinterModel::DateRegister(std::string_view name) const {
  // Comes from the clock, so a value stored under this name is never returned by this method.
  // TimeRegister treats "Hora" the same way.
  if (name == "Data") return Now().date;
  return Find(dates_, name);
}

std::optional<TimeOfDay> PrinterModel::TimeRegister(std::string_view name) const {
  if (name == "Hora") return Now().time;
  return Find(times_, name);
}

std::optional<std::int64_t> PrinterModel::Indicator(std::string_view name) const {
  return Find(indicators_, name);
}

std::int64_t PrinterModel::Count(std::string_view name) const {
  return Integer(name).value_or(0);
}

// A counter that does not exist yet starts at 0 and becomes 1.
void PrinterModel::Increment(std::string_view name) {
  SetInteger(name, Count(name) + 1);
}

// The open document is known only from this register, so writing to it changes which commands are
// accepted.
DocumentType PrinterModel::Document() const {
  return static_cast<DocumentType>(Count("TipoDocEmEmissao"));
}

void PrinterModel::OpenDocument(DocumentType type) {
  if (type == DocumentType::None) return;
  // Advanced before the header is built, which prints the new number. Nothing here checks for a
  // document already open, whose image and tape record would be overwritten; callers test
  // Document() first.
  Increment("COO");
  switch (type) {
    case DocumentType::FiscalCoupon:
      Increment("CCF");
      break;
    case DocumentType::NonFiscalReceipt:
      Increment("GNF");
      break;
    case DocumentType::LinkedReceipt:
      Increment("GNF");
      Increment("CDC");
      break;
    case DocumentType::ManagerialReport:
      Increment("GNF");
      Increment("GRG");
      break;
    case DocumentType::None:
      break;
  }
  SetInteger("TipoDocEmEmissao", static_cast<std::int64_t>(type));
  SetText("NomeEstadoFiscal", FiscalStateName(type));
  openImage_ = DocumentHeader(*this, Count("COO")) +
               "\x1B"
               "E1" +
               DocumentTitle(type) +
               "\n\x1B"
               "E0";
  openTape_ = StartTape(*this, TapeKindOf(type), Count("COO"), Now());
}

void PrinterModel::PrintInDocument(std::string_view image, bool toTape) {
  openImage_ += image;
  // With toTape false, the text goes on the paper only.
  if (!toTape) return;
  if (Document() == DocumentType::FiscalCoupon) {
    // Coupon text is kept apart from the tape image until FinishTape completes the record.
    openTape_.afterPayments += image;
  } else {
    AppendTape(openTape_, image);
  }
}

void PrinterModel::CloseDocument(std::string_view operatorName) {
  DocumentType type = Document();
  if (type == DocumentType::None) return;
  if (!operatorName.empty()) openImage_ += "OPERADOR: " + LiteralText(operatorName) + "\n";
  openImage_ += DocumentTrailer(*this);
  // One reading serves the tape record, the stored document and the last-document registers, so
  // they agree.
  DateTime now = Now();
  openTape_.closed = now;
  FinishTape(*this, openTape_, operatorName);
  // COO still has the number taken at opening, provided nothing else was printed in between.
  detailTape_.push_back(
      PrintedDocument{Count("COO"), now, type, std::move(openImage_), std::move(openTape_)});
  // A moved-from string has an unspecified value, so it is cleared explicitly before the next
  // document.
  openImage_.clear();
  openTape_ = TapeRecord{};
  SetInteger("TipoUltimoDocEmitido", static_cast<std::int64_t>(type));
  SetInteger("TipoDocEmEmissao", static_cast<std::int64_t>(DocumentType::None));
  SetText("NomeEstadoFiscal", FiscalStateName(DocumentType::None));
  SetDate("DataUltimoDoc", now.date);
  SetTime("HoraUltimoDoc", now.time);
  // Replaced at each close, even by an empty name.
  lastOperator = operatorName;
}

// The image must already show the current COO + 1, as the counter advances here. Call it with no
// document open: CloseDocument reads COO again and would store the report's number. The type is
// stored as None, and TipoUltimoDocEmitido keeps its value.
void PrinterModel::PrintReport(std::string image, TapeKind kind, std::string_view tapeBody) {
  Increment("COO");
  Increment("GNF");
  DateTime now = Now();
  TapeRecord tape = StartTape(*this, kind, Count("COO"), now);
  AppendTape(tape, tapeBody);
  tape.closed = now;
  FinishTape(*this, tape, "");
  AddPrinted(
      PrintedDocument{Count("COO"), now, DocumentType::None, std::move(image), std::move(tape)});
}

void PrinterModel::AddPrinted(PrintedDocument document) {
  // Both fields are read before the document is moved onto the tape.
  SetDate("DataUltimoDoc", document.when.date);
  SetTime("HoraUltimoDoc", document.when.time);
  detailTape_.push_back(std::move(document));
}

void PrinterModel::PreparePrintImage(std::string image) {
  // Starts again from the first byte, dropping what was left of an earlier image.
  printImage_ = std::move(image);
  printImageSent_ = 0;
}

std::string PrinterModel::NextPrintImagePiece() {
  std::size_t remaining = printImage_.size() - printImageSent_;
  // A piece has at least 2 bytes unless the image is used up, when it is empty. With 11 bytes left
  // and a size of 10, it is cut to 9, leaving 2; with 3 left and a size of 2, all 3 go at once.
  std::size_t take = std::min(std::max<std::size_t>(printImagePieceSize, 2), remaining);
  // A lone last byte would read as the end of the image: move it into this piece or the next.
  if (remaining - take == 1) take = take > 2 ? take - 1 : remaining;
  std::string piece = printImage_.substr(printImageSent_, take);
  printImageSent_ += take;
  return piece;
}

void PrinterModel::SetReportImage(std::string_view command, std::string image) {
  Store(reportImages_, command, std::move(image));
}

bool PrinterModel::HasReportImage(std::string_view command) const {
  return reportImages_.find(command) != reportImages_.end();
}

// Hands the image out once: it is moved to the caller and its entry erased, so a second call
// returns nullopt until SetReportImage stores another.
std::optional<std::string> PrinterModel::TakeReportImage(std::string_view command) {
  auto found = reportImages_.find(command);
  if (found == reportImages_.end()) return std::nullopt;
  std::string image = std::move(found->second);
  reportImages_.erase(found);
  return image;
}

}  // namespace emulator
