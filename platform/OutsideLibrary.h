// Outside libraries loaded by name at run time, where the Windows system would load a DLL.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The absolute folder (with its final '/') of the loaded object that holds anchor (an address
// inside it). A relative name the loader recorded (a relative LD_LIBRARY_PATH entry, a dlopen of
// "./lib/x.so") is made absolute against the current folder, so call it while that is still the
// folder the object was found from: when the object loads. Empty when unknown.
std::string LoadedObjectFolder(const void* anchor);

// Loads the shared library fileName first from folder (used only when absolute), then by bare name
// through the system's search, never from the current folder: when LD_LIBRARY_PATH holds an empty
// or relative entry, only its absolute entries and the system's library folders (/lib, /usr/lib,
// their multiarch and 64-bit folders, /usr/local/lib) are tried, in that order. nullptr when
// nothing loads; a later call tries again.
void* LoadOutsideLibraryFrom(std::string_view folder, std::string_view fileName);

// LoadOutsideLibraryFrom the host program folder.
void* LoadOutsideLibrary(std::string_view fileName);

// LoadOutsideLibraryFrom the folder of the running program's file (ExecutableFolder).
void* LoadLibraryBesideProgram(std::string_view fileName);

// The function name of a loaded library; nullptr when the library lacks it.
void* OutsideFunction(void* library, const char* name);

// Releases a loaded library. Safe with nullptr.
void ReleaseOutsideLibrary(void* library);

}  // namespace platform
