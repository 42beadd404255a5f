#include "manager/pages/kit/Formatos.h"

#include <cstdio>

namespace nimbral {

namespace {

std::string DoisDigitos(int valor) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d", valor);
  return texto;
}

// Inserts the separator before the 3rd and the 5th character.
std::string Separa(std::string_view texto, char separador) {
  std::string resultado;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (i == 2 || i == 4) resultado += separador;
    resultado += texto[i];
  }
  return resultado;
}

bool SoDigitos(std::string_view texto) {
  for (char c : texto) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string FormataData(const platform::LocalTime& t) {
  return DoisDigitos(t.day) + "/" + DoisDigitos(t.month) + "/" + DoisDigitos(t.year % 100);
}

std::string FormataHora(const platform::LocalTime& t) {
  return DoisDigitos(t.hour) + ":" + DoisDigitos(t.minute) + ":" + DoisDigitos(t.second);
}

std::string DataComBarras(std::string_view ddmmaa) {
  return Separa(ddmmaa, '/');
}

std::string HoraComDoisPontos(std::string_view hhmmss) {
  return Separa(hhmmss, ':');
}

std::optional<int64_t> LeCentavos(std::string_view centavos) {
  centavos = centavos.substr(0, centavos.find('\0'));
  while (!centavos.empty() && centavos.back() == ' ') centavos.remove_suffix(1);
  while (!centavos.empty() && centavos.front() == ' ') centavos.remove_prefix(1);
  if (centavos.empty() || centavos.size() > 18 || !SoDigitos(centavos)) return std::nullopt;
  int64_t valor = 0;
  for (char c : centavos) valor = valor * 10 + (c - '0');
  return valor;
}

std::optional<std::string> CentavosComoTexto(std::string_view centavos) {
  std::optional<int64_t> valor = LeCentavos(centavos);
  if (!valor) return std::nullopt;
  return CentavosComoTexto(*valor);
}

std::string CentavosComoTexto(int64_t centavos) {
  std::string sinal = centavos < 0 ? "-" : "";
  uint64_t valor = centavos < 0 ? 0 - static_cast<uint64_t>(centavos) : centavos;
  return sinal + std::to_string(valor / 100) + "," + DoisDigitos(static_cast<int>(valor % 100));
}

std::optional<int64_t> ValorEmCentavos(std::string_view texto) {
  const bool temVirgula = texto.find(',') != std::string_view::npos;
  std::string normal;
  for (char c : texto) {
    if (c == '.') {
      if (!temVirgula) normal += ',';
    } else {
      normal += c;
    }
  }
  std::size_t virgula = normal.find(',');
  std::string inteiro = normal.substr(0, virgula);
  std::string decimais = virgula == std::string::npos ? "" : normal.substr(virgula + 1);
  if ((inteiro.empty() && decimais.empty()) || !SoDigitos(inteiro) || !SoDigitos(decimais) ||
      decimais.size() > 2 || inteiro.size() > 15) {
    return std::nullopt;
  }
  while (decimais.size() < 2) decimais += '0';
  int64_t valor = 0;
  for (char c : inteiro + decimais) valor = valor * 10 + (c - '0');
  return valor;
}

}  // namespace nimbral
