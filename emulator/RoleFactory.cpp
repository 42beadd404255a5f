/*
 * Turns a role value into a new handler, giving it a context whose references lead to the shared
 * model, mutex, recorder and fault script.
 */
#include "emulator/ClassicRole.h"
#include "emulator/CorbexRole.h"
#include "emulator/KiroRole.h"
#include "emulator/Role.h"
#include "emulator/ScaleRole.h"

namespace emulator {

std::unique_ptr<RoleHandler> MakeRole(Emulator::Role role, RoleContext context) {
  switch (role) {
    case Emulator::Role::Corbex:
      return std::make_unique<CorbexRole>(context);
    case Emulator::Role::Classic:
      return std::make_unique<ClassicRole>(context);
    case Emulator::Role::Kiro:
      return std::make_unique<KiroRole>(context);
    case Emulator::Role::Scale:
      return std::make_unique<ScaleRole>(context);
  }
  // Reached only by a value without a case above.
  return nullptr;
}

}  // namespace emulator
