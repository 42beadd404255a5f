// Drawer and authentication of the Corbex model (barcodes and paper need nothing of their own:
// they travel as free text, AvancaPapel and CortaPapel). The drawer's state is the indicator
// SensorGaveta: AbreGaveta switches it on, and it stays on until a test closes the drawer.
#pragma once

#include "emulator/CorbexCommands.h"
#include "emulator/PrinterModel.h"

namespace emulator {

// The drawer pushed shut: SensorGaveta off.
void CloseDrawer(PrinterModel& model);

// AbreGaveta, ImprimeAutenticacao.
void AddBarcodeCommands(CorbexCommandTable& table);

}  // namespace emulator
