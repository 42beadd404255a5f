/*
 * Builds the images of records E05 to E10 from values already read, and formats two field texts
 * for E11 and E02. Each builder starts from Identificado, which copies the shared header and sets
 * the record code, and then fills in the type's own fields. Nothing is kept between calls.
 */
#include "records/RegistrosMemoriaFiscal.h"

#include "records/Texto.h"

namespace sarvo {

namespace {

template <class R>
R Identificado(const RegistroRFD& cabecalho, const char* codigo) {
  R r;
  CopiaCabecalhoRFD(r, cabecalho);
  // Set after the header copy, so the new record's code stands whatever the copy brought along.
  r.codigo = codigo;
  return r;
}

}  // namespace

RegistroE05 RegistroCodificacaoGT(const RegistroRFD& cabecalho, std::string_view cnpj,
                                  std::string_view data, std::string_view hora,
                                  std::string_view codificacao) {
  RegistroE05 r = Identificado<RegistroE05>(cabecalho, "E05");
  r.cnpj = cnpj;
  r.data = data;
  r.hora = hora;
  r.codificacao = codificacao;
  return r;
}

RegistroE06 RegistroMoeda(const RegistroRFD& cabecalho, std::string_view cnpj,
                          std::string_view data, std::string_view hora, std::string_view simbolo) {
  RegistroE06 r = Identificado<RegistroE06>(cabecalho, "E06");
  r.cnpj = cnpj;
  r.data = data;
  r.hora = hora;
  r.simbolo = simbolo;
  return r;
}

RegistroE07 RegistroSoftwareBasico(const RegistroRFD& cabecalho, std::string_view versao,
                                   std::string_view data) {
  RegistroE07 r = Identificado<RegistroE07>(cabecalho, "E07");
  r.versao = versao;
  r.data = data;
  return r;
}

RegistroE08 RegistroMFD(const RegistroRFD& cabecalho, std::string_view cnpj,
                        std::string_view numero) {
  RegistroE08 r = Identificado<RegistroE08>(cabecalho, "E08");
  r.cnpj = cnpj;
  // The number is trimmed here, while the other text values in these builders are taken as given.
  r.numeroMFD = Apara(numero);
  return r;
}

RegistroE09 RegistroIntervencao(const RegistroRFD& cabecalho, std::string_view cro,
                                std::string_view data, std::string_view hora, bool perda) {
  RegistroE09 r = Identificado<RegistroE09>(cabecalho, "E09");
  r.cro = cro;
  r.data = data;
  r.hora = hora;
  r.perda = perda ? 'S' : 'N';
  return r;
}

RegistroE10 RegistroFitaDetalhe(const RegistroRFD& cabecalho, std::string_view sequencia,
                                std::string_view data, std::string_view cooInicial,
                                std::string_view cooFinal, std::string_view cnpj) {
  RegistroE10 r = Identificado<RegistroE10>(cabecalho, "E10");
  r.sequencia = sequencia;
  r.data = data;
  r.cooInicial = cooInicial;
  r.cooFinal = cooFinal;
  r.cnpj = cnpj;
  return r;
}

std::string ContadoresE11(const std::array<std::string, kValoresE11>& valores) {
  // The widths add up to 74; with the 18 filler zeros the text has 92 characters when each value
  // fits its width.
  static constexpr int kLarguras[kValoresE11] = {6, 6, 6, 6, 6, 6, 6, 18, 8, 6};
  std::string texto;
  for (std::size_t i = 0; i < kValoresE11; ++i) {
    // The sixth value stands between fixed zeros: five values fill offsets 0 to 29, twelve zeros
    // follow, the value takes 42 to 47, and six more zeros put the seventh at 54.
    if (i == 5) texto += std::string(12, '0');
    texto += CompletaZeros(valores[i], kLarguras[i]);
    if (i == 5) texto += std::string(6, '0');
  }
  return texto;
}

std::string InscricaoEstadualE02(std::string_view ie) {
  const std::string digitos = SomenteDigitos(ie).substr(0, 14);
  // A registration without digits, such as "ISENTO", keeps its trimmed text instead of becoming
  // empty; "12.345.678-9" gives "123456789".
  return digitos.empty() ? Apara(ie).substr(0, 14) : digitos;
}

}  // namespace sarvo
