// The two functions of the parallel-port library (libinpout32.so, standing for INPOUT32.DLL),
// looked up by name by whoever loads it. Addresses are I/O port addresses: base (data), base + 1
// (status), base + 2 (control); an address above 0x7FFF arrives as a negative short.
#pragma once

#define INPOUT32_API extern "C" __attribute__((visibility("default")))

// Writes the low byte of value to the port register at address.
INPOUT32_API void Out32(short address, short value);
// The byte in the port register at address (0 to 255).
INPOUT32_API short Inp32(short address);
