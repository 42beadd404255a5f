/*
 * Turns the model's registers into the closing sections of the printed memory reading, and offers
 * the same values as plain structs and strings. The section builders take their data from the
 * public readers further down where one exists and from the model directly otherwise, then pad
 * each field so that it lands on its fixed column. Everything takes the model as const and keeps
 * no state, so the result depends on the registers alone. A change of width in one field moves all
 * that follows on its line.
 */
#include "emulator/FiscalMemorySections.h"

#include <vector>

#include "emulator/Printouts.h"

namespace emulator {

namespace {

constexpr char kEsc = 27;

// Texts in the host's code page; LiteralText gives the printer's bytes.
std::string Line(std::string_view text) {
  return LiteralText(text) + "\n";
}

Recorded RecordedAt(const PrinterModel& model, std::string_view name) {
  const std::string text = model.Text(name).value_or("");
  // The date is characters 0 to 9 and the time 11 to 18. The size test keeps substr from throwing
  // on a text too short to hold a time.
  return {text.substr(0, 10), text.size() > 11 ? text.substr(11, 8) : std::string()};
}

std::string InterventionLines(const PrinterModel& model) {
  std::string section = Line("REINICIO  OPERA\xC7\xC3O:") + Line("CRO  DATA       HORA");
  std::vector<std::string> entries;
  for (const Intervention& intervention : Interventions(model)) {
    entries.push_back(Padded(intervention.cro, 3) + (intervention.lostMemory ? "#" : " ") + " " +
                      FormatDate(intervention.date) + " " + FormatTime(intervention.time));
  }
  for (std::size_t i = 0; i < entries.size(); i += 2) {
    std::string line = entries[i];
    // An entry takes 3 + 1 + 1 + 10 + 1 + 8 = 24 characters; padding to 26 starts the second at
    // column 27. With an odd number of entries the last stands alone.
    if (i + 1 < entries.size()) line = BlankPadded(line, 26) + entries[i + 1];
    // The escape sequence stays outside Line so that LiteralText does not convert it; its last
    // element is the byte 1, not the digit.
    section += std::string{kEsc, '!', 1} + Line(line);
  }
  return section;
}

std::string TapePrintLines(const PrinterModel& model) {
  std::string section =
      Line("IMPRESS\xC3O FITA DETALHE") + Line("DATA                 COO INICIAL  COO FINAL");
  for (const TapePrint& print : TapePrints(model)) {
    // Padding to 23 puts the first COO at column 24, and 12 more put the last COO at column 36.
    section += Line(BlankPadded(FormatDate(print.date), 23) +
                    BlankPadded(Padded(print.firstCoo, 6), 12) + Padded(print.lastCoo, 6));
    section += Line("CNPJ:" + model.Text("CNPJ").value_or(""));
  }
  return section;
}

std::string Users(const PrinterModel& model) {
  Recorded when = UserRecordedAt(model);
  return Line("USU\xC1RIOS") +
         Line("Usuario:" + Padded(model.Count("ContadorProprietarios"), 2) +
              " CRO: " + Padded(model.Count("CRO"), 3) + "  " + when.date + "  " + when.time) +
         Line("CNPJ:  " + model.Text("CNPJ").value_or("")) +
         Line("IE:    " + model.Text("IE").value_or(""));
}

std::string GrandTotalCodingLines(const PrinterModel& model) {
  Recorded when = SoftwareRecordedAt(model);
  const std::string coding = GrandTotalCoding(model);
  std::string line(48, ' ');
  // Character i goes to index 2 + 5 * i, so the tenth lands on index 47, the last of the 48. A
  // shorter coding leaves blanks and a longer one is cut.
  for (std::size_t i = 0; i < 10 && i < coding.size(); ++i) line[2 + 5 * i] = coding[i];
  return Line("CODIFICA\xC7\xC3O GT:") + Line("a partir de " + when.date + " " + when.time) +
         Line(line);
}

std::string BasicSoftware(const PrinterModel& model) {
  Recorded when = SoftwareRecordedAt(model);
  return Line("SOFTWARE B\xC1SICO:") +
         Line(BlankPadded(model.Text("VersaoSW").value_or("").substr(0, 9), 9) + when.date + "   " +
              when.time) +
         Line("MOEDA:" + BlankPadded(model.Text("SimboloMoeda").value_or("").substr(0, 4), 4) +
              " " + when.date + " " + when.time) +
         Line("MFD: " + model.Text("NumeroSerieMFD").value_or(""));
}

}  // namespace

std::string CompleteReadingSections(const PrinterModel& model) {
  return InterventionLines(model) + TapePrintLines(model) + Users(model) +
         GrandTotalCodingLines(model) + BasicSoftware(model);
}

std::vector<Intervention> Interventions(const PrinterModel& model) {
  std::vector<Intervention> interventions;
  for (std::int64_t n = 1; n <= model.Count("CRO"); ++n) {
    const int cro = static_cast<int>(n);
    std::optional<Date> date = model.DateRegister(Indexed("DataReinicio", cro));
    // A CRO without a date is passed over and the search goes on up to the current CRO, unlike
    // TapePrints, which stops at the first gap.
    if (!date) continue;
    interventions.push_back({n, *date,
                             model.TimeRegister(Indexed("HoraReinicio", cro)).value_or(TimeOfDay{}),
                             model.Integer(Indexed("PerdaReinicio", cro)).value_or(0) != 0});
  }
  return interventions;
}

std::vector<TapePrint> TapePrints(const PrinterModel& model) {
  std::vector<TapePrint> prints;
  for (int n = 1;; ++n) {
    std::optional<Date> date = model.DateRegister(Indexed("DataImpressaoFita", n));
    // No register holds the number of prints, so the first missing date ends the list and anything
    // numbered after a gap is not seen.
    if (!date) break;
    prints.push_back({*date, model.Count(Indexed("COOInicialImpressaoFita", n)),
                      model.Count(Indexed("COOFinalImpressaoFita", n))});
  }
  return prints;
}

Recorded UserRecordedAt(const PrinterModel& model) {
  return RecordedAt(model,
                    model.Text("DataHoraUsuario") ? "DataHoraUsuario" : "DataHoraGravacaoSW");
}

Recorded SoftwareRecordedAt(const PrinterModel& model) {
  return RecordedAt(model, "DataHoraGravacaoSW");
}

std::string GrandTotalCoding(const PrinterModel& model) {
  return model.Text("CodificacaoGT").value_or("0123456789");
}

}  // namespace emulator
