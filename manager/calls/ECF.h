// The call layer: the ECF_ wrappers through which the manager calls the printer library. Every
// logged call appends its record to the call log (LogDLL.h) and returns the library's result
// unchanged; pages pass the result to VerificaRetorno themselves.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "manager/calls/Chamada.h"
#include "manager/calls/Compostos.h"
#include "manager/calls/Construtores.h"
#include "sarvo.h"

namespace nimbral {

#define ECF(nome, ...) \
  inline const NIMBRAL_CHAMADA(Sarvo_##nome) ECF_##nome{"Sarvo_" #nome, {__VA_ARGS__}};
#define ECF_DE(nome, funcao, ...) \
  inline const NIMBRAL_CHAMADA(funcao) ECF_##nome{#funcao, {__VA_ARGS__}};
#define LIGA(funcao)
#include "manager/calls/Chamadas.def"
#undef ECF
#undef ECF_DE
#undef LIGA

// The table's wrapper named nomeEcf ("ECF_AcionaGaveta"), or nullptr when the table lacks it
// (its library function is not there yet).
const ChamadaBase* ProcuraChamada(std::string_view nomeEcf);

// Every row of the table, by wrapper name.
const std::vector<std::pair<std::string_view, const ChamadaBase*>>& ChamadasDaTabela();

}  // namespace nimbral
