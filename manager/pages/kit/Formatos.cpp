/*
 * Turns dates, times and amounts into fixed text and checks or reads them back, with no use of the
 * locale. Both validity checks cut the text into three pairs of digits before they look at ranges.
 * Amounts pass through whole cents or through ComDecimais, which normalizes typed text;
 * ValorEmCentavos builds on that result, so typed amounts follow one rule for points and commas.
 */
#include "manager/pages/kit/Formatos.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "records/Texto.h"

namespace nimbral {

using sarvo::CompletaZeros;
using sarvo::EhNumerico;

namespace {

// Inserts the separator before the 3rd and the 5th character.
std::string Separa(std::string_view texto, char separador) {
  std::string resultado;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (i == 2 || i == 4) resultado += separador;
    resultado += texto[i];
  }
  return resultado;
}

}  // namespace

std::string FormataData(const platform::LocalTime& t) {
  return CompletaZeros(t.day, 2) + "/" + CompletaZeros(t.month, 2) + "/" +
         CompletaZeros(t.year % 100, 2);
}

std::string FormataHora(const platform::LocalTime& t) {
  return CompletaZeros(t.hour, 2) + ":" + CompletaZeros(t.minute, 2) + ":" +
         CompletaZeros(t.second, 2);
}

std::string DataComBarras(std::string_view ddmmaa) {
  return Separa(ddmmaa, '/');
}

std::string HoraComDoisPontos(std::string_view hhmmss) {
  return Separa(hhmmss, ':');
}

namespace {

// "ab<sep>cd<sep>ef" as its three two-digit numbers.
std::optional<std::array<int, 3>> TresPares(std::string_view texto, char separador) {
  if (texto.size() != 8 || texto[2] != separador || texto[5] != separador) return std::nullopt;
  std::array<int, 3> pares{};
  for (int i = 0; i < 3; ++i) {
    std::string_view par = texto.substr(i * 3, 2);
    if (!EhNumerico(par)) return std::nullopt;
    pares[i] = (par[0] - '0') * 10 + (par[1] - '0');
  }
  return pares;
}

}  // namespace

// The day is checked in its own century: "29/02/1900" becomes 1900 plus "29/02/00" and is refused,
// while "29/02/00" alone means 2000, a leap year, and passes.
bool DataValida(std::string_view ddmmaa) {
  int seculo = 2000;
  std::string curta(ddmmaa);
  if (ddmmaa.size() == 10) {  // dd/mm/yyyy: the century goes, the rest is dd/mm/yy
    const std::string_view ano = ddmmaa.substr(6, 2);
    if (!EhNumerico(ano)) return false;
    seculo = ((ano[0] - '0') * 10 + (ano[1] - '0')) * 100;
    curta = std::string(ddmmaa.substr(0, 6)) + std::string(ddmmaa.substr(8));
  }
  auto pares = TresPares(curta, '/');
  if (!pares) return false;
  const std::chrono::year_month_day dia{std::chrono::year(seculo + (*pares)[2]),
                                        std::chrono::month(static_cast<unsigned>((*pares)[1])),
                                        std::chrono::day(static_cast<unsigned>((*pares)[0]))};
  return dia.ok();
}

bool HoraValida(std::string_view hhmmss) {
  auto pares = TresPares(hhmmss, ':');
  return pares && (*pares)[0] < 24 && (*pares)[1] < 60 && (*pares)[2] < 60;
}

std::optional<int64_t> LeCentavos(std::string_view centavos) {
  // The cut at the zero byte comes before the trimming, so that blanks standing in front of that
  // byte go too.
  centavos = centavos.substr(0, centavos.find('\0'));
  while (!centavos.empty() && centavos.back() == ' ') centavos.remove_suffix(1);
  while (!centavos.empty() && centavos.front() == ' ') centavos.remove_prefix(1);
  // Eighteen digits stay below the int64_t limit of about 9.2e18, so the sum below cannot
  // overflow.
  if (centavos.empty() || centavos.size() > 18 || !EhNumerico(centavos)) return std::nullopt;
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
  // Negated as unsigned, because the lowest int64_t has no positive counterpart. The sign is kept
  // apart, since -5 cents must show as "-0,05" and 5 / 100 alone would lose it.
  uint64_t valor = centavos < 0 ? 0 - static_cast<uint64_t>(centavos) : centavos;
  return sinal + std::to_string(valor / 100) + "," +
         CompletaZeros(static_cast<int>(valor % 100), 2);
}

namespace {

// A point that groups thousands: after a digit, followed by exactly three digits and then the end,
// a comma or another point.
bool PontoDeMilhar(std::string_view texto, std::size_t i) {
  if (i == 0 || texto[i - 1] < '0' || texto[i - 1] > '9' || i + 3 >= texto.size() ||
      !EhNumerico(texto.substr(i + 1, 3))) {
    return false;
  }
  // A longer run of digits is no group: in "1.0000" the point counts as the decimal mark instead.
  return i + 4 == texto.size() || texto[i + 4] == '.' || texto[i + 4] == ',';
}

}  // namespace

// One pass sorts the digits into those before and those after the decimal mark. In "1.234,5" the
// point is skipped as grouping, the comma sets temMarca and "5" is filled up to "50". In "1.5.000"
// the first point is the mark, so the second one refuses the text.
std::optional<std::string> ComDecimais(std::string_view texto, int decimais) {
  std::string inteiro;
  std::string fracao;
  bool temMarca = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c >= '0' && c <= '9') {
      (temMarca ? fracao : inteiro) += c;
    } else if (c == '.' && !temMarca && PontoDeMilhar(texto, i)) {
      continue;
    } else if ((c == '.' || c == ',') && !temMarca) {
      temMarca = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone "," has no digit and is refused, while ",5" passes and gets its "0" below.
  if ((inteiro.empty() && fracao.empty()) ||
      fracao.size() > static_cast<std::size_t>(std::max(decimais, 0)) || inteiro.size() > 15) {
    return std::nullopt;
  }
  // With no decimals allowed fracao is empty here, so inteiro has at least one digit; "25," comes
  // out as "25".
  if (decimais <= 0) return inteiro;
  fracao.resize(decimais, '0');
  return (inteiro.empty() ? "0" : inteiro) + "," + fracao;
}

std::optional<int64_t> ValorEmCentavos(std::string_view texto) {
  std::optional<std::string> valor = ComDecimais(texto, 2);
  if (!valor) return std::nullopt;
  // The text has exactly two decimals, so leaving out the comma gives cents; 15 + 2 digits fit in
  // int64_t.
  int64_t centavos = 0;
  for (char c : *valor) {
    if (c != ',') centavos = centavos * 10 + (c - '0');
  }
  return centavos;
}

}  // namespace nimbral
