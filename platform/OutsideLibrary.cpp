#include "platform/OutsideLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/Folders.h"

namespace platform {

namespace {

// fileName from folder, else through the system's search by bare name; no folder skips the first.
void* LoadFromFolderElseByName(const std::string& folder, std::string_view fileName) {
  std::string name(fileName);
  if (!folder.empty()) {
    std::string inFolder = JoinPath(folder, name);
    if (void* library = dlopen(inFolder.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
  }
  return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

void* LoadOutsideLibrary(std::string_view fileName) {
  return LoadFromFolderElseByName(HostProgramFolder(), fileName);
}

void* LoadOutsideLibraryBeside(const void* anchor, std::string_view fileName) {
  Dl_info info{};
  std::string folder;
  if (dladdr(anchor, &info) && info.dli_fname) {
    std::string object = info.dli_fname;
    std::size_t slash = object.rfind('/');
    if (slash != std::string::npos) folder = object.substr(0, slash + 1);
  }
  return LoadFromFolderElseByName(folder, fileName);
}

void* LoadLibraryBesideProgram(std::string_view fileName) {
  return LoadFromFolderElseByName(ExecutableFolder(), fileName);
}

void* OutsideFunction(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

void ReleaseOutsideLibrary(void* library) {
  if (library) dlclose(library);
}

}  // namespace platform
