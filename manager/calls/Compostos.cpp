/*
 * Wraps library calls that need more than a straight pass-through: building a parameter, choosing
 * between two functions, cutting fields out of an answer or running several reads in a row. Static
 * NIMBRAL_CHAMADA objects name their function and outputs once and are then called like functions.
 * The other wrappers fetch the function with Resolve, lend it a buffer between PreparaSaida and
 * RecolheSaida where text comes back, and write their own record. Texts are cut from an answer
 * whatever the result, so a caller must look at the result before using them.
 */
#include "manager/calls/Compostos.h"

#include <string_view>
#include <utility>
#include <vector>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/Chamada.h"
#include "manager/calls/LogDLL.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace nimbral {

using sarvo::Trecho;

namespace {

// The text up to the library's terminating zero.
std::string AteOZero(const std::string& texto) {
  // Without a zero, find gives npos and substr keeps the whole text.
  return texto.substr(0, texto.find('\0'));
}

}  // namespace

int32_t ECF_RetornoImpressora(int32_t& codigo, Texto1252& mensagem) {
  auto funcao = Resolve<decltype(&::Sarvo_RetornoImpressora)>("Sarvo_RetornoImpressora");
  std::string bytes;
  std::vector<char> buffer = PreparaSaida(bytes, 2048);
  int32_t resultado = funcao(&codigo, buffer.data());
  RecolheSaida(buffer, bytes);
  // The record is written before the move below, which gives the bytes away.
  LogRetornoImpressora(codigo, bytes);
  mensagem = Texto1252::DeBytes(std::move(bytes));
  return resultado;
}

int32_t ECF_LeFlagsFiscais(bool& b0, bool& b1, bool& b2, bool& b3, bool& b5, bool& b7) {
  static const NIMBRAL_CHAMADA(Sarvo_FlagsFiscaisStr)
      leitura{"Sarvo_FlagsFiscaisStr", {S("strFlag", 3)}};
  Texto1252 texto;
  int32_t resultado = leitura(texto);
  int valor = 0;
  // Only a result of 1 is decoded; with any other, valor stays 0 and the library's own result goes
  // back to the caller. The 0 is set again inside so that the flags are false whatever LeDecimal
  // left behind.
  if (resultado == 1 && !LeDecimal(AteOZero(texto.Bytes()), valor)) {
    valor = 0;
    resultado = -1;
  }
  // For example, "37" is 32 + 4 + 1, so b0, b2 and b5 become true. Bits 4 and 6 have no output and
  // are dropped.
  b0 = valor & 0x01;
  b1 = valor & 0x02;
  b2 = valor & 0x04;
  b3 = valor & 0x08;
  b5 = valor & 0x20;
  b7 = valor & 0x80;
  return resultado;
}

int32_t ECF_DataReducao(int32_t crz, Texto1252& data) {
  auto funcao = Resolve<decltype(&::Sarvo_ExecutaLeitura)>("Sarvo_ExecutaLeitura");
  std::string resposta;
  std::vector<char> buffer = PreparaSaida(resposta, 512);
  // For crz 12 the text is NomeData="DataReducao[12]", quotes included.
  std::string parametros = "NomeData=\"DataReducao[" + std::to_string(crz) + "]\"";
  int32_t resultado = funcao("LeData", parametros.c_str(), buffer.data());
  RecolheSaida(buffer, resposta);
  std::size_t igual = resposta.find('=');
  // Trecho includes both bounds, so either cut takes ten characters, the length of dd/mm/yyyy.
  // With '=' at index 8 the cut is 11 to 20; an answer without '=' is cut at 2 to 11.
  data = Texto1252::DeBytes(std::string(igual == std::string::npos
                                            ? Trecho(resposta, 2, 11)
                                            : Trecho(resposta, igual + 3, igual + 12)));
  LogDLL("Sarvo_DataReducao(CRZ, strData);",
         "CRZ=" + std::to_string(crz) + "\nstrData=" + data.Bytes(), resultado);
  return resultado;
}

int32_t ECF_RFD_ConvertedaMFD(int32_t crz) {
  static const NIMBRAL_CHAMADA(RFD_ConvertedaMFD) conversao{"RFD_ConvertedaMFD", {}};
  return conversao(Texto1252::DeBytes(std::to_string(crz)));
}

