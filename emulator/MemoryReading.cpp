/*
 * Turns the model's registers and detail tape into two record texts and serves them as hex blocks.
 * LeMemoriaBinaria builds the whole text anew for each request, counts its blocks and returns the
 * one asked for together with the total, so a client can learn from block 0 how many to fetch. The
 * fiscal text goes from identity and user through the reading sections and counters to the
 * reductions, each followed by its totalizers. Nothing here changes the model.
 */
#include "emulator/MemoryReading.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "emulator/FiscalMemorySections.h"
#include "outside/memory/BinaryMemory.h"

namespace emulator {

namespace {

std::string Yyyymmdd(const Date& date) {
  return std::to_string(DateKey(date));
}

std::string Count(const PrinterModel& model, std::string_view name) {
  return std::to_string(model.Count(name));
}

// Money registers hold hundredths of a cent, so 123400 is written as 1234 (12.34). A register that
// was never set is written as 0.
std::string Cents(const PrinterModel& model, std::string_view name) {
  return std::to_string(model.Money(name).value_or(0) / 100);
}

std::string TextOf(const PrinterModel& model, std::string_view name) {
  return model.Text(name).value_or("");
}

// "dd/mm/yyyy" -> yyyymmdd and "hh:mm:ss" -> hhmmss (empty when the register was).
std::string Yyyymmdd(const std::string& ddmmyyyy) {
  // The length check keeps substr from throwing on an empty or short text; characters after the
  // tenth are ignored.
  if (ddmmyyyy.size() < 10) return {};
  return ddmmyyyy.substr(6, 4) + ddmmyyyy.substr(3, 2) + ddmmyyyy.substr(0, 2);
}

std::string Hhmmss(const std::string& time) {
  if (time.size() < 8) return {};
  return time.substr(0, 2) + time.substr(3, 2) + time.substr(6, 2);
}

std::string Hhmmss(const TimeOfDay& time) {
  return Hhmmss(FormatTime(time));
}

std::string TwoDigits(int n) {
  return std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// The partial totalizers a Z kept, named as its print names them: each programmed rate by its
// slot ("00T1800"; with rate lines in the "%" form numbered in order, from 01 when slot 0 is
// empty), then the fixed ones the print lists.
void AppendReductionTotalizers(std::string& memory, const PrinterModel& model, int crz) {
  const std::string z = std::to_string(crz);
  auto under = [&](const std::string& name) { return Indexed(name, crz); };
  const bool inOrder = model.Text("FormaLinhaAliquota").value_or("=") == "%";
  // Used only in the "%" form. With slot 0 empty and slots 1 and 3 programmed, the names start
  // with 01 and 02 there, but with 01 and 03 in the "=" form.
  int number = model.Money(under("Aliquota00Reducao")).value_or(0) > 0 ? 0 : 1;
  for (int slot = 0; slot < 16; ++slot) {
    const std::string nn = TwoDigits(slot);
    std::int64_t rate = model.Money(under("Aliquota" + nn + "Reducao")).value_or(0) / 100;
    // An empty slot is skipped before number++ runs, so it leaves no gap in the ordered numbering.
    if (rate <= 0) continue;
    // A slot without the indicator counts as ICMS and gets "T"; only a stored 0 gives "S".
    bool icms = model.Indicator(under("Aliquota" + nn + "ICMSReducao")).value_or(1) != 0;
    std::string percent = std::to_string(rate);
    // Pads to four digits: a rate of 7% gives 700, then "0700". The min stops the unsigned
    // subtraction from wrapping when the rate has more than four digits.
    percent = std::string(4 - std::min<std::size_t>(4, percent.size()), '0') + percent;
    const std::string name = (inOrder ? TwoDigits(number++) : nn) + (icms ? "T" : "S") + percent;
    outside::AppendRecord(memory,
                          {"TP", z, name, Cents(model, under("TotalAliquota" + nn + "Reducao"))});
  }
  // Unlike the rate slots, these records are written even when their total is zero.
  for (const char* code : {"F1", "I1", "N1", "FS1", "IS1", "NS1"}) {
    outside::AppendRecord(
        memory,
        {"TP", z, code, Cents(model, under(std::string("TotalAliquota") + code + "Reducao"))});
  }
  const char* kTotals[][2] = {{"Can-T", "CancelamentosICMSReducao"},
                              {"DT", "DescontosReducao"},
                              {"AT", "AcrescimosReducao"},
                              {"Can-S", "CancelamentosISSQNReducao"},
                              {"OPNF", "NaoFiscaisReducao"}};
  for (const auto& [totalizer, reduction] : kTotals) {
    outside::AppendRecord(memory, {"TP", z, totalizer, Cents(model, under(reduction))});
  }
}

CorbexReply LeMemoriaBinaria(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> memory = parameters.Text("Memoria");
  if (!memory || (*memory != "MF" && *memory != "MFD")) return BadParameter("Memoria");
  std::optional<std::int64_t> block = parameters.Integer("Bloco");
  std::string text = *memory == "MF" ? FiscalMemoryText(model) : DetailMemoryText(model);
  std::uint32_t total = outside::BlockCount(text.size());
  // Blocks count from 0, so a total of 3 allows 0 to 2. The text has to be built before this check
  // because the limit depends on its length, and the check makes the later cast to 32 bits
  // lossless.
  if (!block || *block < 0 || *block >= total) return BadParameter("Bloco");
  return Ok("TotalBlocos=" + std::to_string(total) + " Dados=\"" +
            outside::HexEncode(outside::MemoryBlock(text, static_cast<std::uint32_t>(*block))) +
            "\"");
}

// The records of the complete reading's sections (FiscalMemorySections.h), from the same values.
void AppendReadingSections(std::string& memory, const PrinterModel& model) {
  // The coding, currency and software records all carry this one recording date and time.
  const Recorded software = SoftwareRecordedAt(model);
  const std::string softwareDate = Yyyymmdd(software.date), softwareTime = Hhmmss(software.time);
  outside::AppendRecord(memory,
                        {"GTC", softwareDate, softwareTime, GrandTotalCoding(model).substr(0, 10)});
  outside::AppendRecord(memory, {"MOE", TextOf(model, "SimboloMoeda"), softwareDate, softwareTime});
  outside::AppendRecord(memory, {"SWB", TextOf(model, "VersaoSW"), softwareDate, softwareTime});
  outside::AppendRecord(memory, {"MFD", TextOf(model, "NumeroSerieMFD")});
  for (const Intervention& intervention : Interventions(model)) {
    outside::AppendRecord(memory,
                          {"INT", std::to_string(intervention.cro), Yyyymmdd(intervention.date),
                           Hhmmss(intervention.time), intervention.lostMemory ? "S" : "N"});
  }
  const std::vector<TapePrint> prints = TapePrints(model);
  // Tape prints are numbered from 1 in the order TapePrints returns them, and each carries the
  // CNPJ the model holds now.
  for (std::size_t n = 0; n < prints.size(); ++n) {
    outside::AppendRecord(memory, {"FTD", std::to_string(n + 1), Yyyymmdd(prints[n].date),
                                   std::to_string(prints[n].firstCoo),
                                   std::to_string(prints[n].lastCoo), TextOf(model, "CNPJ")});
  }
}

}  // namespace

std::string FiscalMemoryText(const PrinterModel& model) {
  std::string memory;
  const Recorded software = SoftwareRecordedAt(model);
  outside::AppendRecord(memory,
                        {"ECF", TextOf(model, "NumeroSerieECF"), TextOf(model, "MFAdicional"),
                         TextOf(model, "TipoECF"), TextOf(model, "Marca"), TextOf(model, "Modelo"),
                         TextOf(model, "VersaoSW"), Yyyymmdd(software.date), Hhmmss(software.time),
                         Count(model, "ECF")});
  const Recorded user = UserRecordedAt(model);
  outside::AppendRecord(memory, {"USU", TextOf(model, "CNPJ"), TextOf(model, "IE"),
                                 Count(model, "ContadorProprietarios"), Count(model, "CRO"),
                                 Cents(model, "GT"), Yyyymmdd(user.date), Hhmmss(user.time)});
  AppendReadingSections(memory, model);
  // Read once, so that the date and the time in the record belong to the same instant even around
  // midnight.
  const DateTime now = model.Now();
  outside::AppendRecord(
      memory, {"CNT", Count(model, "CRZ"), Count(model, "CRO"), Count(model, "COO"),
               Count(model, "GNF"), Count(model, "CCF"), Count(model, "GRG"), Count(model, "CFD"),
               Cents(model, "GT"), Yyyymmdd(now.date), Hhmmss(now.time)});
  // Each Z with the day of its movement (a Z after midnight belongs to the day before) and the day
  // it was taken; the CRO is the current one.
  for (int crz = 1; crz <= model.Count("CRZ"); ++crz) {
    // A reduction without a stored date is left out whole, its totalizers included. If only the
    // movement date is missing, the day it was taken stands in; a missing time becomes the default
    // TimeOfDay.
    std::optional<Date> date = model.DateRegister(Indexed("DataReducao", crz));
    if (!date) continue;
    const Date movement = model.DateRegister(Indexed("DataMovimentoReducao", crz)).value_or(*date);
    TimeOfDay time = model.TimeRegister(Indexed("HoraReducao", crz)).value_or(TimeOfDay{});
    outside::AppendRecord(memory,
                          {"Z", std::to_string(crz), Count(model, Indexed("COOReducao", crz)),
                           Count(model, "CRO"), Yyyymmdd(movement), Yyyymmdd(*date), Hhmmss(time),
                           Cents(model, Indexed("VendaBrutaReducao", crz))});
    AppendReductionTotalizers(memory, model, crz);
  }
  return memory;
}

std::string DetailMemoryText(const PrinterModel& model) {
  std::string memory;
  // Documents reach the tape when they are closed, so one still being issued is absent. The date
  // and time are those of opening, and the image is the tape's own, not the paper image kept
  // beside it. One-step reports appear with the type DocumentType::None.
  for (const PrinterModel::PrintedDocument& document : model.DetailTape()) {
    outside::AppendRecord(memory, {"DOC", std::to_string(document.coo),
                                   std::to_string(static_cast<std::int64_t>(document.type)),
                                   Yyyymmdd(document.tape.opened.date),
                                   Hhmmss(document.tape.opened.time), document.tape.image});
  }
  return memory;
}

void AddMemoryReadingCommands(CorbexCommandTable& table) {
  table.Add("LeMemoriaBinaria", LeMemoriaBinaria);
}

}  // namespace emulator
