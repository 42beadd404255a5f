// What every export shares: the process-wide lock and the copy of its text arguments.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "core/Biblioteca.h"

namespace sarvo {

// A NULL text argument counts as empty.
inline std::string Argumento(const char* texto) { return texto ? std::string(texto) : std::string(); }

// Runs one export's body on the process-wide Biblioteca under its lock.
template <class Corpo>
int32_t Exporta(Corpo&& corpo) {
  Biblioteca& b = BibliotecaGlobal();
  std::lock_guard<std::recursive_mutex> trava(b.trava);
  return corpo(b);
}

}  // namespace sarvo
