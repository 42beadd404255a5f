// The records that describe the printer and its user (E05 to E10), built from the values the
// fiscal-memory report prints or the fiscal memory keeps: dates yyyymmdd, times hhmmss. Each
// starts with the code and the header record given (serial, MF letter, model, user order, COO,
// CCF); widths and forms are those of their lines (LinhaRFD).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "records/RegistrosRFD.h"

namespace sarvo {

RegistroE05 RegistroCodificacaoGT(const RegistroRFD& cabecalho, std::string_view cnpj,
                                  std::string_view data, std::string_view hora,
                                  std::string_view codificacao);
RegistroE06 RegistroMoeda(const RegistroRFD& cabecalho, std::string_view cnpj,
                          std::string_view data, std::string_view hora, std::string_view simbolo);
RegistroE07 RegistroSoftwareBasico(const RegistroRFD& cabecalho, std::string_view versao,
                                   std::string_view data);
// numero is taken trimmed.
RegistroE08 RegistroMFD(const RegistroRFD& cabecalho, std::string_view cnpj,
                        std::string_view numero);
// perda: the restart lost memory ("S"), else "N".
RegistroE09 RegistroIntervencao(const RegistroRFD& cabecalho, std::string_view cro,
                                std::string_view data, std::string_view hora, bool perda);
RegistroE10 RegistroFitaDetalhe(const RegistroRFD& cabecalho, std::string_view sequencia,
                                std::string_view data, std::string_view cooInicial,
                                std::string_view cooFinal, std::string_view cnpj);

// The counters part of E11 from CRZ, CRO, COO, GNF, CCF, GRG, CFD, GT, date (yyyymmdd) and time
// (hhmmss), in that order: the first five Z 6, twelve zeros, GRG Z 6, six zeros, CFD Z 6, GT Z 18,
// date Z 8, time Z 6.
inline constexpr std::size_t kValoresE11 = 10;
std::string ContadoresE11(const std::array<std::string, kValoresE11>& valores);

// The user's IE as E02 keeps it: its digits (14) when it has any, else the text trimmed (14), so
// "ISENTO" stays.
std::string InscricaoEstadualE02(std::string_view ie);

}  // namespace sarvo
