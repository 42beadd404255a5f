/*
 * Reads printer registers chosen by a numeric code. A table gives the register and its kind, the
 * kind gives the command and the parameter name, and Le sends them and copies the reply out of
 * Retorno. DataHoraUltimaReducao uses the same path to get the reduction number, then indexes the
 * date and time registers with it. CodigoNacionalIdentificacao searches a second table and sends
 * nothing.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/DocumentosCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "platform/Cp1252.h"
#include "sarvo.h"

namespace sarvo {

namespace {

// The Corbex reading commands and the name of the parameter that carries their register.
enum class Leitura { Texto, Moeda, Inteiro, Indicador };

struct Contador {
  int codigo;
  Leitura leitura;
  std::string_view registro;
};

// A new code needs one row here and nothing else. The search stops at the first match, so a
// repeated code would hide the later row.
constexpr Contador kContadores[] = {
    {0, Leitura::Texto, "NumeroSerieECF"},
    {1, Leitura::Texto, "VersaoSW"},
    {3, Leitura::Moeda, "GT"},
    {4, Leitura::Moeda, "TotalDiaCancelamentosICMS"},
    {5, Leitura::Moeda, "TotalDiaDescontos"},
    {6, Leitura::Inteiro, "COO"},
    {7, Leitura::Inteiro, "GNF"},
    {8, Leitura::Inteiro, "CFC"},
    {9, Leitura::Inteiro, "CRZ"},
    {10, Leitura::Inteiro, "CRO"},
    {12, Leitura::Inteiro, "ContadorDocUltimoItemVendido"},
    {14, Leitura::Inteiro, "ECF"},
    {15, Leitura::Inteiro, "Loja"},
    {18, Leitura::Inteiro, "TempoOperacional"},
    {19, Leitura::Inteiro, "TempoEmitindoDocFiscal"},
    {52, Leitura::Inteiro, "CDC"},
    {53, Leitura::Inteiro, "NFC"},
    {54, Leitura::Inteiro, "GRG"},
    {55, Leitura::Inteiro, "CCF"},
    {56, Leitura::Inteiro, "CFD"},
    {100, Leitura::Moeda, "TotalDocLiquido"},
    {101, Leitura::Texto, "Marca"},
    {102, Leitura::Texto, "Modelo"},
    {103, Leitura::Texto, "TipoECF"},
    {104, Leitura::Inteiro, "NCN"},
    {105, Leitura::Inteiro, "ContadorProprietarios"},
    {106, Leitura::Texto, "CNPJ"},
    {107, Leitura::Texto, "IE"},
    {108, Leitura::Texto, "IM"},
    {109, Leitura::Texto, "NumeroSerieMFD"},
    {110, Leitura::Inteiro, "CRZRestantes"},
    {111, Leitura::Inteiro, "MFDLivre"},
    {112, Leitura::Inteiro, "PercentualMFDUtilizada"},
    {113, Leitura::Inteiro, "AliquotaDisponivel"},
    {114, Leitura::Inteiro, "Arredondamento"},
    {115, Leitura::Texto, "SimboloMoeda"},
    {116, Leitura::Indicador, "HorarioVerao"},
};

struct Modelo {
  std::string_view modelo, firmware, codigo;
};

// Model names must be written in capitals: the search text is put in capitals, the table entry is
// compared as it stands.
constexpr Modelo kModelos[] = {
    {"SARVO KYT", "01.00.08", "770301"},
    {"QT 4100RP", "01.00.08", "770402"},
    {"KM4", "01.00.07", "770503"},
    {"R4", "01.00.07", "770604"},
    {"QVN/1KYT LOGGER", "03.03.04", "880105"},
    {"QVN/2KAD LOGGER", "03.03.04", "880206"},
};

// Must stay in step with NomeParametro, because each reading command goes with its own parameter
// name. The return after the switch is reached only by a value outside the enum.
std::string_view Comando(Leitura leitura) {
  switch (leitura) {
    case Leitura::Texto:
      return "LeTexto";
    case Leitura::Moeda:
      return "LeMoeda";
    case Leitura::Inteiro:
      return "LeInteiro";
    case Leitura::Indicador:
      return "LeIndicador";
  }
  return {};
}

std::string_view NomeParametro(Leitura leitura) {
  switch (leitura) {
    case Leitura::Texto:
      return "NomeTexto";
    case Leitura::Moeda:
      return "NomeDadoMonetario";
    case Leitura::Inteiro:
      return "NomeInteiro";
    case Leitura::Indicador:
      return "NomeIndicador";
  }
  return {};
}

// Sends one reading; value is Retorno on success, empty otherwise.
int32_t Le(Biblioteca& b, std::string_view comando, std::string_view parametros,
           std::string& valor) {
  int32_t resultado = EnviaComandoCorbex(b, comando, parametros);
  // The reply is copied because the next exchange can replace Retorno. DataHoraUltimaReducao needs
  // the number for two later commands.
  valor = resultado == SARVO_OK ? b.Retorno : std::string();
  return resultado;
}

}  // namespace

int32_t LeContador(Biblioteca& b, int codigo, std::string& valor) {
  // Cleared before the search, so an unknown code also leaves the value empty.
  valor.clear();
  for (const Contador& contador : kContadores) {
    if (contador.codigo != codigo) continue;
    // Code 9 gives NomeInteiro="CRZ" for LeInteiro, and code 3 gives NomeDadoMonetario="GT" for
    // LeMoeda.
    std::string parametros = std::string(NomeParametro(contador.leitura)) + "=\"" +
                             std::string(contador.registro) + "\"";
    return Le(b, Comando(contador.leitura), parametros, valor);
  }
  return SARVO_FALHA;
}

int32_t LeCliche(Biblioteca& b, std::string& cliche) {
  return Le(b, "LeTexto", "NomeTexto=\"Cliche\"", cliche);
}

std::string CodigoNacionalIdentificacao(std::string_view modelo, std::string_view firmware) {
  std::string maiusculo = platform::UpperCp1252(modelo);
  for (const Modelo& linha : kModelos) {
    // "km4" with "01.00.07" gives "770503". The same model with "01.00.08" matches no row and
    // gives an empty text.
    if (linha.modelo == maiusculo && linha.firmware == firmware) return std::string(linha.codigo);
  }
  return {};
}

int32_t DataHoraUltimaReducao(Biblioteca& b, std::string& data, std::string& hora) {
  std::string reducao;
  // Code 9 is CRZ, the number of the last reduction. On failure both outputs keep what the caller
  // had in them.
  int32_t resultado = LeContador(b, 9, reducao);
  if (resultado != SARVO_OK) return resultado;
  // A CRZ of 123 asks for DataReducao[123].
  resultado = EnviaComandoCorbex(b, "LeData", "NomeData=\"DataReducao[" + reducao + "]\"");
  if (resultado != SARVO_OK) return resultado;
  // ddmmyyyy from the printer, ddmmyy for the caller.
  data = b.Retorno.substr(0, 4) + (b.Retorno.size() > 6 ? b.Retorno.substr(6, 2) : std::string());
  // The date had to be taken first, since this reply replaces Retorno. When this read fails, data
  // is already new while hora is unchanged, so the caller must look at the result before using the
  // pair.
  resultado = EnviaComandoCorbex(b, "LeHora", "NomeHora=\"HoraReducao[" + reducao + "]\"");
  if (resultado != SARVO_OK) return resultado;
  hora = b.Retorno;
  return resultado;
}

}  // namespace sarvo
