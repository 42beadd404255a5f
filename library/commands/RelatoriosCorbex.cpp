/*
 * Sends the X and fiscal-memory readings and the managerial report to the printer as Corbex
 * commands. The four LeituraMemoriaFiscal functions turn a date or reduction range into parameter
 * text, then take one of two shared paths: LeituraImpressa prints, feeds and cuts, LeituraSerial
 * sends the reading to the serial line and downloads it to a file. For the managerial report,
 * RelatorioGerencialCorbex first asks the printer which document is open and opens a report only
 * when needed, so repeated texts join one report until FechaRelatorioGerencialCorbex ends it.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/DocumentosCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Impressao.h"
#include "core/PendenciasCorbex.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Cp1252.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kIndicesGerenciais = 20;

// Only the caller's text is put in upper case, so letra must already be a capital. The whole text
// is compared: "c" matches "C", but "CX" and an empty text do not.
bool Tipo(std::string_view tipo, std::string_view letra) {
  return platform::UpperCp1252(tipo) == letra;
}

std::string Datas(std::string_view inicial, std::string_view final) {
  return "DataInicial=#" + FormataData(inicial) + "# DataFinal=#" + FormataData(final) + "#";
}

std::string Reducoes(std::string_view inicial, std::string_view final) {
  return "ReducaoInicial=" + std::string(inicial) + " ReducaoFinal=" + std::string(final);
}

// Z numbers travel without quotes: only digits may shape the frame, and an empty one would leave
// the printer reading the next parameter as its value.
bool ReducoesValidas(Biblioteca& b, std::string_view inicial, std::string_view final) {
  if (!inicial.empty() && !final.empty() && EhNumerico(inicial) && EhNumerico(final)) return true;
  Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO, "Parametro invalido: Reducao");
  return false;
}

// Printed reading: "C" asks for the complete one.
int32_t LeituraImpressa(Biblioteca& b, std::string_view tipo, const std::string& intervalo) {
  // Anything but "C" gives the simplified reading, while on the serial path anything but "S" gives
  // the complete one: the two defaults are opposite.
  std::string simplificada = Tipo(tipo, "C") ? "false" : "true";
  int32_t resultado = EnviaComandoCorbex(b, "EmiteLeituraMF",
                                         "LeituraSimplificada=" + simplificada + " " + intervalo);
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

// Leaves the reading to be downloaded by the caller: LeituraSerial does so at once,
// EmiteLeituraMFSerialData returns without doing it.
int32_t EmiteLeituraMFSerial(Biblioteca& b, bool simplificada, const std::string& intervalo) {
  return EnviaComandoCorbex(b, "EmiteLeituraMF",
                            std::string("Destino=\"S\" LeituraSimplificada=") +
                                (simplificada ? "true" : "false") + " " + intervalo);
}

// Reading to the serial line: "S" asks for the simplified one.
int32_t LeituraSerial(Biblioteca& b, std::string_view tipo, const std::string& intervalo) {
  int32_t resultado = EmiteLeituraMFSerial(b, Tipo(tipo, "S"), intervalo);
  if (resultado != SARVO_OK) return resultado;
  return BaixaImpressaoArquivo(b, b.Path + "IMPRESSAO.TXT");
}

}  // namespace

int32_t LeituraXCorbex(Biblioteca& b) {
  int32_t resultado = EnviaComandoCorbex(b, "EmiteLeituraX",
                                         "Operador=\"" + TextoEntreAspas(b.NomeOperador) + "\"");
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

// Tries indexes 0 to 19 and moves on only when the refusal says the index is undefined. With 0 and
// 1 undefined and 2 defined, three commands are sent and the third result is given. Any other
// failure stops the search, and after twenty undefined indexes the last refusal is returned.
int32_t AbreGerencialCorbex(Biblioteca& b) {
  int32_t resultado = SARVO_FALHA;
  for (int indice = 0; indice < kIndicesGerenciais; ++indice) {
    resultado = EnviaComandoCorbex(b, "AbreGerencial", "CodGerencial=" + std::to_string(indice));
    if (resultado != SARVO_FALHA || b.UltimoErro != kErroGerencialIndefinido) break;
  }
  return resultado;
}

int32_t RelatorioGerencialCorbex(Biblioteca& b, std::string_view texto) {
  int32_t resultado = EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"TipoDocEmEmissao\"");
  if (resultado != SARVO_OK) return resultado;
  constexpr std::string_view kGerencialEmEmissao = "15";
  if (b.Retorno != kGerencialEmEmissao) {
    resultado = AbreGerencialCorbex(b);
    if (resultado != SARVO_OK) return resultado;
  }
  return EnviaComandoCorbex(b, "ImprimeTexto", "TextoLivre=\"" + TextoEntreAspas(texto) + "\"");
}

int32_t FechaRelatorioGerencialCorbex(Biblioteca& b) {
  GravaGerencial(b, 0);
  return EncerraDocumentoCompleto(b, false, {});
}

int32_t LeituraMemoriaFiscalDataCorbex(Biblioteca& b, std::string_view inicial,
                                       std::string_view final, std::string_view tipo) {
  return LeituraImpressa(b, tipo, Datas(inicial, final));
}

int32_t LeituraMemoriaFiscalReducaoCorbex(Biblioteca& b, std::string_view inicial,
                                          std::string_view final, std::string_view tipo) {
  // ReducoesValidas has already recorded the error, and no command is sent.
  if (!ReducoesValidas(b, inicial, final)) return SARVO_FALHA;
  return LeituraImpressa(b, tipo, Reducoes(inicial, final));
}

int32_t LeituraMemoriaFiscalSerialDataCorbex(Biblioteca& b, std::string_view inicial,
                                             std::string_view final, std::string_view tipo) {
  return LeituraSerial(b, tipo, Datas(inicial, final));
}

int32_t LeituraMemoriaFiscalSerialReducaoCorbex(Biblioteca& b, std::string_view inicial,
                                                std::string_view final, std::string_view tipo) {
  if (!ReducoesValidas(b, inicial, final)) return SARVO_FALHA;
  return LeituraSerial(b, tipo, Reducoes(inicial, final));
}

int32_t EmiteLeituraMFSerialData(Biblioteca& b, bool simplificada, std::string_view inicial,
                                 std::string_view final) {
  return EmiteLeituraMFSerial(b, simplificada, Datas(inicial, final));
}

}  // namespace sarvo
