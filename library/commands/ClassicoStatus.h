// Readings of the classic printers' status data and registers. A status byte is two hexadecimal
// characters; a byte that is not hexadecimal (or is missing) is read as 0 throughout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

// The n-th status byte (1-based): characters 2n-1 and 2n. 0 when they are not hexadecimal.
uint8_t ByteStatusClassico(std::string_view status, int n);

// Fiscal flags from status 32: bit 0 of the first byte gives 1 (coupon open), bit 2 gives 8,
// bit 6 gives 4, bit 7 gives 32.
int32_t FlagsFiscaisDeStatusClassico(std::string_view status32);

// "1" (normal operation) when bit 3 of the first byte of status 32 is clear, else "0".
std::string ModoOperacaoDeStatusClassico(std::string_view status32);

// Bit 1 of the third byte of status 32: the drawer sensor.
int32_t GavetaDeStatusClassico(std::string_view status32);

// "1" or "0" by bit 6 of the third byte of status 32: paper near its end.
std::string PoucoPapelDeStatusClassico(std::string_view status32);

// One letter per bit of the two bytes, byte1 first, highest bit first: "S" set, "T" clear.
std::string FlagsTributacao(uint8_t byte1, uint8_t byte2);

// The tax-rate list: one 4-digit rate per slot of status 30, each preceded by "-" when it is
// "0000", else by the slot's letter of FlagsTributacao over the two bytes of register 86 ("S"
// service tax, "T" ICMS).
std::string AliquotasDeStatusClassico(std::string_view status30, std::string_view registrador86);

// Date (ddmmyy) and time (hhmmss) from the digits of status 33.
void DataHoraDeStatusClassico(std::string_view status33, std::string* data, std::string* hora);

// Net sales: gross sales - cancellations - discounts, each register taken as a whole number
// (0 when it is not one), as a decimal text.
std::string VendaLiquidaDeRegistradoresClassico(std::string_view bruta,
                                                std::string_view cancelamentos,
                                                std::string_view descontos);

}  // namespace sarvo
