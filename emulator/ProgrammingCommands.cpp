#include "emulator/ProgrammingCommands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "emulator/ReaderRegisters.h"

namespace emulator {

namespace {

constexpr std::array kWritableTexts = {"NomeMoedaPlural", "NomeMoedaSingular", "SimboloMoeda"};
constexpr std::array kSpeeds = {9600, 19200, 38400, 57600, 115200};

std::string Upper(std::string text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return text;
}

// true/false and 1/0 (CorbexParameters::Boolean), and Y/N, Yes/No as the printer also takes.
std::optional<bool> Flag(const CorbexParameters& parameters, std::string_view name) {
  if (std::optional<bool> value = parameters.Boolean(name)) return value;
  for (const CorbexParameters::Parameter& parameter : parameters.All()) {
    if (parameter.name != name || parameter.form != CorbexParameters::Form::Bare) continue;
    std::string word = Upper(parameter.value);
    if (word == "Y" || word == "YES") return true;
    if (word == "N" || word == "NO") return false;
  }
  return std::nullopt;
}

// A table index in [0, size).
std::optional<int> Index(const CorbexParameters& parameters, std::string_view name, int size) {
  std::optional<std::int64_t> value = parameters.Integer(name);
  if (!value || *value < 0 || *value >= size) return std::nullopt;
  return static_cast<int>(*value);
}

// Tables and clock settings change only while no document is in issue.
bool Busy(const PrinterModel& model) {
  return model.Document() != DocumentType::None;
}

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
  if (std::optional<CorbexReply> refusal = WritableInteger(*name, *value)) return *refusal;
  model.SetInteger(*name, *value);
  return Ok();
}

// The slot CodAliquotaProgramavel names, else the next free one.
CorbexReply DefineAliquota(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<int> slot = NextFreeTaxRateSlot(model);
  if (parameters.Has("CodAliquotaProgramavel")) {
    slot = Index(parameters, "CodAliquotaProgramavel", kTaxRateSlots);
    if (!slot) return BadParameter("CodAliquotaProgramavel");
  } else if (*slot == kTaxRateSlots) {
    return Error(corbex_error::kBadParameter, "Tabela de aliquotas cheia");
  }
  std::optional<std::int64_t> hundredths = parameters.Decimal("PercentualAliquota", 2);
  if (!hundredths || *hundredths < 0 || *hundredths > 9999) {
    return BadParameter("PercentualAliquota");
  }
  bool icms = true;
  if (parameters.Has("AliquotaICMS")) {
    std::optional<bool> flag = Flag(parameters, "AliquotaICMS");
    if (!flag) return BadParameter("AliquotaICMS");
    icms = *flag;
  }
  if (Busy(model)) return Error(corbex_error::kDocumentOpen);
  ProgramTaxRate(model, *slot, *hundredths, icms);
  model.SetInteger("AliquotaDisponivel", NextFreeTaxRateSlot(model));
  return Ok();
}

// A name-table definition: index parameter in [0, size), a non-empty quoted name.
template <class Define>
CorbexHandler NameDefinition(const char* indexName, const char* nameName, int size, Define define) {
  return [=](PrinterModel& model, const CorbexParameters& parameters) {
    std::optional<int> index = Index(parameters, indexName, size);
    if (!index) return BadParameter(indexName);
    std::optional<std::string> name = parameters.Text(nameName);
    if (!name || name->empty()) return BadParameter(nameName);
    if (Busy(model)) return Error(corbex_error::kDocumentOpen);
    define(model, *index, *name);
    return Ok();
  };
}

// The means named (any case) keeps its code and takes the new flag; a new name goes to
// CodMeioPagamentoProgram when given, else to the first free code.
CorbexReply DefineMeioPagamento(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<std::string> name = parameters.Text("NomeMeioPagamento");
  if (!name || name->empty()) return BadParameter("NomeMeioPagamento");
  if (Upper(*name) == Upper(*PaymentMeansName(model, kCashCode))) {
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
  for (int n = 0; n < kPaymentMeansCodes && !code; ++n) {
    std::optional<std::string> programmed = PaymentMeansName(model, n);
    if (programmed && Upper(*programmed) == Upper(*name)) {
      code = n;
      spelling = *programmed;
    }
    if (!programmed && !freeCode) freeCode = n;
  }
  if (!code && parameters.Has("CodMeioPagamentoProgram")) {
    code = Index(parameters, "CodMeioPagamentoProgram", kPaymentMeansCodes);
    if (!code) return BadParameter("CodMeioPagamentoProgram");
  }
  if (!code) code = freeCode;
  if (!code) return Error(corbex_error::kBadParameter, "Tabela de meios de pagamento cheia");
  if (Busy(model)) return Error(corbex_error::kDocumentOpen);
  ProgramPaymentMeans(model, *code, spelling, linked);
  return Ok();
}

CorbexReply AcertaHorarioVerao(PrinterModel& model, const CorbexParameters& parameters) {
  std::optional<bool> entering = parameters.Boolean("EntradaHV");
  if (!entering) return BadParameter("EntradaHV");
  if (Busy(model)) return Error(corbex_error::kDocumentOpen);
  model.SetIndicator("HorarioVerao", *entering ? 1 : 0);
  return Ok();
}

}  // namespace

int NextFreeTaxRateSlot(const PrinterModel& model) {
  for (int slot = 0; slot < kTaxRateSlots; ++slot) {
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
  model.SetInteger("AliquotaDisponivel", NextFreeTaxRateSlot(model));
}

void AddProgrammingCommands(CorbexCommandTable& table) {
  table.Add("EscreveTexto", EscreveTexto);
  table.Add("EscreveInteiro", EscreveInteiro);
  table.Add("DefineAliquota", DefineAliquota);
  table.Add("DefineDepartamento",
            NameDefinition("CodDepartamento", "NomeDepartamento", kDepartments,
                           [](PrinterModel& m, int n, const std::string& name) {
                             ProgramDepartment(m, n, name);
                           }));
  table.Add("DefineNaoFiscal", NameDefinition("CodNaoFiscal", "NomeNaoFiscal", kNonFiscalTotalizers,
                                              [](PrinterModel& m, int n, const std::string& name) {
                                                DefineNonFiscalTotalizer(m, n, name);
                                              }));
  table.Add("DefineGerencial", NameDefinition("CodGerencial", "NomeGerencial", kManagerialReports,
                                              [](PrinterModel& m, int n, const std::string& name) {
                                                DefineManagerialReport(m, n, name);
                                              }));
  table.Add("DefineMeioPagamento", DefineMeioPagamento);
  table.Add("AcertaHorarioVerao", AcertaHorarioVerao);
}

}  // namespace emulator
