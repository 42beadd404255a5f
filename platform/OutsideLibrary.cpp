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

void* LoadOutsideLibraryBeside(const void* anchor, std::string_view fileName) {
  std::string name(fileName);
  Dl_info info{};
  if (dladdr(anchor, &info) && info.dli_fname) {
    std::string object = info.dli_fname;
    std::size_t slash = object.rfind('/');
    if (slash != std::string::npos) {
      std::string beside = object.substr(0, slash + 1) + name;
      if (void* library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    }
  }
  return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LoadLibraryBesideProgram(std::string_view fileName) {
  std::string name(fileName);
  std::string beside = JoinPath(ExecutableFolder(), name);
  if (void* library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* OutsideFunction(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

void ReleaseOutsideLibrary(void* library) {
  if (library) dlclose(library);
}

}  // namespace platform
