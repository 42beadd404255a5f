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

std::string Padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string Blank(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// "dd/mm/yyyy" and "hh:mm:ss" of a text register kept as "dd/mm/yyyy hh:mm:ss".
struct Recorded {
  std::string date, time;
};
Recorded RecordedAt(const PrinterModel& model, std::string_view name) {
  const std::string text = model.Text(name).value_or("");
  return {text.substr(0, 10), text.size() > 11 ? text.substr(11, 8) : std::string()};
}

std::string Interventions(const PrinterModel& model) {
  std::string section = Line("REINICIO  OPERA\xC7\xC3O:") + Line("CRO  DATA       HORA");
  std::vector<std::string> entries;
  for (std::int64_t n = 1; n <= model.Count("CRO"); ++n) {
    std::optional<Date> date = model.DateRegister(Indexed("DataReinicio", static_cast<int>(n)));
    if (!date) continue;
    TimeOfDay time =
        model.TimeRegister(Indexed("HoraReinicio", static_cast<int>(n))).value_or(TimeOfDay{});
    bool lost = model.Integer(Indexed("PerdaReinicio", static_cast<int>(n))).value_or(0) != 0;
    entries.push_back(Padded(n, 3) + (lost ? "#" : " ") + " " + FormatDate(*date) + " " +
                      FormatTime(time));
  }
  for (std::size_t i = 0; i < entries.size(); i += 2) {
    std::string line = entries[i];
    if (i + 1 < entries.size()) line = Blank(line, 26) + entries[i + 1];
    section += std::string{kEsc, '!', 1} + Line(line);
  }
  return section;
}

std::string TapePrints(const PrinterModel& model) {
  std::string section =
      Line("IMPRESS\xC3O FITA DETALHE") + Line("DATA                 COO INICIAL  COO FINAL");
  for (int n = 1;; ++n) {
    std::optional<Date> date = model.DateRegister(Indexed("DataImpressaoFita", n));
    if (!date) break;
    section += Line(Blank(FormatDate(*date), 23) +
                    Blank(Padded(model.Count(Indexed("COOInicialImpressaoFita", n)), 6), 12) +
                    Padded(model.Count(Indexed("COOFinalImpressaoFita", n)), 6));
    section += Line("CNPJ:" + model.Text("CNPJ").value_or(""));
  }
  return section;
}

std::string Users(const PrinterModel& model) {
  Recorded when =
      RecordedAt(model, model.Text("DataHoraUsuario") ? "DataHoraUsuario" : "DataHoraGravacaoSW");
  return Line("USU\xC1RIOS") +
         Line("Usuario:" + Padded(model.Count("ContadorProprietarios"), 2) +
              " CRO: " + Padded(model.Count("CRO"), 3) + "  " + when.date + "  " + when.time) +
         Line("CNPJ:  " + model.Text("CNPJ").value_or("")) +
         Line("IE:    " + model.Text("IE").value_or(""));
}

std::string GrandTotalCoding(const PrinterModel& model) {
  Recorded when = RecordedAt(model, "DataHoraGravacaoSW");
  const std::string coding = model.Text("CodificacaoGT").value_or("0123456789");
  std::string line(48, ' ');
  for (std::size_t i = 0; i < 10 && i < coding.size(); ++i) line[2 + 5 * i] = coding[i];
  return Line("CODIFICA\xC7\xC3O GT:") + Line("a partir de " + when.date + " " + when.time) +
         Line(line);
}

std::string BasicSoftware(const PrinterModel& model) {
  Recorded when = RecordedAt(model, "DataHoraGravacaoSW");
  return Line("SOFTWARE B\xC1SICO:") +
         Line(Blank(model.Text("VersaoSW").value_or(""), 9) + when.date + "   " + when.time) +
         Line("MOEDA:" + Blank(model.Text("SimboloMoeda").value_or(""), 4) + " " + when.date + " " +
              when.time) +
         Line("MFD: " + model.Text("NumeroSerieMFD").value_or(""));
}

}  // namespace

std::string CompleteReadingSections(const PrinterModel& model) {
  return Interventions(model) + TapePrints(model) + Users(model) + GrandTotalCoding(model) +
         BasicSoftware(model);
}

}  // namespace emulator
