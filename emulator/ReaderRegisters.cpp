/*
 * Answers the reads that need more than a plain register, and keeps what a Z reduction leaves
 * behind. IndicatorWord and FiscalStateText lay the current state over the stored value at read
 * time, so the stored copy need not follow each change. CloseFiscalDay files the day's totals
 * under the current CRZ, which must already be the new one, and builds the reduction text from the
 * same totals before it clears the day-open bit.
 */
#include "emulator/ReaderRegisters.h"

#include <algorithm>
#include <string_view>

#include "emulator/DocumentCommands.h"
#include "emulator/Printouts.h"
#include "emulator/ReductionTaxTotals.h"

namespace emulator {

namespace {

constexpr int kTaxSlots = 16;
constexpr int kTotalizersInReductionData = 9;

bool On(const PrinterModel& model, std::string_view indicator) {
  return model.Indicator(indicator).value_or(0) != 0;
}

// Zero-padded on the left to width; a longer number keeps its last width digits.
std::string Digits(std::int64_t value, std::size_t width) {
  // The sign is dropped: with width 6, -1234 gives "001234" and 1234567 gives "234567".
  std::string text = std::to_string(value < 0 ? -value : value);
  if (text.size() > width) return text.substr(text.size() - width);
  return std::string(width - text.size(), '0') + text;
}

// Dividing by 100 takes a money register down to whole cents: 123456 becomes 1234, the fraction
// cut off. A missing register counts as 0.
std::int64_t Cents(const PrinterModel& model, std::string_view name) {
  return model.Money(name).value_or(0) / 100;
}

std::string SixDigitDate(const Date& date) {
  return Digits(date.day, 2) + Digits(date.month, 2) + Digits(date.year % 100, 2);
}

// CodNaoFiscal wins when both parameters are given; the name is searched only without it, ignoring
// ASCII case, and the lowest matching index is taken. An unreadable code is a bad parameter, while
// a code out of range or without a name ends as "not programmed".
CorbexReply LeNaoFiscal(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<int> index;
  if (parameters.Has("CodNaoFiscal")) {
    std::optional<std::int64_t> code = parameters.Integer("CodNaoFiscal");
    if (!code) return BadParameter("CodNaoFiscal");
    // The range is tested before the lookup because the 64-bit code is narrowed to int there.
    if (*code >= 0 && *code < kNonFiscalTotalizers && NonFiscalTotalizerName(model, *code)) {
      index = static_cast<int>(*code);
    }
  } else {
    std::optional<std::string> name = parameters.Text("NomeNaoFiscal");
    if (!name) return BadParameter("CodNaoFiscal");
    for (int n = 0; n < kNonFiscalTotalizers && !index; ++n) {
      std::optional<std::string> defined = NonFiscalTotalizerName(model, n);
      if (defined && UpperAscii(*defined) == UpperAscii(*name)) index = n;
    }
  }
  if (!index) return Error(corbex_error::kNonFiscalNotProgrammed);
  // A totalizer without a TipoNaoFiscal register counts as an entry and answers "Y".
  bool entry = model.Indicator(Indexed("TipoNaoFiscal", *index)).value_or(1) != 0;
  return Ok("CodNaoFiscal=" + std::to_string(*index) + " NomeNaoFiscal=\"" +
            *NonFiscalTotalizerName(model, *index) + "\" DescricaoNaoFiscal=\"" +
            model.Text(Indexed("DescricaoNaoFiscal", *index)).value_or("") +
            "\" TipoNaoFiscal=" + (entry ? "Y" : "N"));
}

CorbexReply LeGerencial(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::int64_t> index = parameters.Integer("CodGerencial");
  // A missing or out-of-range code is a bad parameter; a valid one without a definition gets its
  // own error below.
  if (!index || *index < 0 || *index >= kManagerialReports) return BadParameter("CodGerencial");
  const int report = static_cast<int>(*index);
  if (!ManagerialReportDefined(model, report)) {
    return Error(corbex_error::kUndefinedManagerialReport,
                 "Relatorio gerencial " + std::to_string(report) + " nao definido");
  }
  return Ok("CodGerencial=" + std::to_string(report) + " NomeGerencial=\"" +
            model.Text(Indexed("NomeGerencial", report)).value_or("") + "\"");
}

}  // namespace

std::int64_t IndicatorWord(const PrinterModel& model, std::int64_t stored) {
  using namespace indicator_bit;
  // Live bits are cleared first so that a stale one cannot survive. With no indicator on and no
  // document in issue, a stored 0x0440 becomes 0x0040, and reads 0x00C0 if the day was opened
  // yesterday.
  std::int64_t word = stored & ~kLive;
  if (On(model, "IntervencaoTecnica")) word |= kTechnicalIntervention;
  if (On(model, "DiaFechado")) word |= kDayClosed;
  if (On(model, "SemPapel")) word |= kPaperOut;
  if (model.Document() != DocumentType::None) word |= kDocumentOpen;
  std::optional<Date> opened = model.DateRegister("DataAbertura");
  // kDayOpen is not a live bit, so it still comes from the stored word. The comparison is strict:
  // a day opened today is not pending.
  if ((word & kDayOpen) != 0 && opened && DateKey(*opened) < DateKey(model.Now().date)) {
    word |= kReductionPending;
  }
  return word;
}

std::string FiscalStateText(const PrinterModel& model, std::string stored) {
  if (model.Document() != DocumentType::FiscalCoupon) return stored;
  // Paying is tested before the adjustment, so a coupon with a subtotal discount reads
  // ESTADO_PAGAMENTO once payment starts.
  if (model.coupon.sale.paying) return "ESTADO_PAGAMENTO";
  if (model.coupon.sale.Adjusted()) return "ESTADO_TOTALIZANDO";
  return stored;
}

void DefineNonFiscalTotalizer(PrinterModel& model, int index, std::string name) {
  model.SetText(Indexed("NomeNaoFiscal", index), std::move(name));
}

std::optional<std::string> NonFiscalTotalizerName(const PrinterModel& model, int index) {
  std::optional<std::string> name = model.Text(Indexed("NomeNaoFiscal", index));
  if (!name || name->empty()) return std::nullopt;
  return name;
}

void ProgramReaderDefaults(PrinterModel& model) {
  model.SetInteger("COOInicioDia", 0);
  // The library's defaults: cash-in (SUPRIMENTO) under 0, cash-out (SANGRIA) under 1.
  DefineNonFiscalTotalizer(model, 0, "Suprimento");
  DefineNonFiscalTotalizer(model, 1, "Sangria");
  model.SetIndicator("TipoNaoFiscal[0]", 1);
  model.SetIndicator("TipoNaoFiscal[1]", 0);
  for (int n = 0; n < kNonFiscalTotalizers; ++n) {
    model.SetMoney(Indexed("TotalDiaNaoFiscal", n), 0);
    model.SetInteger(Indexed("CON", n), 0);
  }
  for (int n = 0; n < kManagerialReports; ++n) model.SetInteger(Indexed("CER", n), 0);
  model.SetText("DadosUltimaReducaoZ", LastReductionData(model, "000000"));
}

// Pieces of 2, 18, 14, 14, 64, 266, 14, 14, 126, 36, 6, 6, 2, 6, 14 and 14 characters: mode,
// GT, cancellations, discounts, the 16 tax rates, the 16 taxed totals with the substitution,
// exemption and non-incidence totals, cash-out and cash-in (not kept: zeros), the first nine
// non-fiscal totals, 36 zeros, COO, GNF, 2 zeros, the date of movement, gross sales, 14 zeros.
std::string LastReductionData(const PrinterModel& model, const std::string& movement) {
  // The pieces have no separators and are found by position alone: GT starts at offset 2,
  // cancellations at 20. Changing one width shifts everything after it.
  std::string data = "00";
  data += Digits(Cents(model, "GT"), 18);
  data += Digits(Cents(model, "TotalDiaCancelamentosICMS"), 14);
  data += Digits(Cents(model, "TotalDiaDescontos"), 14);
  for (int slot = 0; slot < kTaxSlots; ++slot) {
    data += Digits(model.Integer(Indexed("PercentualAliquota", slot)).value_or(0), 4);
  }
  // These 16 totals and the three after them, at 14 digits each, make the 266-character piece.
  for (int slot = 0; slot < kTaxSlots; ++slot) {
    data += Digits(Cents(model, Indexed("TotalDiaValorAliquota", slot)), 14);
  }
  for (const char* total :
       {"TotalDiaSubstituicaoTributariaICMS", "TotalDiaIsencaoICMS", "TotalDiaNaoTributadoICMS"}) {
    data += Digits(Cents(model, total), 14);
  }
  data += std::string(28, '0');
  // Totalizers 9 to 14 have no place in the text; nine of 14 digits fill its 126 characters.
  for (int n = 0; n < kTotalizersInReductionData; ++n) {
    data += Digits(Cents(model, Indexed("TotalDiaNaoFiscal", n)), 14);
  }
  data += std::string(36, '0');
  data += Digits(model.Count("COO"), 6);
  data += Digits(model.Count("GNF"), 6);
  data += "00";
  // Cut or zero-filled on the right to six characters, so a short movement such as "0503" becomes
  // "050300" and the later pieces keep their offsets.
  data += movement.substr(0, 6) + std::string(6 - std::min<std::size_t>(movement.size(), 6), '0');
  data += Digits(Cents(model, "TotalDiaVendaBruta"), 14);
  data += std::string(14, '0');
  return data;
}

void CloseFiscalDay(PrinterModel& model, const Date& reductionDate) {
  // Index of the registers written below: with CRZ at 7, gross sales go to VendaBrutaReducao[7].
  const int reduction = static_cast<int>(model.Count("CRZ"));
  struct Kept {
    const char* reductionName;
    const char* dayTotal;  // nullptr: the model keeps no such total
  };
  static constexpr Kept kKept[] = {
      {"VendaBrutaReducao", "TotalDiaVendaBruta"},
      {"CancelamentosICMSReducao", "TotalDiaCancelamentosICMS"},
      {"CancelamentosISSQNReducao", "TotalDiaCancelamentosISSQN"},
      {"DescontosReducao", "TotalDiaDescontos"},
      {"DescontosISSQNReducao", nullptr},
      {"AcrescimosReducao", "TotalDiaAcrescimos"},
      {"AcrescimosISSQNReducao", nullptr},
  };
  for (const Kept& kept : kKept) {
    model.SetMoney(Indexed(kept.reductionName, reduction),
                   kept.dayTotal ? model.Money(kept.dayTotal).value_or(0) : 0);
  }
  KeepReductionTaxTotals(model, reduction);
  // The day's non-fiscal operations, as the Z prints them (OPNF).
  std::int64_t nonFiscal = 0;
  // Only totalizers with a name are added; an amount left under an unnamed one stays out of the
  // sum.
  for (int index = 0; index < kNonFiscalTotalizers; ++index) {
    if (NonFiscalTotalizerName(model, index)) {
      nonFiscal += model.Money(Indexed("TotalDiaNaoFiscal", index)).value_or(0);
    }
  }
  model.SetMoney(Indexed("NaoFiscaisReducao", reduction), nonFiscal);
  const std::int64_t stored = model.Count("Indicadores");
  std::optional<Date> opened = model.DateRegister("DataAbertura");
  // Both the bit and DataAbertura are needed; without either, the reduction's own date serves as
  // the date of movement.
  const bool dayOpen = (stored & indicator_bit::kDayOpen) != 0 && opened;
  // A Z taken after midnight belongs to the day its movement opened.
  model.SetDate(Indexed("DataMovimentoReducao", reduction), dayOpen ? *opened : reductionDate);
  model.SetText("DadosUltimaReducaoZ",
                LastReductionData(model, SixDigitDate(dayOpen ? *opened : reductionDate)));
  // Cleared only after dayOpen was derived from it; the other stored bits stay as they were.
  model.SetInteger("Indicadores", stored & ~indicator_bit::kDayOpen);
}

void AddReaderCommands(CorbexCommandTable& table) {
  table.Add("LeNaoFiscal", LeNaoFiscal);
  table.Add("LeGerencial", LeGerencial);
}

}  // namespace emulator
