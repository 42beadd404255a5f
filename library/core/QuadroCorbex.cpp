/*
 * Builds the text frames sent to the printer and turns its replies into library state. A command
 * goes out through MontaQuadro, and PartesDoQuadro cuts the frame into the pieces to write. Coming
 * back, InicioDaResposta finds the matching reply in serial input, while RespostaDoStatus accepts
 * it from a status file; both match on the packet number. TrataResposta then splits the reply with
 * SeparaResposta, records status and error in Biblioteca and, for commands beginning with "LE",
 * fills Retorno through RetornoDaLeitura. The splitting helpers hold no state of their own.
 */
#include "core/QuadroCorbex.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "platform/Cp1252.h"
#include "records/Texto.h"

namespace sarvo {
namespace {

// Largest piece written at once; longer frames go in two writes.
constexpr std::size_t kMaxEscrita = 255;

// The packet number a reply starting at texto carries ("{" + digits + ";"); none without one.
// Only a few digits are looked at, so a search over a long text stays linear.
std::optional<int> PacoteNoInicio(std::string_view texto) {
  // Nine digits always fit in an int (at most 999999999), so the conversion below cannot overflow.
  // A tenth digit stands where the ";" is expected and makes the text no packet start.
  constexpr std::size_t kMaxDigitos = 9;
  if (texto.empty() || texto[0] != '{') return std::nullopt;
  std::size_t fim = 1;
  while (fim < texto.size() && fim <= kMaxDigitos && texto[fim] >= '0' && texto[fim] <= '9') ++fim;
  // Refuses "{;" (no digit) and a number whose ";" has not arrived yet, so "{12" does not count as
  // packet 12 until more bytes come in.
  if (fim == 1 || fim >= texto.size() || texto[fim] != ';') return std::nullopt;
  int numero = 0;
  std::from_chars(texto.data() + 1, texto.data() + fim, numero);
  return numero;
}

// --- The reply ----------------------------------------------------------------------------

// Where the value of key begins in data (the key is searched in the upper-cased copy): just
// after the "=" that follows it; npos when the key or the "=" is missing.
std::size_t InicioValor(std::string_view maiusculas, std::string_view chave) {
  std::size_t p = maiusculas.find(chave);
  if (p == std::string_view::npos) return p;
  // The "=" is searched for anywhere after the key, not right behind it, so a key may be given cut
  // short. The position is then used on the original data, which relies on the upper-cased copy
  // having the same length.
  std::size_t igual = maiusculas.find('=', p + chave.size());
  return igual == std::string_view::npos ? igual : igual + 1;
}

// The value after key and its "=", up to the first of the given ends (or the end of data).
std::string ValorAte(std::string_view dados, std::string_view maiusculas, std::string_view chave,
                     std::string_view fins) {
  std::size_t inicio = InicioValor(maiusculas, chave);
  if (inicio == std::string_view::npos) return {};
  std::size_t fim = dados.find_first_of(fins, inicio);
  return std::string(dados.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
}

// The quoted value after key: the text after its "=" and opening double quote, up to the next
// double quote.
std::string ValorEntreAspas(std::string_view dados, std::string_view maiusculas,
                            std::string_view chave) {
  std::size_t inicio = InicioValor(maiusculas, chave);
  if (inicio == std::string_view::npos) return {};
  // The opening quote is optional: without it the value starts right after the "=" and still ends
  // at the next quote, or at the end of the data.
  if (inicio < dados.size() && dados[inicio] == '"') ++inicio;
  std::size_t fim = dados.find('"', inicio);
  return std::string(dados.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
}

// The data from its position-th character (1-based) without its last character.
std::string MeioDe(std::string_view dados, std::size_t posicao) {
  // Also keeps the subtraction below from wrapping around: TextoImpressao="" has 17 characters, so
  // position 17 gives an empty text.
  if (dados.size() <= posicao) return {};
  return std::string(dados.substr(posicao - 1, dados.size() - posicao));
}

// The field name the data begins with, in any letter case, decides how Retorno is taken out. Data
// that begins with none of the known names falls to the last branch and leaves just its digits.
void RetornoDaLeitura(Biblioteca& b, std::string_view dados) {
  std::string maiusculas = platform::UpperCp1252(dados);
  auto comeca = [&](std::string_view prefixo) { return maiusculas.starts_with(prefixo); };
  if (comeca("TEXTOIMPRESSAO")) {
    // The name (14 characters), "=" and the opening quote fill 16 places, so the text starts at
    // the 17th; MeioDe drops the closing quote. A quote inside the text therefore survives, which
    // ValorEntreAspas would stop at. VALORTEXTO works alike from the 13th.
    b.Retorno = MeioDe(dados, 17);
  } else if (comeca("CODGERENCIAL")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMEGERENCIAL");
  } else if (comeca("CODDEPARTAMENTO")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMEDEPARTAMENTO");
  } else if (comeca("VALORMOEDA")) {
    // Digits "123450" give "1234".
    std::string digitos = SomenteDigitos(dados);
    // Two digits more than cents: a value under one cent is 0, not an empty reading.
    b.Retorno = digitos.size() > 2 ? digitos.substr(0, digitos.size() - 2) : std::string("0");
  } else if (comeca("VALORNUMERICOINDICADOR")) {
    b.Retorno = SomenteDigitos(dados);
  } else if (comeca("VALORTEXTO")) {
    b.Retorno = MeioDe(dados, 13);
  } else if (comeca("CODMEIOPAGAMENTO")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMEMEIOPAGAMENTO");
    // The shortened key matches whatever ending the field name has. It must stay longer than
    // CODMEIOPAGAMENTO, which would match the first field instead.
    b.CodigoProgramado = ValorAte(dados, maiusculas, "CODMEIOPAGAMENTOPROGRAM", " ");
    std::size_t vinculado = InicioValor(maiusculas, "PERMITEVINCULADO");
    // A missing field gives npos, which fails the comparison and leaves an empty text instead of
    // reading out of range.
    b.PermiteVinculadoLido = vinculado < dados.size() ? std::string(1, dados[vinculado]) : "";
  } else if (comeca("CODNAOFISCAL")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMENAOFISCAL");
    b.CodigoProgramado = ValorAte(dados, maiusculas, "CODNAOFISCAL", " ");
  } else if (comeca("ALIQUOTAICMS")) {
    b.Retorno = ValorAte(dados, maiusculas, "PERCENTUALALIQUOTA", "\"");
    // Filters 1 and 2 keep the rates not marked "Y", 3 and above keep those marked "Y", and 0 or
    // less keeps both. A rate filtered out gives an empty Retorno, not an error.
    if (b.FiltroAliquotas > 0) {
      std::size_t marca = InicioValor(maiusculas, "ALIQUOTAICMS");
      bool icms = marca < maiusculas.size() && maiusculas[marca] == 'Y';
      if (icms ? b.FiltroAliquotas < 3 : b.FiltroAliquotas >= 3) b.Retorno.clear();
    }
  } else {
    b.Retorno = SomenteDigitos(dados);
  }
}

}  // namespace

// The length at the end counts the inner text with its last ";" but neither the braces nor itself:
// packet 7, command "Abc", parameters "X=1" make "7;Abc;X=1;", 10 characters, so the frame is
// "{7;Abc;X=1;10}".
std::string MontaQuadro(int numero, std::string_view comando, std::string_view parametros) {
  std::string interno = std::to_string(numero);
  interno += ';';
  interno += comando;
  interno += ';';
  interno += parametros;
  interno += ';';
  return "{" + interno + std::to_string(interno.size()) + "}";
}

// Tries each "{" in turn, so leftovers of an earlier reply are skipped: in "{4;0;;5}{5;0;;5}"
// packet 5 is found at 8. Just the start is checked; the reply there may still be incomplete.
std::size_t InicioDaResposta(std::string_view recebido, int numero) {
  for (std::size_t inicio = recebido.find('{'); inicio != std::string_view::npos;
       inicio = recebido.find('{', inicio + 1)) {
    if (PacoteNoInicio(recebido.substr(inicio)) == numero) return inicio;
  }
  return std::string_view::npos;
}

std::optional<std::string_view> RespostaDoStatus(std::string_view conteudo, int numero) {
  // A last line without its line end may still be in the middle of being written.
  if (conteudo.empty() || conteudo.back() != '\n') return std::nullopt;
  while (!conteudo.empty() && (conteudo.back() == '\n' || conteudo.back() == '\r')) {
    conteudo.remove_suffix(1);
  }
  // The content may have been line ends alone, so emptiness is tested again before back(). The
  // view returned points into the caller's text, which must outlive it.
  if (conteudo.empty() || conteudo.back() != '}' || PacoteNoInicio(conteudo) != numero) {
    return std::nullopt;
  }
  return conteudo;
}

int32_t TrataResposta(Biblioteca& b, std::string_view comando, std::string_view resposta) {
  RespostaSeparada separada = SeparaResposta(resposta);
  b.DadosResposta = separada.dados;
  b.ACK = 6;
  GravaLog(b, resposta);
  // A reply with fewer than two ";" has an empty code and so counts as a failure, too.
  if (separada.codigo != "0") {
    b.ST2 = 1;
    int32_t codigo = 0;
    if (!TextoParaInteiro(separada.codigo, &codigo)) codigo = 9999;
    // The third field holds the quoted texts. Cut at the quotes, A="x" B="y" has x as its 2nd part
    // and y as its 4th, giving "x - y".
    std::string erro = CampoSeparado(resposta, 3, ';');
    return Falha(b, codigo, CampoSeparado(erro, 2, '"') + " - " + CampoSeparado(erro, 4, '"'));
  }
  b.ST1 = 0;
  LimpaErro(b);
  if (platform::UpperCp1252(comando.substr(0, 2)) == "LE") RetornoDaLeitura(b, separada.dados);
  return SARVO_OK;
}

// In "{5;0;X=1;8}" the code is "0" and the data "X=1". The data runs to the last ";", not the
// third, so a ";" inside it does not cut it short.
RespostaSeparada SeparaResposta(std::string_view resposta) {
  constexpr auto npos = std::string_view::npos;
  RespostaSeparada separada;
  std::size_t primeiro = resposta.find(';');
  std::size_t segundo = primeiro == npos ? npos : resposta.find(';', primeiro + 1);
  // The closing "}" is skipped: the search starts at the second-to-last character.
  std::size_t ultimo = resposta.size() < 2 ? npos : resposta.rfind(';', resposta.size() - 2);
  if (segundo != npos) separada.codigo = resposta.substr(primeiro + 1, segundo - primeiro - 1);
  // With just two ";" the last one is also the second, and the data stays empty.
  if (segundo != npos && ultimo != npos && ultimo > segundo) {
    separada.dados = resposta.substr(segundo + 1, ultimo - segundo - 1);
  }
  if (ultimo != npos) {
    std::string_view resto = resposta.substr(ultimo + 1);
    std::size_t digitos = std::min(resto.find_first_not_of("0123456789"), resto.size());
    int valor = 0;
    std::from_chars(resto.data(), resto.data() + digitos, valor);
    // Inner length plus its own digits plus the two braces: for "{5;0;X=1;8}" that is 8 + 1 + 2 =
    // 11, the whole reply. Without digits the result is 2.
    separada.tamanhoEsperado = valor + static_cast<int>(digitos) + 2;
  }
  return separada;
}

// Fields count from 1. An empty field and one past the end both give an empty text: "a;;c" gives
// "" for 2 and 4, "c" for 3.
std::string CampoSeparado(std::string_view texto, int n, char separador) {
  if (n < 1) return {};
  std::size_t inicio = 0;
  for (int campo = 1; campo < n; ++campo) {
    std::size_t fim = texto.find(separador, inicio);
    if (fim == std::string_view::npos) return {};
    inicio = fim + 1;
  }
  std::size_t fim = texto.find(separador, inicio);
  return std::string(texto.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
}

std::string TextoEntreAspas(std::string_view texto, bool controles) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string saida;
  saida.reserve(texto.size());
  for (char c : texto) {
    // Where char is signed, accented letters are negative; without the cast they would pass for
    // control bytes and index kHex out of range.
    auto byte = static_cast<unsigned char>(c);
    bool escapa = c == '"' || c == '{' || c == '}' || c == ';' ||
                  (controles && (byte < 0x20 || byte == 0x7F));
    if (escapa) {
      saida += "\\x";
      saida += kHex[byte >> 4];
      saida += kHex[byte & 0xF];
    } else {
      saida += c;
    }
  }
  return saida;
}

// A frame of 300 characters gives pieces of 255 and 45; the second takes all the rest, however
// long. The pieces are views, so the frame's text must stay alive until they are written.
std::vector<std::string_view> PartesDoQuadro(std::string_view quadro) {
  if (quadro.size() <= kMaxEscrita) return {quadro};
  return {quadro.substr(0, kMaxEscrita), quadro.substr(kMaxEscrita)};
}

}  // namespace sarvo
