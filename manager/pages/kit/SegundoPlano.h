// A long library call (a month's Sintegra file, the detail tape's download) made on a worker
// thread while the page's thread keeps running its events: the "Em Andamento" dots move, the
// window repaints and a close asked for meanwhile is answered. The caller holds the operation
// state (PageLogic::Operacao), so the menu stays blocked and the user's input is dropped.
#pragma once

#include <cstdint>
#include <functional>

namespace nimbral {

// Runs chamada on a thread of its own and returns its result once it has ended; meanwhile the
// calling thread runs its event loop. The call must not touch widgets: only the library and the
// call layer. An exception it throws is thrown again here.
int32_t ChamadaEmSegundoPlano(const std::function<int32_t()>& chamada);

}  // namespace nimbral
