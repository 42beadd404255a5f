#include "manager/calls/Numeros.h"

namespace nimbral {

bool EhInteiro(const std::string& texto) {
  std::size_t i = texto.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool negativo = texto[i] == '-';
  if (texto[i] == '-' || texto[i] == '+') ++i;
  if (i == texto.size()) return false;
  long long valor = 0;
  for (; i < texto.size(); ++i) {
    if (texto[i] < '0' || texto[i] > '9') return false;
    valor = valor * 10 + (texto[i] - '0');
    if (valor > 2147483648LL) return false;
  }
  return negativo || valor <= 2147483647LL;
}

}  // namespace nimbral
