/*
 * Handles the commands that program the printer: texts and integers, tax rates, payment means,
 * name tables and summer time. AddProgrammingCommands enters each handler in the command table by
 * name. A handler reads its parameters, checks the printer's state where that matters and writes
 * to the model last, so a refused command leaves the registers as they were. Filling a free slot
 * needs no technical intervention, while deleting a programmed one does. Departments, managerial
 * reports and non-fiscal totalizers share two generic handlers, each fed by a NameTable.
 */
#include "emulator/ProgrammingCommands.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "emulator/Printouts.h"
#include "emulator/ReaderRegisters.h"

namespace emulator {

namespace {

// The text registers EscreveTexto accepts; any other name is refused, even if the model holds a
// register so called.
constexpr std::array kWritableTexts = {"NomeMoedaPlural", "NomeMoedaSingular", "SimboloMoeda"};
constexpr std::array kSpeeds = {9600, 19200, 38400, 57600, 115200};

// true/false and 1/0 (CorbexParameters::Boolean), and Y/N, Yes/No as the printer also takes.
std::optional<bool> Flag(const CorbexParameters& parameters, std::string_view name) {
  // The extra words count only for a bare parameter of that exact name, in any case. The empty
  // result stands both for a missing parameter and for an unreadable one, so callers that must
  // tell them apart ask Has first.
  if (std::optional<bool> value = parameters.Boolean(name)) return value;
  for (const CorbexParameters::Parameter& parameter : parameters.All()) {
    if (parameter.name != name || parameter.form != CorbexParameters::Form::Bare) continue;
    std::string word = UpperAscii(parameter.value);
    if (word == "Y" || word == "YES") return true;
    if (word == "N" || word == "NO") return false;
  }
  return std::nullopt;
}

// A table index in [0, size).
std::optional<int> Index(const CorbexParameters& parameters, std::string_view name, int size) {
  std::optional<std::int64_t> value = parameters.Integer(name);
  // The range is tested on the 64-bit value, before the narrowing to int, so a huge number cannot
  // wrap round into a valid index. A missing parameter and one out of range give the same empty
  // result.
  if (!value || *value < 0 || *value >= size) return std::nullopt;
  return static_cast<int>(*value);
}

// Returns the refusal, so an empty result means that the value may be written. A bad value for a
// known register blames ValorInteiro; a register outside this list gets an error that names it.
std::optional<CorbexReply> WritableInteger(std::string_view name, std::int64_t value) {
  auto refuse = [&] { return BadParameter("ValorInteiro"); };
  if (name == "Arredondamento" || name == "ImprimeItem1Linha") {
    if (value != 0 && value != 1) return refuse();
  } else if (name == "EspacamentoLinhas") {
    if (value < 0) return refuse();
  } else if (name == "BaudRate") {
    bool accepted = false;
    for (int speed : kSpeeds) accepted = accepted || value == speed;
    if (!accepted) return refuse();
  } else {
    return Error(corbex_error::kBadParameter,
                 "Registrador " + std::string(name) + " nao programavel");
  }
  return std::nullopt;
}

CorbexReply EscreveTexto(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> name = parameters.Text("NomeTexto");
  if (!name) return BadParameter("NomeTexto");
  std::optional<std::string> value = parameters.Text("ValorTexto");
  if (!value) return BadParameter("ValorTexto");
  bool writable = false;
  // Comparing a std::string with the array's C strings compares their characters, so the name must
  // match exactly, case included.
  for (const char* text : kWritableTexts) writable = writable || *name == text;
  if (!writable) {
    return Error(corbex_error::kBadParameter, "Registrador " + *name + " nao programavel");
  }
  model.SetText(*name, *value);
  return Ok();
}

CorbexReply EscreveInteiro(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> name = parameters.Text("NomeInteiro");
  if (!name) return BadParameter("NomeInteiro");
  std::optional<std::int64_t> value = parameters.Integer("ValorInteiro");
  if (!value) return BadParameter("ValorInteiro");
  // This check also limits which names reach SetInteger below: a register it does not know never
  // gets that far.
  if (std::optional<CorbexReply> refusal = WritableInteger(*name, *value)) return *refusal;
  // The totalization mode changes only in technical intervention.
  bool modeChange = *name == "Arredondamento" && model.Count(*name) != *value;
  if (modeChange && !InTechnicalIntervention(model)) return OutsideIntervention();
  model.SetInteger(*name, *value);
  return Ok();
}

// The slot CodAliquotaProgramavel names, else the next free one.
CorbexReply DefineAliquota(PrinterModel& model, const CorbexParameters& parameters) {
  // Holds kTaxRateSlots when the table is full. That matters only when the command names no slot,
  // since a named one may be programmed already.
  std::optional<int> slot = NextFreeTaxRateSlot(model);
  if (parameters.Has("CodAliquotaProgramavel")) {
    slot = Index(parameters, "CodAliquotaProgramavel", kTaxRateSlots);
    if (!slot) return BadParameter("CodAliquotaProgramavel");
  } else if (*slot == kTaxRateSlots) {
    return Error(corbex_error::kBadParameter, "Tabela de aliquotas cheia");
  }
  std::optional<std::int64_t> hundredths = parameters.Decimal("PercentualAliquota", 2);
  // The rate is kept in hundredths of a percent, so 18% is 1800 and the highest accepted, 99.99%,
  // is 9999.
  if (!hundredths || *hundredths < 0 || *hundredths > 9999) {
    return BadParameter("PercentualAliquota");
  }
  // A rate is an ICMS one unless the command says otherwise, but a flag that is given and cannot
  // be read is refused, not taken as the default.
  bool icms = true;
  if (parameters.Has("AliquotaICMS")) {
    std::optional<bool> flag = Flag(parameters, "AliquotaICMS");
    if (!flag) return BadParameter("AliquotaICMS");
    icms = *flag;
  }
  std::string description = parameters.Text("DescricaoAliquota").value_or("");
  // Comes after the parameter checks, so a malformed command is answered with its parameter error
  // even while a document is open.
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  std::optional<TaxRate> programmed = ProgrammedTaxRate(model, *slot);
  // Rate, kind and description must all agree for the request to be a repeat, which is accepted
  // outside intervention. With 1800 in the slot, asking for 1700 is a change and needs it; a free
  // slot can be filled without it.
  bool same = programmed && programmed->hundredths == *hundredths && programmed->icms == icms &&
              TaxRateDescription(model, *slot) == description;
  if (programmed && !same && !InTechnicalIntervention(model)) return OutsideIntervention();
  ProgramTaxRate(model, *slot, *hundredths, icms);
  model.SetText(Indexed("DescricaoAliquota", *slot), description);
  // Must follow the programming above, since the search looks for the first slot without a rate.
  // With slots 0 to 2 in use, filling 3 moves the register to 4; once all are filled it holds
  // kTaxRateSlots.
  model.SetInteger("AliquotaDisponivel", NextFreeTaxRateSlot(model));
  return Ok();
}

// One of the name tables (departments, managerial reports, non-fiscal totalizers): what a slot
// holds (empty while not programmed), what a definition would make it hold, and the writing.
struct NameTable {
  const char* indexName;
  // Serves twice: as the parameter that carries the name and, in NameDeletion, as the base of the
  // indexed register the programmed name is read from.
  const char* nameName;
  int size;
  // The result is compared as a whole with that of wanted, so both must build their text in the
  // same form; otherwise a repeated definition would pass for a change.
  std::function<std::string(const PrinterModel&, int)> slot;
  std::function<std::string(const std::string&, const CorbexParameters&)> wanted;
  // NameDeletion calls this with an empty name and no parameters, so it has to accept both.
  std::function<void(PrinterModel&, int, const std::string&, const CorbexParameters&)> define;
};

// For the tables whose slots hold nothing but a name; the unused parameter is there to fit the
// type of NameTable::wanted.
std::string NameOnly(const std::string& name, const CorbexParameters&) {
  return name;
}

// Joins the three parts into one comparable text: a totalizer "Troco" without description, as an
// entry, gives "Troco", two line feeds and "Y". The separators keep the result from being empty,
// which would read as a free slot.
std::string NonFiscalSlot(const std::string& name, const std::string& description, bool entry) {
  return name + '\n' + description + '\n' + (entry ? "Y" : "N");
}

// A definition: index parameter in [0, size), a non-empty quoted name. A slot already programmed
// otherwise changes only in technical intervention.
CorbexHandler NameDefinition(NameTable table) {
  // The table is captured by copy because the handler outlives this call and its parameter.
  return [table](PrinterModel& model, const CorbexParameters& parameters) {
    std::optional<int> index = Index(parameters, table.indexName, table.size);
    if (!index) return BadParameter(table.indexName);
    std::optional<std::string> name = parameters.Text(table.nameName);
    if (!name || name->empty()) return BadParameter(table.nameName);
    if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
    std::string before = table.slot(model, *index);
    // An empty slot is never a change. The comparison is exact, so giving a programmed name in
    // another case is a change, unlike in NameDeletion, which ignores ASCII case.
    bool change = !before.empty() && table.wanted(*name, parameters) != before;
    if (change && !InTechnicalIntervention(model)) return OutsideIntervention();
    table.define(model, *index, *name, parameters);
    return Ok();
  };
}

// A deletion: in technical intervention only; the index must name a programmed slot and the name,
// when given, must be its name (any case).
CorbexHandler NameDeletion(NameTable table, int notProgrammed) {
  return [table, notProgrammed](PrinterModel& model, const CorbexParameters& parameters) {
    std::optional<int> index = Index(parameters, table.indexName, table.size);
    if (!index) return BadParameter(table.indexName);
    if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
    if (!InTechnicalIntervention(model)) return OutsideIntervention();
    // Each table has its own error for an empty slot, handed in as notProgrammed.
    if (table.slot(model, *index).empty()) return Error(notProgrammed);
    std::optional<std::string> name = parameters.Text(table.nameName);
    std::string programmed = model.Text(Indexed(table.nameName, *index)).value_or("");
    // The name is optional and works as a cross-check: a wrong index sent with the right name is
    // refused before anything is deleted.
    if (name && UpperAscii(*name) != UpperAscii(programmed)) return BadParameter(table.nameName);
    // The slot is emptied through the same function that fills it. For a non-fiscal totalizer that
    // also sets the description to an empty text and the kind back to 1.
    table.define(model, *index, "", CorbexParameters{});
    return Ok();
  };
}

const NameTable kDepartmentTable{"CodDepartamento",
                                 "NomeDepartamento",
                                 kDepartments,
                                 [](const PrinterModel& m, int n) {
                                   return m.Text(Indexed("NomeDepartamento", n)).value_or("");
                                 },
                                 NameOnly,
                                 [](PrinterModel& m, int n, const std::string& name,
                                    const CorbexParameters&) { ProgramDepartment(m, n, name); }};

const NameTable kManagerialTable{
    "CodGerencial",
    "NomeGerencial",
    kManagerialReports,
    [](const PrinterModel& m, int n) { return m.Text(Indexed("NomeGerencial", n)).value_or(""); },
    NameOnly,
    [](PrinterModel& m, int n, const std::string& name, const CorbexParameters&) {
      DefineManagerialReport(m, n, name);
    }};

// A totalizer's slot reads as its name, description and kind.
const NameTable kNonFiscalTable{
    "CodNaoFiscal",
    "NomeNaoFiscal",
    kNonFiscalTotalizers,
    [](const PrinterModel& m, int n) {
      std::optional<std::string> name = NonFiscalTotalizerName(m, n);
      if (!name) return std::string();
      // The defaults here, an empty description and kind 1, match those of wanted below. A
      // totalizer defined by name alone therefore equals a repeat of the same command and needs no
      // intervention.
      return NonFiscalSlot(*name, m.Text(Indexed("DescricaoNaoFiscal", n)).value_or(""),
                           m.Indicator(Indexed("TipoNaoFiscal", n)).value_or(1) != 0);
    },
    [](const std::string& name, const CorbexParameters& parameters) {
      return NonFiscalSlot(name, parameters.Text("DescricaoNaoFiscal").value_or(""),
                           Flag(parameters, "TipoNaoFiscal").value_or(true));
    },
    [](PrinterModel& m, int n, const std::string& name, const CorbexParameters& parameters) {
      // Description and kind are written on every definition, so a command that leaves them out
      // resets them to their defaults instead of keeping the earlier values.
      DefineNonFiscalTotalizer(m, n, name);
      m.SetText(Indexed("DescricaoNaoFiscal", n),
                parameters.Text("DescricaoNaoFiscal").value_or(""));
      m.SetIndicator(Indexed("TipoNaoFiscal", n), Flag(parameters, "TipoNaoFiscal").value_or(true));
    }};

CorbexReply ExcluiAliquota(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<int> slot = Index(parameters, "CodAliquotaProgramavel", kTaxRateSlots);
  if (!slot) return BadParameter("CodAliquotaProgramavel");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  if (!InTechnicalIntervention(model)) return OutsideIntervention();
  std::optional<TaxRate> programmed = ProgrammedTaxRate(model, *slot);
  if (!programmed) return Error(corbex_error::kTaxRateNotProgrammed);
  // The rate is optional, but when given it must equal the programmed one. An unreadable value
  // gives an empty optional, which differs from any number and is refused as well.
  if (parameters.Has("PercentualAliquota") &&
      parameters.Decimal("PercentualAliquota", 2) != programmed->hundredths) {
    return BadParameter("PercentualAliquota");
  }
  ClearTaxRate(model, *slot);
  model.EraseRegister(Indexed("DescricaoAliquota", *slot));
  // The freed slot may now be the lowest: with 0 to 4 programmed the register holds 5, and
  // deleting 2 brings it to 2.
  model.SetInteger("AliquotaDisponivel", NextFreeTaxRateSlot(model));
  return Ok();
}

CorbexReply ExcluiMeioPagamento(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<int> code = Index(parameters, "CodMeioPagamentoProgram", kPaymentMeansCodes);
  if (!code) return BadParameter("CodMeioPagamentoProgram");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  if (!InTechnicalIntervention(model)) return OutsideIntervention();
  std::optional<std::string> programmed = PaymentMeansName(model, *code);
  if (!programmed) return Error(corbex_error::kPaymentMeansNotProgrammed);
  std::optional<std::string> name = parameters.Text("NomeMeioPagamento");
  // As in NameDeletion, the name is optional and compared without regard to ASCII case.
  if (name && UpperAscii(*name) != UpperAscii(*programmed))
    return BadParameter("NomeMeioPagamento");
  ProgramPaymentMeans(model, *code, "", false);
  return Ok();
}

// The means named (any case) keeps its code and takes the new flag; a new name goes to
// CodMeioPagamentoProgram when given, else to the first free code.
CorbexReply DefineMeioPagamento(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> name = parameters.Text("NomeMeioPagamento");
  if (!name || name->empty()) return BadParameter("NomeMeioPagamento");
  // The comparison ignores ASCII case, so the cash name is refused however its letters are
  // written, and whatever code the command gives.
  if (UpperAscii(*name) == UpperAscii(*PaymentMeansName(model, kCashCode))) {
    return Error(corbex_error::kBadParameter, "Dinheiro nao pode ser redefinido");
  }
  bool linked = false;
  if (parameters.Has("PermiteVinculado")) {
    std::optional<bool> flag = Flag(parameters, "PermiteVinculado");
    if (!flag) return BadParameter("PermiteVinculado");
    linked = *flag;
  }
  std::optional<int> code;
  std::optional<int> freeCode;
  std::string spelling = *name;
  // One pass looks for the name and notes the first free code on the way, stopping at a match.
  // With 0, 1 and 3 in use, a new name leaves freeCode at 2.
  for (int n = 0; n < kPaymentMeansCodes && !code; ++n) {
    std::optional<std::string> programmed = PaymentMeansName(model, n);
    if (programmed && UpperAscii(*programmed) == UpperAscii(*name)) {
      code = n;
      // The programmed spelling is kept: sending "CHEQUE" for a means stored as "Cheque" updates
      // its flag and not its name.
      spelling = *programmed;
    }
    if (!programmed && !freeCode) freeCode = n;
  }
  // Reached only by a name not yet programmed; for a known one the code in the command is not
  // looked at.
  if (!code && parameters.Has("CodMeioPagamentoProgram")) {
    code = Index(parameters, "CodMeioPagamentoProgram", kPaymentMeansCodes);
    if (!code) return BadParameter("CodMeioPagamentoProgram");
    // Renaming a programmed means is a change.
    if (PaymentMeansName(model, *code) && !InTechnicalIntervention(model)) {
      return OutsideIntervention();
    }
  }
  if (!code) code = freeCode;
  // Still empty only when the name is new, no code was given and the search found none free.
  if (!code) return Error(corbex_error::kBadParameter, "Tabela de meios de pagamento cheia");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  ProgramPaymentMeans(model, *code, spelling, linked);
  return Ok();
}

CorbexReply AcertaHorarioVerao(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<bool> entering = parameters.Boolean("EntradaHV");
  // Reads the value through Boolean and not through Flag, so the Y/N words that Flag adds do not
  // apply here.
  if (!entering) return BadParameter("EntradaHV");
  if (DocumentInIssue(model)) return Error(corbex_error::kDocumentOpen);
  // Entering moves the clock an hour on, leaving an hour back; asking for the state it is in
  // moves nothing.
  const bool inSummerTime = model.Indicator("HorarioVerao").value_or(0) != 0;
  // From 14:00, entering moves the clock to 15:00, and a second request to enter leaves it there.
  // MoveClock covers both a set clock and the running one.
  if (*entering != inSummerTime) model.MoveClock(std::chrono::hours(*entering ? 1 : -1));
  // Remembers the state that the next request is compared with.
  model.SetIndicator("HorarioVerao", *entering ? 1 : 0);
  return Ok();
}

}  // namespace

bool DocumentInIssue(const PrinterModel& model) {
  return model.Document() != DocumentType::None;
}

bool InTechnicalIntervention(const PrinterModel& model) {
  // A printer without this indicator counts as outside intervention.
  return model.Indicator("IntervencaoTecnica").value_or(0) != 0;
}

CorbexReply OutsideIntervention() {
  return Error(corbex_error::kOutsideIntervention);
}

std::string TaxRateDescription(const PrinterModel& model, int slot) {
  // A missing description reads as empty, so it equals that of a DefineAliquota command that gives
  // none.
  return model.Text(Indexed("DescricaoAliquota", slot)).value_or("");
}

int NextFreeTaxRateSlot(const PrinterModel& model) {
  for (int slot = 0; slot < kTaxRateSlots; ++slot) {
    // Takes the lowest gap, not the slot after the last one used; a full table gives
    // kTaxRateSlots, which is no valid index and which DefineAliquota tests for.
    if (!ProgrammedTaxRate(model, slot)) return slot;
  }
  return kTaxRateSlots;
}

void ProgramSettingsDefaults(PrinterModel& model) {
  model.SetText("NomeMoedaPlural", "Reais");
  model.SetText("NomeMoedaSingular", "Real");
  model.SetInteger("EspacamentoLinhas", 0);
  model.SetInteger("ImprimeItem1Linha", 0);
  model.SetInteger("BaudRate", 115200);
  // Computed from the rates already in the model, so rates programmed as defaults must be there
  // before this call for the register to agree with them.
  model.SetInteger("AliquotaDisponivel", NextFreeTaxRateSlot(model));
}

void AddProgrammingCommands(CorbexCommandTable& table) {
  // These names are what the host sends as the command; the handlers built by NameDefinition and
  // NameDeletion each carry their own copy of the table.
  table.Add("EscreveTexto", EscreveTexto);
  table.Add("EscreveInteiro", EscreveInteiro);
  table.Add("DefineAliquota", DefineAliquota);
  table.Add("DefineDepartamento", NameDefinition(kDepartmentTable));
  table.Add("DefineNaoFiscal", NameDefinition(kNonFiscalTable));
  table.Add("DefineGerencial", NameDefinition(kManagerialTable));
  table.Add("DefineMeioPagamento", DefineMeioPagamento);
  table.Add("ExcluiAliquota", ExcluiAliquota);
  table.Add("ExcluiMeioPagamento", ExcluiMeioPagamento);
  table.Add("ExcluiDepartamento",
            NameDeletion(kDepartmentTable, corbex_error::kDepartmentNotProgrammed));
  table.Add("ExcluiGerencial",
            NameDeletion(kManagerialTable, corbex_error::kUndefinedManagerialReport));
  table.Add("ExcluiNaoFiscal",
            NameDeletion(kNonFiscalTable, corbex_error::kNonFiscalNotProgrammed));
  table.Add("AcertaHorarioVerao", AcertaHorarioVerao);
}

}  // namespace emulator
