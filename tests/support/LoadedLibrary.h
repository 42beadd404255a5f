// The real libsarvo.so loaded into the test process (each test case runs in a process of its
// own, so every test that loads it gets a fresh start-up). Prepare the HostFolder and SARVO.INI
// first: the library reads them when it loads.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace testing_support {

class LoadedLibrary {
 public:
  LoadedLibrary() {
    handle_ = dlopen(SARVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(std::string("dlopen: ") + dlerror());
  }
  ~LoadedLibrary() {
    if (handle_) dlclose(handle_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The export named name, as a pointer to function type F; throws when missing.
  template <class F>
  F* Get(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (!symbol) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<F*>(symbol);
  }

  void* Handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
};

}  // namespace testing_support
