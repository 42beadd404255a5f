// How an export reaches the implementation of the current printer family, and what a family
// without one reports. The routes are types, so an export with no logic of its own is one line
// (see Exporta.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/Biblioteca.h"
#include "core/Resultados.h"

namespace sarvo {

// A NULL text argument counts as empty.
inline std::string Argumento(const char* texto) {
  return texto ? std::string(texto) : std::string();
}
// Integers and output pointers pass as they are.
template <class T>
T Argumento(T valor) {
  return valor;
}

// What a family the export does not serve gets. The result is 0 in every case.
enum class SemImplementacao : uint8_t {
  NaoImplementado,     // -3, "Nao Implementado:" + NomeNoRelatorio (export); ValorRetorno emptied
  ComandoInexistente,  // -2, "Comando Inexistente para este modelo:" + ...; status 6, 4, 1
  Silencio,            // nothing reported, nothing touched
};

inline int32_t RelataSemImplementacao(Biblioteca& b, SemImplementacao forma,
                                      std::string_view exporta) {
  if (b.FamiliaModelo == FamiliaClassico640 || b.FamiliaModelo == FamiliaClassico650) {
    if (std::optional<std::string> nome = NomeSoRelatadoNoClassico(exporta)) {
      return NaoImplementado(b, *nome);
    }
  }
  switch (forma) {
    case SemImplementacao::NaoImplementado:
      return NaoImplementado(b, NomeNoRelatorio(exporta));
    case SemImplementacao::ComandoInexistente:
      return ComandoInexistente(b, NomeNoRelatorio(exporta));
    case SemImplementacao::Silencio:
      break;
  }
  return SARVO_FALHA;
}

// An export served by family 0 (Corbex) and families 1-2 (classic): each implementation is
// int32_t (Biblioteca&, the export's arguments as copied), or nullptr for a family not served.
// Families 4 and 5 (Kiro) and any family not served get the report falta.
template <auto Corbex, auto Classico = nullptr,
          SemImplementacao falta = SemImplementacao::NaoImplementado>
struct PorFamilia {
  template <class... Args>
  static int32_t Chama(Biblioteca& b, std::string_view exporta, Args&&... args) {
    switch (b.FamiliaModelo) {
      case FamiliaCorbex:
        if constexpr (!std::is_null_pointer_v<decltype(Corbex)>) {
          return Corbex(b, std::forward<Args>(args)...);
        }
        break;
      case FamiliaClassico640:
      case FamiliaClassico650:
        if constexpr (!std::is_null_pointer_v<decltype(Classico)>) {
          return Classico(b, std::forward<Args>(args)...);
        }
        break;
      default:
        break;
    }
    return RelataSemImplementacao(b, falta, exporta);
  }
};

// An export that works the same in every family.
template <auto Implementacao>
struct TodaFamilia {
  template <class... Args>
  static int32_t Chama(Biblioteca& b, std::string_view, Args&&... args) {
    return Implementacao(b, std::forward<Args>(args)...);
  }
};

// Shape of an action export on a given Biblioteca: the route's result, unchanged.
template <class Rota, class... Args>
int32_t Despacha(Biblioteca& b, std::string_view exporta, Args&&... args) {
  return Rota::Chama(b, exporta, std::forward<Args>(args)...);
}

// Shape of a reader export: the route, then the value through its writer whatever the result.
template <class Rota, class... Args>
int32_t DespachaLeitura(Biblioteca& b, std::string_view exporta, const Saida& valor,
                        Args&&... args) {
  int32_t resultado = Rota::Chama(b, exporta, std::forward<Args>(args)...);
  DevolvePrimeiro(b, valor);
  return resultado;
}

// A reader with a second value (second buffer only).
template <class Rota, class... Args>
int32_t DespachaLeitura2(Biblioteca& b, std::string_view exporta, const Saida& valor,
                         const Saida& valor2, Args&&... args) {
  int32_t resultado = Rota::Chama(b, exporta, std::forward<Args>(args)...);
  DevolvePrimeiro(b, valor);
  DevolveSegundo(b, valor2);
  return resultado;
}

}  // namespace sarvo
