// The Sintegra records that the RFD conversion builds on its way: the keyed lines of SINT.TXT in
// RFDTEMP (a 12-character sort key + the 126-character record) written by GeraArquivoRFD while a
// Sintegra run is active. The company records 10 and 11 come with the fiscal-memory report
// (records/LeituraMF.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/ConversaoRFD.h"

namespace sarvo {

// RFDTEMP + "SINT.TXT".
std::string ArquivoSintegraRFD();

// Tax code (4 characters) of a Z totalizer name: "F1" "F   ", "Can-T" "CANC", "DT" "DESC",
// "IS1" or a third character "S" "ISS ", a rate "01T1800" "1800".
std::string SituacaoTributaria(std::string_view totalizador);
// Tax code of an item's partial totalizer: as above for F1, I1, N1 and service tax, otherwise
// the digits of characters 4-7 zero-padded to 4.
std::string SituacaoTributariaItem(std::string_view totalizador);

// The keyed lines: 60M of the E12 image (grand total: the E02 image's, or the one given), 60A of
// the E13 image (E12 date and serial).
std::string Linha60M(const ConversaoRFD& c);
std::string Linha60M(const ConversaoRFD& c, std::string_view grandeTotal);
std::string Linha60A(const ConversaoRFD& c);
// A keyed 60A line of a date (yyyymmdd), serial, tax code and value (digits).
std::string Linha60A(std::string_view data, std::string_view serie, std::string_view situacao,
                     std::string_view valor);
// The keyed 60I line of the E15 image on the date (yyyymmdd) with its tax code and ICMS. The
// quantity goes with 3 decimals and the unit value with 2, from the decimals the item stores
// (half up when one is dropped).
std::string Linha60I(const ConversaoRFD& c, std::string_view data, std::string_view situacao,
                     int64_t icms);
// The keyed 75 line of the E15 image's product on the date; its ICMS rate is that of the item's
// partial totalizer (a cancelled item keeps its product's rate).
std::string Linha75(const ConversaoRFD& c, std::string_view data);

// A value with `decimais` decimals (a stored digit, empty: already `alvo`) given with alvo.
int64_t AjustaDecimais(int64_t valor, std::string_view decimais, int alvo);

}  // namespace sarvo
