/*
 * Stores a few settings in the library object and its INI file, and turns the other settings into
 * Corbex write commands. Register writes go through EscreveTexto or EscreveInteiro, while table
 * entries build their own parameter text and call EnviaComandoCorbex directly. Text values pass
 * through TextoEntreAspas. Values sent without quotes are fixed, converted from an integer or
 * checked first, because a stray character there would change the frame. Rate, daylight saving and
 * payment means read the printer before writing, and a failed read ends the call with that result.
 */
#include "commands/ProgramacaoCorbex.h"

#include <string>
#include <string_view>

#include "commands/LeitoresCorbex.h"
#include "commands/StatusCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Log.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Slots are numbered from 0, so the scan asks for 0 to 14.
constexpr int kMeiosPagamento = 15;

// Callers change memory or the printer before coming here, so a failure means only that the file
// was not updated; the setting itself is already in force.
int32_t GravaSistema(Biblioteca& b, std::string_view chave, std::string_view valor) {
  platform::IniFile ini(CaminhoIni());
  if (ini.WriteString("Sistema", chave, valor)) return SARVO_OK;
  return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao gravar " + ini.Path(), RegistroFalha::Destacada);
}

int32_t EscreveTexto(Biblioteca& b, std::string_view nome, std::string_view valor) {
  return EnviaComandoCorbex(
      b, "EscreveTexto",
      "NomeTexto=\"" + std::string(nome) + "\" ValorTexto=\"" + TextoEntreAspas(valor) + "\"");
}

// The value goes into the frame bare and is not checked here, so a caller must pass number text
// only: the ones below pass a literal, std::to_string or a speed already matched against the
// accepted list.
int32_t EscreveInteiro(Biblioteca& b, std::string_view nome, std::string_view valor) {
  return EnviaComandoCorbex(
      b, "EscreveInteiro",
      "NomeInteiro=\"" + std::string(nome) + "\" ValorInteiro=" + std::string(valor));
}

// Looks the means named nome (any case) up among slots 0 to 14: 1 with the printer's spelling in
// programado, empty when no slot holds it. An empty slot is passed over; any other refusal (or no
// reply) ends the scan and is returned, as nothing can be told about the slots not read.
int32_t ProcuraMeioProgramado(Biblioteca& b, std::string_view nome, std::string& programado) {
  programado.clear();
  const std::string procurado = platform::UpperCp1252(nome);
  for (int n = 0; n < kMeiosPagamento; ++n) {
    int32_t resultado =
        EnviaComandoCorbex(b, "LeMeioPagamento", "CodMeioPagamentoProgram=" + std::to_string(n));
    if (resultado == SARVO_OK) {
      // Both sides are upper-cased for the comparison only; the reply itself is what gets handed
      // back, so "CARTAO" finds a slot holding "Cartao" and yields "Cartao".
      if (platform::UpperCp1252(b.Retorno) != procurado) continue;
      programado = b.Retorno;
      return SARVO_OK;
    }
    if (resultado != SARVO_FALHA || b.UltimoErro != kErroMeioPagamentoNaoProgramado)
      return resultado;
    // An empty slot is an expected answer here, so its error and reply are wiped; otherwise a scan
    // that ends in success would still show the refusal of the last empty slot.
    LimpaErroCorbex(b);
    b.Retorno.clear();
  }
  return SARVO_OK;
}

// The rate as the amount form DefineAliquota takes: digits alone are hundredths (1800 gives 18,00),
// digits with one comma the percentage itself (18,5 gives 18,50). Empty for anything else and
// above 99,99: a programmed slot cannot be changed again outside technical intervention.
std::string PercentualAliquota(std::string_view taxa) {
  // Without a comma virgula is npos, and substr(0, npos) takes the whole text as hundredths.
  const std::size_t virgula = taxa.find(',');
  std::string centesimos(taxa.substr(0, virgula));
  if (virgula != std::string_view::npos) {
    std::string decimais(taxa.substr(virgula + 1));
    // Decimals are padded on the right to two digits and joined to the whole part: "18,5" becomes
    // "18" + "50" = 1850, and ",5" becomes 50. A second comma stays in decimais and fails either
    // the length or the digit test.
    if (decimais.size() > 2 || (centesimos.empty() && decimais.empty())) return {};
    if (!EhNumerico(decimais)) return {};
    decimais.append(2 - decimais.size(), '0');
    centesimos += decimais;
  }
  if (!SoDigitos(centesimos)) return {};
  // Leading zeros are dropped before counting, so "018,50" (01850) passes as 1850, while "100,0"
  // (10000) has five digits and is refused.
  if (TiraZerosEsquerda(centesimos).size() > 4) return {};
  return FormataValor(centesimos);
}

