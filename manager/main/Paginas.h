// The pages this build has, by the class name the menu table gives. Each change that builds a
// page adds its row to the table in Paginas.cpp; menu items whose page is missing show disabled.
#pragma once

#include <functional>
#include <string_view>

namespace nimbral {

class Pagina;

using FabricaPagina = std::function<Pagina*()>;

// The factory of the page class ("TfrmReducaoZ"); empty when this build lacks the page.
FabricaPagina ProcuraPagina(std::string_view classe);

}  // namespace nimbral
