// Outside libraries loaded by name at run time, where the Windows system would load a DLL.
#pragma once

#include <string_view>

namespace platform {

// Loads the shared library fileName ("libinpout32.so"): first from the host program folder, then
// through the system's usual search (LD_LIBRARY_PATH, the loader cache, the system folders).
// nullptr when it cannot be loaded; a later call tries again.
void* LoadOutsideLibrary(std::string_view fileName);

// Loads fileName ("libLeitura.so") first from the folder of the loaded object that holds anchor
// (an address inside the caller's own library), then through the system's search by bare name;
// never from the current folder by itself. nullptr when neither loads it.
void* LoadOutsideLibraryBeside(const void* anchor, std::string_view fileName);

// Loads fileName first from the folder of the running program's file (ExecutableFolder), then
// through the system's search by bare name. nullptr when neither loads it.
void* LoadLibraryBesideProgram(std::string_view fileName);

// The function name of a loaded library; nullptr when the library lacks it.
void* OutsideFunction(void* library, const char* name);

// Releases a library loaded by LoadOutsideLibrary. Safe with nullptr.
void ReleaseOutsideLibrary(void* library);

}  // namespace platform