int32_t ParametroInvalidoSemEnvio(Biblioteca& b) {
  return Falha(b, SARVO_ERRO_PARAMETRO_RECUSADO, "Parametro invalido");
}

}  // namespace

// Held in memory only; the Z reduction later sends it as Operador when it is not blank.
int32_t ProgramaOperador(Biblioteca& b, const std::string& nome) {
  b.NomeOperador = nome;
  return SARVO_OK;
}

int32_t ProgramaIdAplicativoMFD(Biblioteca& b, const std::string& id) {
  // One line: the INI file would keep only the first, and the close would print the raw break.
  if (id.find_first_of("\r\n") != std::string::npos) return ParametroInvalidoSemEnvio(b);
  b.IdAplicativo = id;
  return GravaSistema(b, "IdAplicativo", id);
}

// A request for 45 is stored, and written to the INI, as 30. No command is sent, so the status
// triple is filled in here by hand.
int32_t LinhasEntreCupons(Biblioteca& b, int32_t linhas) {
  b.EspacamentoDocumentos = linhas < kMaximoLinhasEntreCupons ? linhas : kMaximoLinhasEntreCupons;
  b.ACK = 6;
  b.ST1 = 0;
  b.ST2 = 0;
  return GravaSistema(b, "EspacamentoDocumentos", std::to_string(b.EspacamentoDocumentos));
}

int32_t ProgramaMoedaPluralCorbex(Biblioteca& b, const std::string& nome) {
  return EscreveTexto(b, "NomeMoedaPlural", nome);
}

int32_t ProgramaMoedaSingularCorbex(Biblioteca& b, const std::string& nome) {
  return EscreveTexto(b, "NomeMoedaSingular", nome);
}

int32_t AlteraSimboloMoedaCorbex(Biblioteca& b, const std::string& simbolo) {
  return EscreveTexto(b, "SimboloMoeda", simbolo);
}

// Shares one register with ProgramaArredondamentoCorbex, so whichever of the two was called last
// decides.
int32_t ProgramaTruncamentoCorbex(Biblioteca& b) {
  return EscreveInteiro(b, "Arredondamento", "1");
}

int32_t ProgramaArredondamentoCorbex(Biblioteca& b) {
  return EscreveInteiro(b, "Arredondamento", "0");
}

int32_t EspacoEntreLinhasCorbex(Biblioteca& b, int32_t espacamento) {
  return EscreveInteiro(b, "EspacamentoLinhas", std::to_string(espacamento));
}

int32_t AtivaDesativaVendaUmaLinhaMFDCorbex(Biblioteca& b, int32_t ligado) {
  return EscreveInteiro(b, "ImprimeItem1Linha", std::to_string(ligado));
}

// The rate is checked before the slot is read, so a refused rate causes no traffic. With aliquota
// "1800" and a slot reply of "05", the command carries CodAliquotaProgramavel=05
// PercentualAliquota=18,00; AliquotaICMS is added only when tipo is not 0.
int32_t ProgramaAliquotaCorbex(Biblioteca& b, const std::string& aliquota, int32_t tipo) {
  if (!NumerosValidos(b, {{"Aliquota", aliquota, FormaNumero::Decimal2}})) return SARVO_FALHA;
  const std::string percentual = PercentualAliquota(aliquota);
  if (percentual.empty()) return ParametroInvalido(b, "Aliquota");
  std::string indice;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "AliquotaDisponivel", indice);
  if (resultado != SARVO_OK) return resultado;
  // The slot travels without quotes: a reply without one must not shape the frame.
  if (indice.empty() || !EhNumerico(indice)) return ParametroInvalido(b, "CodAliquotaProgramavel");
  std::string parametros = "CodAliquotaProgramavel=" + indice + " PercentualAliquota=" + percentual;
  if (tipo != 0) parametros += " AliquotaICMS = false";
  return EnviaComandoCorbex(b, "DefineAliquota", parametros);
}

