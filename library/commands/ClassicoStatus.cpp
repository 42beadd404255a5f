/*
 * Decodes the status replies and register texts of the classic printers into flags, lists and
 * numbers. The single-flag readings go through ByteStatusClassico and then test one bit, while the
 * rate list reads its two bytes directly and turns them into letters. Malformed input yields zeros
 * or shorter texts, not an error, so a caller cannot tell a bad reply from a clear bit. Nothing is
 * kept between calls.
 */
#include "commands/ClassicoStatus.h"

#include <charconv>

#include "records/Texto.h"

namespace sarvo {
namespace {

int ValorHexadecimal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two hexadecimal characters at a 0-based position; false when missing or not hexadecimal.
bool LeByte(std::string_view texto, std::size_t posicao, uint8_t* byte) {
  // On any failure *byte is left untouched, so callers set it beforehand.
  if (posicao + 2 > texto.size()) return false;
  const int alto = ValorHexadecimal(texto[posicao]);
  const int baixo = ValorHexadecimal(texto[posicao + 1]);
  if (alto < 0 || baixo < 0) return false;
  *byte = static_cast<uint8_t>(alto * 16 + baixo);
  return true;
}

bool Bit(uint8_t byte, int bit) {
  return (byte >> bit) & 1;
}

// Whole registers carry at most 18 significant digits, so the net-sales difference always fits.
int64_t NumeroRegistrador(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  const bool negativo = !texto.empty() && texto.front() == '-';
  std::string_view digitos = negativo ? texto.substr(1) : texto;
  // Covers blank text and a lone "-" as well, both read as 0.
  if (digitos.empty() || !EhNumerico(digitos)) return 0;
  while (digitos.size() > 1 && digitos.front() == '0') digitos.remove_prefix(1);
  // Three values below 10^18 combine to less than 3 x 10^18 in size, well inside int64_t.
  if (digitos.size() > 18) return 0;
  int64_t valor = 0;
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
  return negativo ? -valor : valor;
}

}  // namespace

std::string FlagsTributacao(uint8_t byte1, uint8_t byte2) {
  std::string flags;
  // Bytes 0x81 and 0x00 give "STTTTTTS" followed by eight "T".
  for (uint8_t byte : {byte1, byte2})
    for (int bit = 7; bit >= 0; --bit) flags += (byte >> bit) & 1 ? 'S' : 'T';
  return flags;
}

uint8_t ByteStatusClassico(std::string_view status, int n) {
  uint8_t byte = 0;
  // Byte 3 starts at position 4. The test on n comes first because a value below 1 would wrap when
  // converted to an unsigned position.
  if (n < 1 || !LeByte(status, static_cast<std::size_t>(2 * (n - 1)), &byte)) return 0;
  return byte;
}

int32_t FlagsFiscaisDeStatusClassico(std::string_view status32) {
  const uint8_t a = ByteStatusClassico(status32, 1);
  // The weights do not follow the bit order: a first byte of "C5" has bits 0, 2, 6 and 7 set and
  // gives 1 + 8 + 4 + 32 = 45.
  return (Bit(a, 0) ? 1 : 0) | (Bit(a, 2) ? 8 : 0) | (Bit(a, 6) ? 4 : 0) | (Bit(a, 7) ? 32 : 0);
}

std::string ModoOperacaoDeStatusClassico(std::string_view status32) {
  return Bit(ByteStatusClassico(status32, 1), 3) ? "0" : "1";
}

int32_t GavetaDeStatusClassico(std::string_view status32) {
  return Bit(ByteStatusClassico(status32, 3), 1) ? 1 : 0;
}

std::string PoucoPapelDeStatusClassico(std::string_view status32) {
  return Bit(ByteStatusClassico(status32, 3), 6) ? "1" : "0";
}

std::string AliquotasDeStatusClassico(std::string_view status30, std::string_view registrador86) {
  uint8_t b1 = 0, b2 = 0;
  // Both bytes count or neither does: the first may already be stored when the second fails, so
  // both are cleared and every non-zero rate gets "T".
  if (!LeByte(registrador86, 0, &b1) || !LeByte(registrador86, 2, &b2)) b1 = b2 = 0;
  const std::string flags = FlagsTributacao(b1, b2);
  std::string lista;
  // A trailing group of fewer than four characters is ignored. Status "18000000" with register
  // "8000" gives "S1800-0000".
  for (std::size_t k = 0; k < status30.size() / 4; ++k) {
    const std::string_view taxa = status30.substr(4 * k, 4);
    lista += taxa == "0000" ? std::string("-") : CaracterNaPosicao(flags, static_cast<int>(k) + 1);
    lista += taxa;
  }
  return lista;
}

void DataHoraDeStatusClassico(std::string_view status33, std::string* data, std::string* hora) {
  // Separators are dropped before cutting: "01/02/24 15:30:00" gives "010224" and "153000". With
  // six digits or fewer the time is empty.
  const std::string digitos = SomenteDigitos(status33);
  *data = digitos.substr(0, 6);
  *hora = digitos.size() > 6 ? digitos.substr(6, 6) : std::string();
}

std::string VendaLiquidaDeRegistradoresClassico(std::string_view bruta,
                                                std::string_view cancelamentos,
                                                std::string_view descontos) {
  // 1000 - 200 - 50 gives "750"; deductions above the gross give a text with a minus sign.
  return std::to_string(NumeroRegistrador(bruta) - NumeroRegistrador(cancelamentos) -
                        NumeroRegistrador(descontos));
}

}  // namespace sarvo
