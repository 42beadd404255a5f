/*
 * Prints cheques on the Corbex printer and reads its cheque station. The caller's values, the
 * default city and payee from SARVO.INI and the bank's print positions from CHEQUES.INI are
 * gathered into one parameter text, and a single command is sent at the end, so a refusal along
 * the way leaves nothing printed. The public functions test the sub-model first, except the one
 * that stores the default city and payee, which only writes settings that a later cheque reads
 * back.
 */
#include "commands/ChequeCorbex.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "commands/LeitoresCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Log.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kSubModeloCheque = 1;
constexpr std::size_t kLarguraCidade = 27;
constexpr std::size_t kLarguraFavorecido = 45;
constexpr std::size_t kLarguraMensagem = 80;
constexpr int32_t kAnoBase = 40;

// The layout keys, in the order they are sent.
constexpr std::array<std::string_view, 15> kPosicoes = {
    "HPosAno",           "HPosCidade",     "HPosDia",           "HPosExtensoLinha1",
    "HPosExtensoLinha2", "HPosFavorecido", "HPosMes",           "HPosMsgLinha1",
    "HPosValor",         "VPosCidade",     "VPosExtensoLinha1", "VPosExtensoLinha2",
    "VPosFavorecido",    "VPosMsgLinha1",  "VPosValor"};

bool TemEstacaoCheque(const Biblioteca& b) {
  return b.SubModelo == kSubModeloCheque;
}

// The year position counts from the printer's base: above 40 it is reduced by 40.
std::string PosicaoAno(std::string_view valor) {
  int32_t ano = InteiroOuPadrao(valor, 0);
  // "45" is sent as 5, while "40" stays 40.
  if (ano > kAnoBase) ano -= kAnoBase;
  return std::to_string(ano);
}

// A bank number without its leading zeros ("001" gives "1", "000" gives "0"); empty when the text
// is not all digits.
std::string NumeroBanco(std::string_view texto) {
  // The empty text needs its own test: the digit search finds nothing wrong in it, and size() - 1
  // below would wrap round.
  if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos) return {};
  // For all zeros the search gives npos, so the minimum falls on the last character: "000" starts
  // at 2 and leaves "0".
  const std::size_t inicio = std::min(texto.find_first_not_of('0'), texto.size() - 1);
  return std::string(texto.substr(inicio));
}

// The bank's section: the one named as the caller gives the bank, else the one holding the same
// number ("001" finds [1], "1" finds [001]); the bank as given when none does.
std::string SecaoDoBanco(const platform::IniFile& cheques, const std::string& banco) {
  // An exact name wins, so a file holding both [1] and [001] gives the one the caller wrote.
  if (cheques.SectionExists(banco)) return banco;
  const std::string numero = NumeroBanco(Apara(banco));
  // Without this exit, the empty number of a bank given by name would equal that of any section
  // with a non-numeric name, and the first such section would be taken.
  if (numero.empty()) return banco;
  for (const std::string& secao : cheques.ReadSections()) {
    if (NumeroBanco(Apara(secao)) == numero) return secao;
  }
  // No section matches: the reads that follow fall back to their empty default, so no positions
  // are added.
  return banco;
}

int32_t ImprimeCheque(Biblioteca& b, const std::string& banco, const std::string& valor,
                      const std::string& favorecido, const std::string& cidade,
                      const std::string& data, const std::string& mensagem) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  const std::string layout = platform::JoinPath(platform::HostProgramFolder(), "CHEQUES.INI");
  if (!platform::FileExists(layout)) {
    return Falha(b, SARVO_ERRO_ARQUIVO, "CHEQUES.INI n\xE3o encontrado", RegistroFalha::Nenhum,
                 SARVO_ERRO_ARQUIVO);
  }

  platform::IniFile sarvoIni(CaminhoIni());
  // Blank is judged on the trimmed text, so a city of spaces also takes the default; with no
  // default stored it stays empty and the cheque still goes on.
  std::string nomeCidade =
      Apara(cidade).empty() ? sarvoIni.ReadString("Opcional", "Cidade", "") : cidade;
  std::string nomeFavorecido =
      Apara(favorecido).empty() ? sarvoIni.ReadString("Opcional", "Favorecido", "") : favorecido;

  // The cut comes before the trim, so leading blanks count towards the 27 and 45 characters.
  // TextoEntreAspas comes last, so the widths apply to the text given, not to what it returns.
  std::string parametros = "Cidade=\"" +
                           TextoEntreAspas(Apara(Trecho(nomeCidade, 1, kLarguraCidade))) +
                           "\" Data=#" + FormataData(data) + "# Favorecido=\"" +
                           TextoEntreAspas(Apara(Trecho(nomeFavorecido, 1, kLarguraFavorecido))) +
                           "\" Valor=" + FormataValor(valor);
  // The trimmed copy only decides how many lines there are; the text sent is cut from the message
  // as given. Eighty letters followed by twenty blanks make one line; 100 letters make two, the
  // second from character 81.
  const std::string mensagemAparada = Apara(mensagem);
  if (!mensagemAparada.empty()) {
    parametros +=
        " MensagemDocLinha1 =\"" + TextoEntreAspas(Trecho(mensagem, 1, kLarguraMensagem)) + "\"";
    if (mensagemAparada.size() > kLarguraMensagem) {
      parametros += " MensagemDocLinha2 =\"" +
                    TextoEntreAspas(Trecho(mensagem, kLarguraMensagem + 1, 2 * kLarguraMensagem)) +
                    "\"";
    }
  }

  platform::IniFile cheques(layout);
  const std::string secao = SecaoDoBanco(cheques, banco);
  const std::string observacao = cheques.ReadString(secao, "Observacao", "");
  if (!observacao.empty()) {
    GravaLog(b, "Coletando dados Banco:" + banco + " =>" + observacao);
  } else {
    GravaLog(b, "Nao encontrado dados Banco:[" + banco + "]");
  }
  for (std::string_view chave : kPosicoes) {
    std::string posicao = cheques.ReadString(secao, chave, "");
    if (posicao.empty()) continue;
    // The year is rebuilt from an integer, so only the other positions need the check: they travel
    // without quotes, where a stray blank or quote could change how the parameters are read.
    if (chave == "HPosAno") {
      posicao = PosicaoAno(posicao);
    } else if (!ValorSemAspasValido(posicao)) {
      return ParametroInvalido(b, chave);
    }
    parametros.append(" ").append(chave).append("=").append(posicao);
  }
  return EnviaComandoCorbex(b, "ImprimeCheque", parametros);
}

}  // namespace

