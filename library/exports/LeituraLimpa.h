// Reader exports of counters, totals, identity and state: as Le and Le2 of Exporta.h, but the
// values are emptied before the route runs, so a failed read never hands back a value that an
// earlier reader left in ValorRetorno or ValorRetorno2.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/Biblioteca.h"
#include "core/Resultados.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"

namespace sarvo {

inline void LimpaValores(Biblioteca& b) {
  b.ValorRetorno.clear();
  b.ValorRetorno2.clear();
}

// One reader on a given Biblioteca, for readers that call other readers.
template <class Rota, class... Args>
int32_t DespachaLeituraLimpa(Biblioteca& b, std::string_view exporta, const Saida& valor,
                             Args&&... args) {
  LimpaValores(b);
  return DespachaLeitura<Rota>(b, exporta, valor, std::forward<Args>(args)...);
}

template <class Rota, class... Args>
int32_t DespachaLeituraLimpa2(Biblioteca& b, std::string_view exporta, const Saida& valor,
                              const Saida& valor2, Args&&... args) {
  LimpaValores(b);
  return DespachaLeitura2<Rota>(b, exporta, valor, valor2, std::forward<Args>(args)...);
}

template <class Rota, class... Args>
int32_t LeituraLimpa(const char* exporta, Saida valor, Args... args) {
  return Exporta([&](Biblioteca& b) {
    return DespachaLeituraLimpa<Rota>(b, exporta, valor, Argumento(args)...);
  });
}

template <class Rota, class... Args>
int32_t LeituraLimpa2(const char* exporta, Saida valor, Saida valor2, Args... args) {
  return Exporta([&](Biblioteca& b) {
    return DespachaLeituraLimpa2<Rota>(b, exporta, valor, valor2, Argumento(args)...);
  });
}

}  // namespace sarvo
