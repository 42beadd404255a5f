/*
 * Parses decimal text by hand, one digit at a time; EhInteiro runs LeDecimal and drops the value.
 */
#include "manager/calls/Numeros.h"

namespace nimbral {

bool LeDecimal(const std::string& texto, int& valor) {
  std::size_t i = texto.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool negativo = texto[i] == '-';
  if (texto[i] == '-' || texto[i] == '+') ++i;
  if (i == texto.size()) return false;
  long long total = 0;
  for (; i < texto.size(); ++i) {
    if (texto[i] < '0' || texto[i] > '9') return false;
    total = total * 10 + (texto[i] - '0');
    // Checked after each digit, so total cannot overflow. 2147483648 itself passes here because
    // -2147483648 is valid; the check below refuses it without the minus.
    if (total > 2147483648LL) return false;
  }
  if (!negativo && total > 2147483647LL) return false;
  valor = static_cast<int>(negativo ? -total : total);
  return true;
}

bool EhInteiro(const std::string& texto) {
  int valor = 0;
  return LeDecimal(texto, valor);
}

}  // namespace nimbral
