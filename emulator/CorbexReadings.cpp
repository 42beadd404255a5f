// Register readings: LeInteiro, LeMoeda, LeTexto, LeData, LeHora, LeIndicador. Each names its
// register in its own parameter and answers in the shape of the register's kind.
#include <optional>

#include "emulator/CorbexCommands.h"

namespace emulator {

namespace {

// lookup is the model's reader of the kind, shape the kind's reply shape.
template <class Lookup, class Shape>
CorbexHandler Reading(const char* parameter, Lookup lookup, Shape shape) {
  return [parameter, lookup, shape](PrinterModel& model, const CorbexParameters& parameters) {
    std::optional<std::string> name = parameters.Text(parameter);
    if (!name) return BadParameter(parameter);
    auto value = (model.*lookup)(*name);
    if (!value && name->starts_with("COOReducao[")) {
      const std::string number = name->substr(11, name->find(']', 11) - 11);
      return Error(corbex_error::kNoSuchReduction, "Reducao " + number + " inexistente");
    }
    if (!value)
      return Error(corbex_error::kUnknownRegister, "Registrador " + *name + " inexistente");
    return Ok(shape(*value));
  };
}

}  // namespace

void AddCorbexReadings(CorbexCommandTable& table) {
  table.Add("LeInteiro", Reading("NomeInteiro", &PrinterModel::Integer, IntegerData));
  table.Add("LeMoeda", Reading("NomeDadoMonetario", &PrinterModel::Money, MoneyData));
  table.Add("LeTexto", Reading("NomeTexto", &PrinterModel::Text, TextData));
  table.Add("LeData", Reading("NomeData", &PrinterModel::DateRegister, DateData));
  table.Add("LeHora", Reading("NomeHora", &PrinterModel::TimeRegister, TimeData));
  table.Add("LeIndicador", Reading("NomeIndicador", &PrinterModel::Indicator, IndicatorData));
}

}  // namespace emulator