int32_t ImprimeChequeCorbex(Biblioteca& b, const std::string& banco, const std::string& valor,
                            const std::string& favorecido, const std::string& cidade,
                            const std::string& data, const std::string& mensagem) {
  if (!TemEstacaoCheque(b)) return ComandoInexistente(b, "Sarvo_ImprimeCheque ");
  return ImprimeCheque(b, banco, valor, favorecido, cidade, data, mensagem);
}

int32_t ImprimeChequeMFDCorbex(Biblioteca& b, const std::string& banco, const std::string& valor,
                               const std::string& favorecido, const std::string& cidade,
                               const std::string& data, const std::string& mensagem,
                               const std::string& verso, const std::string&) {
  if (!TemEstacaoCheque(b)) return ComandoInexistente(b, "Sarvo_ImprimeChequeMFD");
  // Only the first character counts: "1" and "10" are refused, "0" passes. The empty test must
  // come first, as front() needs at least one character.
  if (!verso.empty() && verso.front() == '1') {
    return Falha(b, SARVO_ERRO_PARAMETRO_RECUSADO, "Parametro invalido", RegistroFalha::Nenhum,
                 SARVO_ERRO_PARAMETRO_RECUSADO);
  }
  return ImprimeCheque(b, banco, valor, favorecido, cidade, data, mensagem);
}

int32_t LeituraChequeCorbex(Biblioteca& b) {
  if (!TemEstacaoCheque(b)) return ComandoInexistente(b, "Sarvo_LeituraCheque");
  return LeValorRetornoCorbex(b, Registro::Texto, "CMC7Documento");
}

int32_t VerificaStatusChequeCorbex(Biblioteca& b, int32_t* estado) {
  // This exit comes before *estado is written, so on other sub-models the caller's variable keeps
  // its old value.
  if (!TemEstacaoCheque(b)) return ComandoInexistente(b, "VerificaStatusCheque");
  constexpr int32_t kChequePresente = 3;
  constexpr int32_t kSemCheque = 1;
  std::string sensor;
  int32_t resultado = LeRegistroCorbex(b, Registro::Indicador, "SensorCheque", sensor);
  if (estado) *estado = resultado == SARVO_OK && sensor == "11" ? kChequePresente : kSemCheque;
  return resultado;
}

// A setting that could not be written is a failure, not a success the next cheque contradicts.
int32_t IncluiCidadeFavorecidoCorbex(Biblioteca& b, const std::string& cidade,
                                     const std::string& favorecido) {
  platform::IniFile ini(CaminhoIni());
  // The payee is written first, and a failure there skips the city; if only the city fails, the
  // new payee stays stored. Both are kept at full length and cut when a cheque is printed.
  if (ini.WriteString("Opcional", "Favorecido", favorecido) &&
      ini.WriteString("Opcional", "Cidade", cidade)) {
    return SARVO_OK;
  }
  return Falha(b, SARVO_ERRO_ARQUIVO, "Erro ao gravar " + ini.Path(), RegistroFalha::Destacada);
}

int32_t CancelaImpressaoChequeCorbex(Biblioteca& b) {
  constexpr std::string_view kNome = "Sarvo_CancelaImpressaoCheque";
  return TemEstacaoCheque(b) ? NaoImplementado(b, kNome) : ComandoInexistente(b, kNome);
}

int32_t ImprimeCopiaChequeCorbex(Biblioteca& b) {
  constexpr std::string_view kNome = "Sarvo_ImprimeCopiaCheque";
  return TemEstacaoCheque(b) ? NaoImplementado(b, kNome) : ComandoInexistente(b, kNome);
}

}  // namespace sarvo
