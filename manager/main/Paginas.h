// The pages this build has, by the class name the menu table gives. Each page adds its row to the
// table in Paginas.cpp; its menu items are enabled from then on, and a test checks that every row
// names a class of the menu table and creates a page of that name.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbral {

class PageWidget;

using FabricaPagina = std::function<PageWidget*()>;

// The factory of the page class ("TfrmReducaoZ"); empty when this build lacks the page.
FabricaPagina ProcuraPagina(std::string_view classe);

// Every row of the table: class name and factory.
const std::vector<std::pair<std::string_view, FabricaPagina>>& PaginasRegistradas();

}  // namespace nimbral