// Works as a toggle on the first character of the reply: '0' sends EntradaHV=1, and anything else,
// an empty reply included, sends EntradaHV=0. Calling it twice therefore undoes the change.
int32_t ProgramaHorarioVeraoCorbex(Biblioteca& b) {
  std::string estado;
  int32_t resultado = LeRegistroCorbex(b, Registro::Indicador, "HorarioVerao", estado);
  if (resultado != SARVO_OK) return resultado;
  bool desligado = !estado.empty() && estado.front() == '0';
  return EnviaComandoCorbex(b, "AcertaHorarioVerao", desligado ? "EntradaHV=1" : "EntradaHV=0");
}

int32_t NomeiaDepartamentoCorbex(Biblioteca& b, int32_t indice, const std::string& nome) {
  return EnviaComandoCorbex(b, "DefineDepartamento",
                            "CodDepartamento=" + std::to_string(indice) + " NomeDepartamento=\"" +
                                TextoEntreAspas(nome) + "\"");
}

int32_t NomeiaTotalizadorNaoSujeitoIcmsCorbex(Biblioteca& b, int32_t indice,
                                              const std::string& nome) {
  return EnviaComandoCorbex(b, "DefineNaoFiscal",
                            "CodNaoFiscal=" + std::to_string(indice) + " NomeNaoFiscal=\"" +
                                TextoEntreAspas(nome) + "\"");
}

// Unlike the two functions above, the index arrives as text and travels without quotes, hence the
// digit check before the frame is built.
int32_t NomeiaRelatorioGerencialMFDCorbex(Biblioteca& b, const std::string& indice,
                                          const std::string& nome) {
  if (!SoDigitos(indice)) return ParametroInvalido(b, "Indice");
  return EnviaComandoCorbex(
      b, "DefineGerencial",
      "CodGerencial=" + indice + " NomeGerencial=\"" + TextoEntreAspas(nome) + "\"");
}

int32_t ProgramaFormaPagamentoMFDCorbex(Biblioteca& b, const std::string& nome,
                                        const std::string& vinculado) {
  std::string programado;
  int32_t resultado = ProcuraMeioProgramado(b, nome, programado);
  if (resultado != SARVO_OK) return resultado;
  // Using the printer's own spelling makes the command address the existing entry instead of
  // adding a second one that differs only in case.
  const std::string& definido = programado.empty() ? nome : programado;
  return EnviaComandoCorbex(b, "DefineMeioPagamento",
                            "NomeMeioPagamento=\"" + TextoEntreAspas(definido) +
                                "\" PermiteVinculado=" + (vinculado == "1" ? "true" : "false"));
}

// Compares whole text, so "09600" or " 9600" is refused; a match is also what makes the speed fit
// to travel without quotes.
bool VelocidadeAceita(std::string_view velocidade) {
  for (std::string_view aceita : {"9600", "19200", "38400", "57600", "115200"}) {
    if (velocidade == aceita) return true;
  }
  return false;
}

int32_t RecusaVelocidade(Biblioteca& b) {
  return Falha(b, SARVO_ERRO_PARAMETRO_INVALIDO,
               "Valores aceitos para esta fun\xE7\xE3o[9600,19200,38400,57600,115200]",
               RegistroFalha::Destacada);
}

// The printer is written first, so a refused command leaves BAUD in the INI untouched. A failure
// can also come from the INI step, when the printer has already accepted the new speed.
int32_t ProgramaBaudRateCorbex(Biblioteca& b, const std::string& velocidade) {
  if (!VelocidadeAceita(velocidade)) return RecusaVelocidade(b);
  int32_t resultado = EscreveInteiro(b, "BaudRate", velocidade);
  if (resultado != SARVO_OK) return resultado;
  return GravaSistema(b, "BAUD", velocidade);
}

// The character is ignored and no command is built; the sub-model only selects which error is
// reported.
int32_t ProgramaCaracterAutenticacaoCorbex(Biblioteca& b, const std::string&) {
  constexpr std::string_view kNome = "Sarvo_ProgramaCaracterAutenticacao";
  return b.SubModelo == 1 ? NaoImplementado(b, kNome) : ComandoInexistente(b, kNome);
}

int32_t ResetaImpressoraCorbex(Biblioteca& b) {
  return ComandoInexistente(b, "SarvoKyt_ResetaImpressora ");
}

}  // namespace sarvo
