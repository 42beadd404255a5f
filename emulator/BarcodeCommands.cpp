/*
 * Registers two Corbex commands that leave their result in the PrinterModel: one switches the
 * drawer indicator on, the other records the text to authenticate.
 */
#include "emulator/BarcodeCommands.h"

#include <optional>
#include <string>

namespace emulator {

namespace {

constexpr const char* kDrawerSensor = "SensorGaveta";

CorbexReply AbreGaveta(PrinterModel& model, const CorbexParameters&) {
  model.SetIndicator(kDrawerSensor, 1);
  return Ok();
}

// Prints on the document inserted for authentication; TextoAutenticacao (optional) as received,
// its "\n" marks kept.
CorbexReply ImprimeAutenticacao(PrinterModel& model, const CorbexParameters& parameters) {
  // A missing TextoAutenticacao still records an authentication, as an empty string; one that is
  // present but gives no text is refused before anything is recorded.
  std::optional<std::string> text;
  if (parameters.Has("TextoAutenticacao")) {
    text = parameters.Text("TextoAutenticacao");
    if (!text) return BadParameter("TextoAutenticacao");
  }
  model.authentications.push_back(text.value_or(""));
  return Ok();
}

}  // namespace

void CloseDrawer(PrinterModel& model) {
  model.SetIndicator(kDrawerSensor, 0);
}

void AddBarcodeCommands(CorbexCommandTable& table) {
  table.Add("AbreGaveta", AbreGaveta);
  table.Add("ImprimeAutenticacao", ImprimeAutenticacao);
}

}  // namespace emulator
