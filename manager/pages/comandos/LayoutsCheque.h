// The cheque layouts of dmQuadrel's table CHEQUES as the layout manager moves them: the rows of the
// list as layouts, a layout as the procedures' named parameters, and the import's replacement of
// the whole table in one transaction.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "manager/database/UDMQuadrel.h"
#include "manager/pages/comandos/ChequesIni.h"

namespace nimbral {

// A bank number as the cheque pages show it and hand it to the library: at least three digits, as
// banks are numbered ("001"). Cheques.ini keeps the plain number ([1]); the library finds a
// bank's section by its number.
QString TextoBanco(int banco);

// NUM_BANCO, NOME_BANCO and the 15 positions, for SALVAR_CHEQUE and INSERIR_CHEQUE.
Parametros ParametrosCheque(const LayoutCheque& layout);

// The rows of the cheque list (ascending bank number). False with the reason in erro when a row
// has an empty position.
bool LayoutsDaLista(const TdmQuadrel& modulo, std::vector<LayoutCheque>& layouts,
                    std::string& erro);

// LIMPAR_CHEQUES and INSERIR_CHEQUE for each layout in one transaction, then the list is read
// again. On a database error (a bank repeated, a text the database cannot hold) everything is
// rolled back, the table stays as it was and the reason is in erro.
bool SubstituiLayouts(TdmQuadrel& modulo, const std::vector<LayoutCheque>& layouts,
                      std::string& erro);

}  // namespace nimbral