int32_t ECF_ProgramaFormaTotalizacao(int32_t modo) {
  static const NIMBRAL_CHAMADA(Sarvo_ProgramaArredondamento)
      arredondamento{"Sarvo_ProgramaArredondamento", {}};
  static const NIMBRAL_CHAMADA(Sarvo_ProgramaTruncamento)
      truncamento{"Sarvo_ProgramaTruncamento", {}};
  if (modo == 0) return arredondamento();
  if (modo == 1) return truncamento();
  return 0;
}

int32_t ECF_AcionaGuilhotinaMFD(int32_t tipoCorte) {
  auto funcao = Resolve<decltype(&::Sarvo_AcionaGuilhotinaMFD)>("Sarvo_AcionaGuilhotinaMFD");
  int32_t resultado = funcao(tipoCorte);
  LogDLL("Sarvo_AcionaGuilhotinaMFD(iTipoCorte);", "iTipoCorte=" + std::to_string(tipoCorte),
         resultado);
  return resultado;
}

int32_t ECF_LeTotalizadoresParciaisMFD(Texto1252& totalizadores, Texto1252& acrescimos,
                                       Texto1252& descontos, Texto1252& cancelamentos) {
  static const NIMBRAL_CHAMADA(Sarvo_VerificaTotalizadoresParciaisMFD)
      leitura{"Sarvo_VerificaTotalizadoresParciaisMFD", {S("strTotalizadores", 889)}};
  Texto1252 lido;
  int32_t resultado = leitura(lido);
  // This refers into lido, which must stay unchanged until the last cut.
  const std::string& texto = lido.Bytes();
  // In the text, the discounts (617 to 630) come before the surcharges (632 to 645) and the
  // cancellations (647 to 660), unlike the order of the parameters. One position is skipped
  // between neighbours: 616, 631 and 646.
  totalizadores = Texto1252::DeBytes(std::string(Trecho(texto, 406, 615)));
  acrescimos = Texto1252::DeBytes(std::string(Trecho(texto, 632, 645)));
  descontos = Texto1252::DeBytes(std::string(Trecho(texto, 617, 630)));
  cancelamentos = Texto1252::DeBytes(std::string(Trecho(texto, 647, 660)));
  return resultado;
}

int32_t ECF_LeDadosECF(Texto1252& marca, Texto1252& modelo, Texto1252& versao,
                       Texto1252& numeroSerie, Texto1252& grandeTotal, Texto1252& proprietarios,
                       Texto1252& dataSoftware, Texto1252& horaSoftware) {
  static const NIMBRAL_CHAMADA(Sarvo_MarcaModeloTipoImpressoraMFD) identidade{
      "Sarvo_MarcaModeloTipoImpressoraMFD", {S("strMarca"), S("strModelo"), S("strTipo", 7)}};
  static const NIMBRAL_CHAMADA(Sarvo_VersaoFirmware)
      firmware{"Sarvo_VersaoFirmware", {S("strVersao")}};
  static const NIMBRAL_CHAMADA(Sarvo_NumeroSerie) serie{"Sarvo_NumeroSerie", {S("strNumSerie")}};
  static const NIMBRAL_CHAMADA(Sarvo_GrandeTotal) total{"Sarvo_GrandeTotal", {S("strGrandeTotal")}};
  static const NIMBRAL_CHAMADA(Sarvo_NumeroSubstituicoesProprietario)
      donos{"Sarvo_NumeroSubstituicoesProprietario", {S("strNumProprietarios")}};
  static const NIMBRAL_CHAMADA(Sarvo_DataHoraSoftwareBasico)
      software{"Sarvo_DataHoraSoftwareBasico", {S("strDataSB"), S("strHoraSB")}};
  Texto1252 tipo;
  int32_t resultado = identidade(marca, modelo, tipo);
  // Each result is checked before the next read overwrites resultado; an earlier failure does not
  // show in the returned value.
  VerificaRetorno(resultado);
  resultado = firmware(versao);
  VerificaRetorno(resultado);
  resultado = serie(numeroSerie);
  VerificaRetorno(resultado);
  resultado = total(grandeTotal);
  VerificaRetorno(resultado);
  resultado = donos(proprietarios);
  VerificaRetorno(resultado);
  resultado = software(dataSoftware, horaSoftware);
  VerificaRetorno(resultado);
  // This value has already been through VerificaRetorno, so a caller that passes it on again
  // reports the last read twice.
  return resultado;
}

}  // namespace nimbral
