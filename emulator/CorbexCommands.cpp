/*
 * Builds the code and data fields of Corbex replies and assembles the command table. Handlers
 * return Ok with text shaped by one of the data functions, or Error, which looks its code up in
 * the catalogue and formats the name and circumstance it finds. CorbexCommands gathers the
 * handlers of the groups into one table on first use and hands out the same constant table
 * afterwards. The reply shapes here only make text: they read no printer state and change none.
 */
#include "emulator/CorbexCommands.h"

#include <array>

#include "emulator/BarcodeCommands.h"
#include "emulator/ChequeCommands.h"
#include "emulator/IdentityCommands.h"
#include "emulator/MemoryReading.h"
#include "emulator/NonFiscalCommands.h"
#include "emulator/ProgrammingCommands.h"
#include "emulator/ReaderRegisters.h"

namespace emulator {

namespace {

// One known error: its number, the name sent as NomeErro and the default text sent as
// Circunstancia. Both pointers refer to string literals, so entries need no ownership and the
// array can be constexpr.
struct CatalogueEntry {
  int code;
  const char* name;
  const char* text;
};

// Codes must stay unique, because ErrorTexts takes the first match and a second entry with the
// same number would never be reached. A code added to corbex_error without an entry here still
// gives a reply, but with the generic name and text.
constexpr std::array kCatalogue = {
    CatalogueEntry{corbex_error::kUnknownCommand, "ErroCMDComandoInexistente",
                   "Comando inexistente"},
    CatalogueEntry{corbex_error::kBadParameter, "ErroCMDParametroInvalido",
                   "Parametro ausente ou invalido"},
    CatalogueEntry{corbex_error::kUnknownRegister, "ErroCMDRegistradorInexistente",
                   "Registrador inexistente"},
    CatalogueEntry{corbex_error::kNoDocumentOpen, "ErroCMDSemDocumento",
                   "Nenhum documento em emissao"},
    CatalogueEntry{corbex_error::kDocumentOpen, "ErroCMDDocumentoEmEmissao",
                   "Documento em emissao"},
    CatalogueEntry{corbex_error::kUndefinedManagerialReport, "ErroCMDGerencialNaoDefinido",
                   "Relatorio gerencial nao definido"},
    CatalogueEntry{corbex_error::kNoDateInRange, "ErroCMDDataInvalida",
                   "Data solicitada inexistente."},
    CatalogueEntry{corbex_error::kNoSuchReduction, "ErroCMDReducaoInexistente",
                   "Reducao Z inexistente"},
    CatalogueEntry{corbex_error::kTaxRateNotProgrammed, "ErroCMDAliquotaNaoProgramada",
                   "Aliquota nao programada"},
    CatalogueEntry{corbex_error::kPaymentMeansNotProgrammed, "ErroCMDMeioPagamentoNaoProgramado",
                   "Meio de pagamento nao programado"},
    CatalogueEntry{corbex_error::kDepartmentNotProgrammed, "ErroCMDDepartamentoNaoProgramado",
                   "Departamento nao programado"},
    CatalogueEntry{corbex_error::kDayClosed, "ErroCMDDiaFechado", "Dia fiscal fechado"},
    CatalogueEntry{corbex_error::kCouponTotalized, "ErroCMDCupomTotalizado",
                   "Cupom em fase de totalizacao ou pagamento"},
    CatalogueEntry{corbex_error::kNoSuchItem, "ErroCMDItemInexistente",
                   "Item inexistente ou cancelado"},
    CatalogueEntry{corbex_error::kAdjustmentNotAllowed, "ErroCMDAcrescimoDescontoInvalido",
                   "Acrescimo ou desconto nao permitido"},
    CatalogueEntry{corbex_error::kPaymentIncomplete, "ErroCMDPagamentoIncompleto",
                   "Pagamento nao concluido"},
    CatalogueEntry{corbex_error::kCannotCancel, "ErroCMDCancelamentoNaoPermitido",
                   "Cancelamento nao permitido"},
    CatalogueEntry{corbex_error::kNoLastCoupon, "ErroCMDSemCupomAnterior",
                   "Nenhum cupom para a operacao"},
    CatalogueEntry{corbex_error::kBadAmount, "ErroCMDValorInvalido", "Valor invalido"},
    CatalogueEntry{corbex_error::kNonFiscalNotProgrammed, "ErroCMDNaoFiscalNaoProgramado",
                   "Totalizador nao fiscal nao programado"},
    CatalogueEntry{corbex_error::kNoCheque, "ErroCMDChequeAusente", "Nenhum cheque na estacao"},
    CatalogueEntry{corbex_error::kOutsideIntervention, "ErroCMDForaDeIntervencao",
                   "Permitido somente em intervencao tecnica"},
    CatalogueEntry{corbex_error::kClockBeforeLastDocument, "ErroCMDRelogioAnterior",
                   "Data e hora anteriores ao ultimo documento"},
};

// Drops the two characters that would break the reply apart: a '"' would end the quoted text early
// and a ';' would look like a field separator of the frame. They are removed, not replaced, so a;b
// becomes ab.
std::string WithoutSeparators(std::string_view text) {
  std::string clean;
  for (char c : text) {
    if (c != '"' && c != ';') clean += c;
  }
  return clean;
}

}  // namespace

// Code "0" is what marks success, so the data may be empty for commands that have nothing to hand
// back.
CorbexReply Ok(std::string data) {
  return CorbexReply{"0", std::move(data)};
}

// The code goes through ErrorTexts as text, the same form in which it is sent. A detail replaces
// only the circumstance; the name always comes from the catalogue, so a host can still tell errors
// apart by it.
CorbexReply Error(int code, std::string_view detail) {
  std::string codeText = std::to_string(code);
  auto [name, text] = ErrorTexts(codeText);
  // Both branches are views, into the local text or into the caller's detail, and both outlive the
  // call to ErrorData, which copies what it keeps.
  return CorbexReply{codeText, ErrorData(name, detail.empty() ? std::string_view(text) : detail)};
}

// Puts the parameter's name into the circumstance, so Avanco gives "Parametro Avanco ausente ou
// invalido" in place of the catalogue's general text. Missing and malformed values share this one
// answer.
CorbexReply BadParameter(std::string_view name) {
  return Error(corbex_error::kBadParameter,
               "Parametro " + std::string(name) + " ausente ou invalido");
}

std::string ErrorData(std::string_view name, std::string_view text) {
  // The cleaning happens here and not in the callers, so details that quote received text, such as
  // a register name, are covered too.
  return "NomeErro=\"" + WithoutSeparators(name) + "\" Circunstancia=\"" + WithoutSeparators(text) +
         "\"";
}

// Takes the code as text, so codes that are not numbers can be asked for as well.
std::pair<std::string, std::string> ErrorTexts(std::string_view code) {
  for (const CatalogueEntry& entry : kCatalogue) {
    // Compares the decimal spelling, not the value: "8001" matches, while "08001" falls through to
    // the generic pair.
    if (std::to_string(entry.code) == code) return {entry.name, entry.text};
  }
  // For an uncatalogued code such as 77 this gives the name ErroCMD and the text "Erro 77".
  return {"ErroCMD", "Erro " + std::string(code)};
}

std::string IntegerData(std::int64_t value) {
  return "ValorInteiro=" + std::to_string(value);
}

// The scaled integer is sent as it is, without a decimal separator: an amount of 12.50 arrives
// here as 125000 and goes out as ValorMoeda=125000.
std::string MoneyData(std::int64_t tenThousandths) {
  return "ValorMoeda=" + std::to_string(tenThousandths);
}

std::string TextData(std::string_view text) {
  return "ValorTexto=\"" + std::string(text) + "\"";
}

// Encloses the date in '#', the same marks CorbexParameters expects around a date or time.
std::string DateData(const Date& date) {
  return "ValorData=#" + FormatDate(date) + "#";
}

std::string TimeData(const TimeOfDay& time) {
  return "ValorHora=#" + FormatTime(time) + "#";
}

// Sends the value twice: as the number itself and reduced to 0 or 1. A value of 4 gives
// ValorNumericoIndicador=4 ValorIndicador=1, and only zero gives 0 in the second field.
std::string IndicatorData(std::int64_t value) {
  return "ValorNumericoIndicador=" + std::to_string(value) +
         " ValorIndicador=" + (value != 0 ? "1" : "0");
}

// Adding a name a second time replaces its handler without notice, so the group added last wins.
void CorbexCommandTable::Add(std::string name, CorbexHandler handler) {
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

// The map's std::less<> comparator lets the view be looked up without building a string. The
// pointer refers to the handler inside the table and stays valid as long as that entry does.
const CorbexHandler* CorbexCommandTable::Find(std::string_view name) const {
  auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

const CorbexCommandTable& CorbexCommands() {
  // A function-local static is initialised once, even when several threads call at the same time.
  // It is const afterwards, so pointers from Find stay good until the program ends.
  static const CorbexCommandTable table = [] {
    CorbexCommandTable built;
    // The order of these calls matters only if two groups add the same name. A new group must be
    // called here, or its commands stay unknown.
    AddCorbexReadings(built);
    AddCorbexDocumentCommands(built);
    AddCorbexReports(built);
    AddSharedDocumentCommands(built);
    AddCouponCommands(built);
    AddReaderCommands(built);
    AddProgrammingCommands(built);
    AddIdentityCommands(built);
    AddBarcodeCommands(built);
    AddNonFiscalCommands(built);
    AddChequeCommands(built);
    AddDayReports(built);
    AddMemoryReadingCommands(built);
    return built;
  }();
  return table;
}

}  // namespace emulator
