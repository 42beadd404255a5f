/*
 * Checks and shapes the caller's text before it goes into a command. NumerosValidos runs
 * NumeroValido over a list and stops at the first misfit, whose field name ParametroInvalido puts
 * in the error. The other functions only judge or format and change no state, so reporting a
 * refusal is left to their caller.
 */
#include "commands/ValoresCorbex.h"

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "records/Texto.h"

namespace sarvo {

// All digits counted: a value of more than twelve digits is not taken for zero by its last twelve.
bool ValorZero(std::string_view valor) {
  // "0,00" leaves "000" and is zero; "0,01" leaves "001" and is not.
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
    // Plain ASCII ranges, so accented letters, blanks, quotes and "=" are refused whatever the
    // locale.
    bool digito = c >= '0' && c <= '9';
    bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!digito && !letra && c != ',' && c != '.') return false;
  }
  return true;
}

bool NumeroValido(std::string_view texto, FormaNumero forma) {
  const std::string numero = Apara(texto);
  std::size_t separador = std::string::npos;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    const char c = numero[i];
    if (c >= '0' && c <= '9') continue;
    if ((c != ',' && c != '.') || separador != std::string::npos) return false;
    separador = i;
  }
  if (separador == std::string::npos) return true;
  // "10,00" has size 5 and its separator at 2, so 5 - 2 - 1 = 2 decimals. "1,5" has one, which
  // Decimal2 takes and Implicitas2 refuses.
  const std::size_t decimais = numero.size() - separador - 1;
  switch (forma) {
    case FormaNumero::Inteiro:
      return false;
    case FormaNumero::Implicitas2:
      return decimais == 2;
    case FormaNumero::Implicitas3:
      return decimais == 3;
    case FormaNumero::Decimal2:
      return decimais <= 2;
    case FormaNumero::Decimal3:
      return decimais <= 3;
  }
  return false;
}

bool NumerosValidos(Biblioteca& b, std::initializer_list<NumeroChamador> numeros) {
  for (const NumeroChamador& numero : numeros) {
    if (!NumeroValido(numero.texto, numero.forma)) {
      ParametroInvalido(b, numero.campo);
      return false;
    }
  }
  return true;
}

int32_t ParametroInvalido(Biblioteca& b, std::string_view campo) {
  return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: " + std::string(campo),
               RegistroFalha::Destacada);
}

}  // namespace sarvo
