#include "commands/ValoresCorbex.h"

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "records/Texto.h"

namespace sarvo {

// All digits counted: a value of more than twelve digits is not taken for zero by its last twelve.
bool ValorZero(std::string_view valor) {
  return SomenteDigitos(valor).find_first_not_of('0') == std::string::npos;
}

std::string ValorComSinal(std::string_view flag, std::string_view valor) {
  std::string texto(1, flag == "A" ? ' ' : '-');
  return texto.append(FormataValor(valor));
}

bool ValorSemAspasValido(std::string_view valor) {
  // An empty value would leave "Name=" and the printer would take the next parameter for it.
  if (valor.empty()) return false;
  for (char c : valor) {
    bool digito = c >= '0' && c <= '9';
    bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!digito && !letra && c != ',' && c != '.') return false;
  }
  return true;
}

int32_t ParametroInvalido(Biblioteca& b, std::string_view campo) {
  return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: " + std::string(campo),
               RegistroFalha::Destacada);
}

}  // namespace sarvo
