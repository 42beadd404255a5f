#include "platform/OutsideLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/Folders.h"

namespace platform {

void* LoadOutsideLibrary(std::string_view fileName) {
  std::string name(fileName);
  std::string besideHost = JoinPath(HostProgramFolder(), name);
  if (void* library = dlopen(besideHost.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* OutsideFunction(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

void ReleaseOutsideLibrary(void* library) {
  if (library) dlclose(library);
}

}  // namespace platform
