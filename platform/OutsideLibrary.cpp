/*
 * Opens shared libraries at run time and looks up their functions. The loaders differ in the
 * folder they try first and share one fallback by bare name, which inspects LD_LIBRARY_PATH to
 * keep the current folder out of the search. A handle they return goes to OutsideFunction and at
 * the end to ReleaseOutsideLibrary; nothing is remembered here between calls.
 */
#include "platform/OutsideLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Folders.h"

namespace platform {

namespace {

bool Absolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

void* Open(const std::string& path) {
  // RTLD_NOW makes a library with unresolved functions fail here, where another folder can still
  // be tried, and not at a later call into it.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::vector<std::string> SearchEntries() {
  std::vector<std::string> entries;
  const char* value = std::getenv("LD_LIBRARY_PATH");
  if (!value) return entries;
  std::string_view rest(value);
  while (true) {
    // Empty pieces are kept because they matter to LoadByName: "/a::/b" gives "/a", "" and "/b",
    // and a final ':' gives a last empty entry.
    const std::size_t end = rest.find_first_of(":;");
    entries.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return entries;
}

// The loader's own search by bare name, unless LD_LIBRARY_PATH would make it look in the current
// folder (an empty or relative entry): then the absolute entries and the usual system folders,
// each by full path.
void* LoadByName(std::string_view fileName) {
  const std::string name(fileName);
  const std::vector<std::string> entries = SearchEntries();
  bool reachesCurrentFolder = false;
  for (const std::string& entry : entries) reachesCurrentFolder |= !Absolute(entry);
  if (!reachesCurrentFolder) return Open(name);
  std::vector<std::string> folders;
  for (const std::string& entry : entries) {
    if (Absolute(entry)) folders.push_back(entry);
  }
#if defined(__x86_64__)
  folders.insert(folders.end(), {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"});
#elif defined(__aarch64__)
  folders.insert(folders.end(), {"/lib/aarch64-linux-gnu", "/usr/lib/aarch64-linux-gnu"});
#endif
  folders.insert(folders.end(), {"/lib64", "/usr/lib64", "/lib", "/usr/lib", "/usr/local/lib"});
  for (const std::string& folder : folders) {
    const std::string path = JoinPath(folder, name);
    // A file that exists but does not load, for instance one built for another processor, does not
    // end the search: the next folder is tried.
    if (access(path.c_str(), F_OK) != 0) continue;
    if (void* library = Open(path)) return library;
  }
  return nullptr;
}

}  // namespace

std::string LoadedObjectFolder(const void* anchor) {
  Dl_info info{};
  if (!dladdr(anchor, &info) || !info.dli_fname) return {};
  std::string object = info.dli_fname;
  const std::size_t slash = object.rfind('/');
  if (slash == std::string::npos) return {};
  std::string folder = object.substr(0, slash + 1);
  if (Absolute(folder)) return folder;
  char* resolved = realpath(folder.c_str(), nullptr);
  if (!resolved) return {};
  std::string absolute = resolved;
  std::free(resolved);
  // realpath gives no final '/' except for the root itself, which must not get a second one.
  if (absolute.back() != '/') absolute += '/';
  return absolute;
}

void* LoadOutsideLibraryFrom(std::string_view folder, std::string_view fileName) {
  // A relative or empty folder is skipped, since dlopen would resolve such a path against the
  // current folder.
  if (Absolute(folder)) {
    if (void* library = Open(JoinPath(std::string(folder), std::string(fileName)))) return library;
  }
  return LoadByName(fileName);
}

void* LoadOutsideLibrary(std::string_view fileName) {
  return LoadOutsideLibraryFrom(HostProgramFolder(), fileName);
}

void* LoadLibraryBesideProgram(std::string_view fileName) {
  return LoadOutsideLibraryFrom(ExecutableFolder(), fileName);
}

void* OutsideFunction(void* library, const char* name) {
  return library ? dlsym(library, name) : nullptr;
}

void ReleaseOutsideLibrary(void* library) {
  // dlopen counts its handles, so each successful load needs its own release before the library
  // can be unloaded.
  if (library) dlclose(library);
}

}  // namespace platform
