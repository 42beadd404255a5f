// The binding of the parallel-port library INPOUT32.DLL, which is libinpout32.so here: loaded by
// name on first use, once per process, and kept until the process ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace sarvo {

// The file INPOUT32.DLL stands for, looked up in the host program folder first, then by the
// system's search, never in the current folder (platform::LoadOutsideLibraryFrom).
inline constexpr std::string_view kBibliotecaInpout32 = "libinpout32.so";

// 1 when the library is loaded (now or earlier), 0 when it cannot be loaded or lacks Out32 or
// Inp32 (it then counts as missing; the next call tries again).
int32_t CarregaInpout32();
// Out32 through the binding; nothing happens without the library or its Out32.
void EscrevePortaParalela(int32_t endereco, uint8_t valor);
// Inp32 through the binding; 128 without the library or its Inp32.
uint8_t LePortaParalela(int32_t endereco);

}  // namespace sarvo
