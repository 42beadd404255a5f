/*
 * Moves the printer library's settings between SARVO.INI and the values held in controles. Loading
 * reads the keys with a default for each; saving asks first, checks the one field that must be a
 * number, writes the keys and offers to close the program. Texts are cp1252 in the file and UTF-8
 * in memory. A stored choice that a list lacks is kept as one extra last item, so saving writes it
 * back. The ports must be filled in before loading, because filling them clears the selection.
 */
#include "manager/pages/ecf/Configuracoes.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/Texto1252.h"
#include "manager/window/Janela.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SerialPortList.h"

namespace nimbral {

namespace {

constexpr std::string_view kSistema = "Sistema";
constexpr std::string_view kArquivo = "Sarvo.ini";
const char* const kTituloSalvar = "Salvar configurações";
const char* const kTituloAplicacao = "Nimbral - Gerenciador de ECF Sarvo";
const char* const kTituloPasta = "Selecione um diretório para armazenar a Base de Dados do Cliente";
const char* const kSimilar = "Similar a Dll";
const char* const kInvertido = "Invertido";

// Both bounds are included: sixteen items, where an item's index equals its number.
std::vector<std::string> DeZeroAQuinze() {
  std::vector<std::string> itens;
  for (int i = 0; i <= 15; ++i) itens.push_back(std::to_string(i));
  return itens;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for a negative char other than EOF, and
    // bytes of accented UTF-8 letters can be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The result is a view into the caller's text, which must outlive it.
std::string_view SemBrancos(std::string_view texto) {
  while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) texto.remove_prefix(1);
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.remove_suffix(1);
  return texto;
}

// A whole decimal integer (blanks around it and a sign allowed) in 32 bits.
bool ComoInteiro(std::string_view texto, int& valor) {
  texto = SemBrancos(texto);
  // from_chars takes a minus sign but no plus, so "+7" would fail without this.
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  if (texto.empty()) return false;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // Both tests are needed: "7a" converts without an error but stops before the end, while
  // "3000000000" is read to the end but does not fit in 32 bits.
  return erro == std::errc() && fim == texto.data() + texto.size();
}

// The stored text (cp1252) as UTF-8.
std::string LeTexto(const platform::IniFile& ini, std::string_view secao, std::string_view chave,
                    std::string_view padrao) {
  // The default goes through the same conversion, so it has to be cp1252 as well; the ones passed
  // here are plain ASCII.
  return Texto1252::DeBytes(ini.ReadString(secao, chave, padrao)).Utf8();
}

bool LeLogico(const platform::IniFile& ini, std::string_view chave, bool padrao) {
  return ini.ReadInteger(kSistema, chave, padrao ? 1 : 0) != 0;
}

// A list key: the item equal to the stored text, case ignored, or the stored text as an extra
// item; when the key is missing, the item equal to the page default, else the first item.
void SelecionaChave(ListaEscolha& lista, const platform::IniFile& ini, std::string_view chave,
                    std::string_view padrao) {
  if (ini.ValueExists(kSistema, chave)) {
    lista.SelecionaGuardado(LeTexto(ini, kSistema, chave, ""), true);
  } else if (!lista.Seleciona(padrao, true)) {
    lista.indice = lista.itens.empty() ? -1 : 0;
  }
}

// Sangria and Suprimento: the stored number looked up as decimal text; a stored text that is no
// number in the list stays as it was.
void SelecionaNumero(ListaEscolha& lista, const platform::IniFile& ini, std::string_view chave,
                     int padrao) {
  const int numero = ini.ReadInteger(kSistema, chave, padrao);
  // Reading the key with two defaults detects a text that is no number. A stored 5 gives 5 both
  // times, while for Sangria a stored "x" gives 1 and then -1. This works as long as padrao is not
  // -1 itself.
  if (ini.ValueExists(kSistema, chave) && ini.ReadInteger(kSistema, chave, -1) != numero) {
    lista.SelecionaGuardado(LeTexto(ini, kSistema, chave, ""));  // not a number
  } else {
    lista.SelecionaGuardado(std::to_string(numero));
  }
}

}  // namespace

std::string ListaEscolha::Texto() const {
  // No selection, or an index outside the list, reads as an empty text, and that is what a save
  // then writes.
  if (indice < 0 || indice >= static_cast<int>(itens.size())) return {};
  return itens[indice];
}

void ListaEscolha::SelecionaGuardado(std::string_view texto, bool semCaixa) {
  // The extra item is the last one, so removing it restores the plain list. Without this, loading
  // repeatedly would pile up extras.
  if (comExtra) itens.pop_back();
  comExtra = false;
  indice = -1;  // an empty value selects nothing, and a save writes it empty again
  if (texto.empty() || Seleciona(texto, semCaixa)) return;
  // A stored rate of "4800" is not among the five listed, so it becomes the sixth item and indice
  // is 5.
  itens.emplace_back(texto);
  comExtra = true;
  indice = static_cast<int>(itens.size()) - 1;
}

// The first match wins. Without a match indice is not touched, so a caller that needs a fallback
// sets it itself: SelecionaGuardado clears it beforehand, SelecionaChave picks the first item
// afterwards.
bool ListaEscolha::Seleciona(std::string_view texto, bool semCaixa) {
  for (size_t i = 0; i < itens.size(); ++i) {
    if (semCaixa ? IguaisSemCaixa(itens[i], texto) : itens[i] == texto) {
      indice = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

Configuracoes::Configuracoes(Janela& janela, std::function<void()> encerra)
    : janela_(janela), encerra_(std::move(encerra)) {
  // Order matters in three of these lists: the defaults take item 0 of modeloImp and baudRate, and
  // loading takes item 0 or 1 of sincronismoGav. The port list stays empty until PreenchePortas
  // runs.
  controles.modeloImp.itens = {"SARVO_KYT", "SARVO_QT4100RP", "SARVO_R4", "SARVO_KIRO_LPT",
                               "SARVO_KIRO_SERIAL"};
  controles.baudRate.itens = {"115200", "57600", "38400", "19200", "9600"};
  controles.sangria.itens = DeZeroAQuinze();
  controles.suprimento.itens = DeZeroAQuinze();
  controles.sincronismoGav.itens = {kSimilar, kInvertido};
  controles.uf.itens = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                        "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                        "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
}

std::string Configuracoes::Arquivo() {
  return platform::HostProgramFolder() + "SARVO.INI";
}

void Configuracoes::PreenchePortas() {
  std::vector<std::string> portas;
  for (const platform::ListedPort& listada : platform::ListSerialPorts()) {
    portas.push_back(listada.name);
  }
  PreenchePortas(std::move(portas));
}

void Configuracoes::PreenchePortas(std::vector<std::string> portas) {
  controles.porta.itens = std::move(portas);
  controles.porta.indice = -1;
  // Must be cleared along with the items, or the next SelecionaGuardado would remove a real port
  // as if it were the extra one.
  controles.porta.comExtra = false;
}

void Configuracoes::CarregaConfiguracoes() {
  const platform::IniFile ini(Arquivo());
  const bool temSistema = ini.SectionExists(kSistema);
  janela_.AdicionaRetorno("-> Lendo dados do arquivo " + std::string(kArquivo) + ".");
  // The test is for the section, so a file without it is reported as not found too. Loading goes
  // on either way, and missing keys get their defaults.
  if (!temSistema) {
    janela_.AdicionaRetorno(" -> Arquivo " + std::string(kArquivo) + " não encontrado.");
    janela_.AdicionaRetorno(" -> Preenchendo configurações padrão.");
  }

  ControlesConfiguracao& c = controles;
  SelecionaChave(c.modeloImp, ini, "ModeloImp", "SARVO_KYT");
  // Case is ignored, so the default "Com1" finds a listed "COM1". If that port is absent, the
  // first one listed is taken, or none when the list is empty.
  SelecionaChave(c.porta, ini, "Porta", "Com1");
  SelecionaChave(c.baudRate, ini, "Baud", "115200");
  c.diretorioTemp = LeTexto(ini, kSistema, "Path", "C:\\");
  c.diretorioNFP = LeTexto(ini, kSistema, "PathRFD", "C:\\");
  c.timeOutRedZ = LeTexto(ini, kSistema, "TIMEOUTREDZ", "40");
  c.timeOutComandos = LeTexto(ini, kSistema, "TimeOutComandos", "10");
  c.espacamento = std::to_string(ini.ReadInteger(kSistema, "EspacamentoDocumentos", 7));
  SelecionaNumero(c.sangria, ini, "Sangria", 1);
  SelecionaNumero(c.suprimento, ini, "Suprimento", 0);
  // The library inverts the drawer sensor exactly when the key is "1" (its default "0").
  c.sincronismoGav.indice = ini.ReadString(kSistema, "MODOGAVETA", "0") == "1" ? 1 : 0;
  c.checaCTS = LeLogico(ini, "ChecaCTS", true);
  c.geraNFP = LeLogico(ini, "GERA_RFD_REDZ", false);
  c.log = LeLogico(ini, "HOMOLOGAR", false);
  c.corte = LeLogico(ini, "HabilitaCorte", false);
  c.icmsCupom = LeLogico(ini, "HabilitaICMSCupom", false);
  c.lmfAutomatica = LeLogico(ini, "LMFAutomatico", false);
  c.ajusteRelogio = LeLogico(ini, "CorrigeRelogioZ", false);
  // Kept in a named string because SemBrancos returns a view into it. A missing key gives an empty
  // text, which selects no state.
  const std::string uf = LeTexto(ini, "ECF", "UF", "");
  c.uf.SelecionaGuardado(SemBrancos(uf));

  janela_.AdicionaRetorno("<- " + MsgSucesso);
}

bool Configuracoes::SalvaConfiguracoes() {
  if (!janela_.Pergunta(
          "Você tem certeza que deseja alterar as informações de configuração da ECF?",
          kTituloSalvar))
    return false;
  janela_.AdicionaRetorno("-> Salvando configurações no arquivo " + std::string(kArquivo) + ".");

  // Every value first: a field that does not convert stops the save before anything is written.
  const ControlesConfiguracao& c = controles;
  int espacamento = 0;
  if (!ComoInteiro(c.espacamento, espacamento)) {
    janela_.MostraErro("\"" + c.espacamento + "\" não é um número inteiro válido.",
                       kTituloAplicacao);
    janela_.AdicionaRetorno("<- " + MsgFalha);
    return false;
  }
  // Compared by text, so having nothing selected counts as not inverted.
  const bool gavetaInvertida = c.sincronismoGav.Texto() == kInvertido;

  platform::IniFile ini(Arquivo());
  auto texto = [&ini](std::string_view secao, std::string_view chave, const std::string& valor) {
    return ini.WriteString(secao, chave, Texto1252::DeUtf8(valor).Bytes());
  };
  // A listed number as an integer; a stored text the list lacked as it was.
  auto numero = [&ini, &texto](std::string_view chave, const ListaEscolha& lista) {
    int valor = 0;
    return ComoInteiro(lista.Texto(), valor) ? ini.WriteInteger(kSistema, chave, valor)
                                             : texto(kSistema, chave, lista.Texto());
  };
  auto logico = [&ini](std::string_view chave, bool valor) {
    return ini.WriteString(kSistema, chave, valor ? "1" : "0");
  };
  // The chain stops at the first write that fails, and the keys after it are not attempted.
  const bool gravou =
      texto(kSistema, "ModeloImp", c.modeloImp.Texto()) &&
      texto(kSistema, "Porta", c.porta.Texto()) && texto(kSistema, "Baud", c.baudRate.Texto()) &&
      texto(kSistema, "Path", c.diretorioTemp) && texto(kSistema, "PathRFD", c.diretorioNFP) &&
      texto(kSistema, "TIMEOUTREDZ", c.timeOutRedZ) &&
      texto(kSistema, "TimeOutComandos", c.timeOutComandos) &&
      ini.WriteInteger(kSistema, "EspacamentoDocumentos", espacamento) &&
      numero("Sangria", c.sangria) && numero("Suprimento", c.suprimento) &&
      logico("GERA_RFD_REDZ", c.geraNFP) && logico("HOMOLOGAR", c.log) &&
      logico("HabilitaCorte", c.corte) && logico("MODOGAVETA", gavetaInvertida) &&
      logico("ChecaCTS", c.checaCTS) && logico("HabilitaICMSCupom", c.icmsCupom) &&
      logico("LMFAutomatico", c.lmfAutomatica) && logico("CorrigeRelogioZ", c.ajusteRelogio) &&
      texto("ECF", "UF", c.uf.Texto());
  if (!gravou) {
    janela_.MostraErro("Não foi possível gravar o arquivo \"" + ini.Path() + "\".",
                       kTituloAplicacao);
    janela_.AdicionaRetorno("<- " + MsgFalha);
    return false;
  }
  janela_.AdicionaRetorno("<- " + MsgSucesso);

  // The question is asked even when encerra_ is empty; the test after it keeps an empty function
  // from being called, which would throw.
  if (janela_.Pergunta("Para que as alterações sejam aplicadas é necessário reiniciar o "
                       "aplicativo. Você deseja realmente sair?",
                       kTituloSalvar) &&
      encerra_)
    encerra_();
  // True says that the settings were written, whatever the answer about leaving the program.
  return true;
}

// Changes the values in memory only. These defaults are not quite those of loading: both folders
// become the host program's folder instead of "C:\", and the port is the first one listed, without
// looking for "Com1".
void Configuracoes::PoeValoresPadrao() {
  ControlesConfiguracao& c = controles;
  c.modeloImp.indice = 0;
  c.porta.indice = c.porta.itens.empty() ? -1 : 0;
  c.baudRate.indice = 0;
  c.espacamento = "7";
  c.sangria.Seleciona("1");
  c.suprimento.Seleciona("0");
  c.sincronismoGav.Seleciona(kSimilar);
  c.diretorioTemp = c.diretorioNFP = platform::HostProgramFolder();
  c.timeOutRedZ = "40";
  c.timeOutComandos = "10";
  c.checaCTS = true;
  c.geraNFP = c.log = c.corte = c.icmsCupom = c.lmfAutomatica = c.ajusteRelogio = false;
  c.uf.indice = -1;
}

// The defaults are in place before SalvaConfiguracoes asks its question, so a No leaves the file
// as it was but the defaults in controles.
void Configuracoes::RestauraPadrao() {
  PoeValoresPadrao();
  SalvaConfiguracoes();
}

void Configuracoes::ExploraPasta(std::string& campo) {
  // The dialog works on a copy, so a cancelled choice leaves the field unchanged whatever was done
  // to pasta.
  std::string pasta = campo;
  if (janela_.SelecionaPasta(pasta, kTituloPasta)) campo = pasta;
}

void Configuracoes::ExploraPath() {
  ExploraPasta(controles.diretorioTemp);
}

void Configuracoes::ExploraNFP() {
  ExploraPasta(controles.diretorioNFP);
}

}  // namespace nimbral
