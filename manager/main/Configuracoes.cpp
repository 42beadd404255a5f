/*
 * Moves the ECF settings between the configuration controls and SARVO.INI. CarregaConfiguracoes
 * reads each key with a default; SalvaConfiguracoes asks the user, checks the typed spacing and
 * writes the same keys, with text held as UTF-8 in the controls and as cp1252 in the file. The
 * shared state is controles: loading, the defaults and the folder pickers change it, saving only
 * reads it. The port list has to be filled before loading, since loading selects the stored port
 * from it.
 */
#include "manager/main/Configuracoes.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "manager/calls/Auxiliar.h"
#include "manager/main/Janela.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/SerialPortList.h"

namespace nimbral {

namespace {

constexpr std::string_view kSistema = "Sistema";
// Used in log lines only; the path that is opened comes from Arquivo().
constexpr std::string_view kArquivo = "Sarvo.ini";
const char* const kTituloSalvar = "Salvar configurações";
const char* const kTituloAplicacao = "Nimbral - Gerenciador de ECF Sarvo";
const char* const kTituloPasta = "Selecione um diretório para armazenar a Base de Dados do Cliente";
const char* const kSimilar = "Similar a Dll";
const char* const kInvertido = "Invertido";

std::vector<std::string> DeZeroAQuinze() {
  std::vector<std::string> itens;
  for (int i = 0; i <= 15; ++i) itens.push_back(std::to_string(i));
  return itens;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for most negative values, and the bytes of a UTF-8
    // letter such as ç are negative where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view SemBrancos(std::string_view texto) {
  while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) texto.remove_prefix(1);
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.remove_suffix(1);
  return texto;
}

// A whole decimal integer (blanks around it and a sign allowed) in 32 bits.
bool ComoInteiro(std::string_view texto, int& valor) {
  texto = SemBrancos(texto);
  // from_chars takes a minus sign but neither blanks nor a plus, so both are removed first: " +7 "
  // gives 7.
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  if (texto.empty()) return false;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The end check rejects trailing text. Use valor only after true: 3000000000 is out of range and
  // leaves it unchanged, but "7x" has already set it to 7.
  return erro == std::errc() && fim == texto.data() + texto.size();
}

// The stored text (cp1252) as UTF-8.
std::string LeTexto(const platform::IniFile& ini, std::string_view secao, std::string_view chave,
                    std::string_view padrao) {
  return platform::Cp1252ToUtf8(ini.ReadString(secao, chave, padrao));
}

bool LeLogico(const platform::IniFile& ini, std::string_view chave, bool padrao) {
  return ini.ReadInteger(kSistema, chave, padrao ? 1 : 0) != 0;
}

// The list item equal to texto, case ignored; else the first item (none on an empty list).
void SelecionaOuPrimeiro(ListaEscolha& lista, std::string_view texto) {
  // A miss leaves the old index in place, so it is set here; an empty list gets -1, which Texto()
  // turns into an empty string.
  if (!lista.Seleciona(texto, true)) lista.indice = lista.itens.empty() ? -1 : 0;
}

}  // namespace

std::string ListaEscolha::Texto() const {
  if (indice < 0 || indice >= static_cast<int>(itens.size())) return {};
  return itens[indice];
}

bool ListaEscolha::Seleciona(std::string_view texto, bool semCaixa) {
  for (size_t i = 0; i < itens.size(); ++i) {
    // The first match wins; without one, indice stays as it was and the caller decides on a
    // fallback.
    if (semCaixa ? IguaisSemCaixa(itens[i], texto) : itens[i] == texto) {
      indice = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

Configuracoes::Configuracoes(Janela& janela, std::function<void()> encerra)
    : janela_(janela), encerra_(std::move(encerra)) {
  controles.modeloImp.itens = {"SARVO_KYT", "SARVO_QT4100RP", "SARVO_R4", "SARVO_KIRO_LPT",
                               "SARVO_KIRO_SERIAL"};
  controles.baudRate.itens = {"115200", "57600", "38400", "19200", "9600"};
  controles.sangria.itens = DeZeroAQuinze();
  controles.suprimento.itens = DeZeroAQuinze();
  // Order matters: CarregaConfiguracoes picks inverted by its position 1, while SalvaConfiguracoes
  // compares the text.
  controles.sincronismoGav.itens = {kSimilar, kInvertido};
  controles.uf.itens = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                        "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                        "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
}

std::string Configuracoes::Arquivo() {
  // Joined without a separator, so the folder must end in one.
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
  // An index into the old list could name another port in the new one. Calling this after
  // CarregaConfiguracoes therefore loses the loaded port, and a save would then write an empty
  // Porta.
  controles.porta.indice = -1;
}

void Configuracoes::CarregaConfiguracoes() {
  const platform::IniFile ini(Arquivo());
  // Decides only the log lines: the reads below run either way, each with its own default.
  const bool temSistema = ini.SectionExists(kSistema);
  janela_.AdicionaRetorno("-> Lendo dados do arquivo " + std::string(kArquivo) + ".");
  if (!temSistema) {
    janela_.AdicionaRetorno(" -> Arquivo " + std::string(kArquivo) + " não encontrado.");
    janela_.AdicionaRetorno(" -> Preenchendo configurações padrão.");
  }

  ControlesConfiguracao& c = controles;
  SelecionaOuPrimeiro(c.modeloImp, LeTexto(ini, kSistema, "ModeloImp", "SARVO_KYT"));
  SelecionaOuPrimeiro(c.porta, LeTexto(ini, kSistema, "Porta", "Com1"));
  SelecionaOuPrimeiro(c.baudRate, LeTexto(ini, kSistema, "Baud", "115200"));
  c.diretorioTemp = LeTexto(ini, kSistema, "Path", "C:\\");
  c.diretorioNFP = LeTexto(ini, kSistema, "PathRFD", "C:\\");
  c.timeOutRedZ = LeTexto(ini, kSistema, "TIMEOUTREDZ", "40");
  c.timeOutComandos = LeTexto(ini, kSistema, "TimeOutComandos", "10");
  c.espacamento = std::to_string(ini.ReadInteger(kSistema, "EspacamentoDocumentos", 7));
  // The number goes through text to reach the list: a stored 16 becomes "16", matches no item and
  // selects the first, "0", while a missing key gives 1.
  SelecionaOuPrimeiro(c.sangria, std::to_string(ini.ReadInteger(kSistema, "Sangria", 1)));
  SelecionaOuPrimeiro(c.suprimento, std::to_string(ini.ReadInteger(kSistema, "Suprimento", 0)));
  // The library inverts the drawer sensor exactly when the key is "1" (its default "0").
  c.sincronismoGav.indice = ini.ReadString(kSistema, "MODOGAVETA", "0") == "1" ? 1 : 0;
  c.checaCTS = LeLogico(ini, "ChecaCTS", true);
  c.geraNFP = LeLogico(ini, "GERA_RFD_REDZ", false);
  c.log = LeLogico(ini, "HOMOLOGAR", false);
  c.corte = LeLogico(ini, "HabilitaCorte", false);
  c.icmsCupom = LeLogico(ini, "HabilitaICMSCupom", false);
  c.lmfAutomatica = LeLogico(ini, "LMFAutomatico", false);
  c.ajusteRelogio = LeLogico(ini, "CorrigeRelogioZ", false);
  const std::string uf = LeTexto(ini, "ECF", "UF", "");
  // No fallback to the first item here: an empty or unknown UF stays unselected rather than
  // turning into AC.
  c.uf.indice = -1;
  if (!uf.empty()) c.uf.Seleciona(SemBrancos(uf));

  janela_.AdicionaRetorno("<- " + MsgSucesso);
}

// Returns false when the user declines, the spacing is not an integer or a write fails; once the
// file is written it returns true, whatever the answer to the restart question.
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
    return false;
  }
  int sangria = 0, suprimento = 0;
  // The results can be ignored: the items are "0" to "15", and with nothing selected the empty
  // text fails and leaves the 0 set above.
  ComoInteiro(c.sangria.Texto(), sangria);
  ComoInteiro(c.suprimento.Texto(), suprimento);
  const bool gavetaInvertida = c.sincronismoGav.Texto() == kInvertido;

  platform::IniFile ini(Arquivo());
  auto texto = [&ini](std::string_view secao, std::string_view chave, const std::string& valor) {
    return ini.WriteString(secao, chave, platform::Utf8ToCp1252(valor));
  };
  auto logico = [&ini](std::string_view chave, bool valor) {
    return ini.WriteString(kSistema, chave, valor ? "1" : "0");
  };
  // The chain stops at the first write that fails, so the keys after it are not attempted.
  const bool gravou =
      texto(kSistema, "ModeloImp", c.modeloImp.Texto()) &&
      texto(kSistema, "Porta", c.porta.Texto()) && texto(kSistema, "Baud", c.baudRate.Texto()) &&
      texto(kSistema, "Path", c.diretorioTemp) && texto(kSistema, "PathRFD", c.diretorioNFP) &&
      texto(kSistema, "TIMEOUTREDZ", c.timeOutRedZ) &&
      texto(kSistema, "TimeOutComandos", c.timeOutComandos) &&
      ini.WriteInteger(kSistema, "EspacamentoDocumentos", espacamento) &&
      ini.WriteInteger(kSistema, "Sangria", sangria) &&
      ini.WriteInteger(kSistema, "Suprimento", suprimento) && logico("GERA_RFD_REDZ", c.geraNFP) &&
      logico("HOMOLOGAR", c.log) && logico("HabilitaCorte", c.corte) &&
      logico("MODOGAVETA", gavetaInvertida) && logico("ChecaCTS", c.checaCTS) &&
      logico("HabilitaICMSCupom", c.icmsCupom) && logico("LMFAutomatico", c.lmfAutomatica) &&
      logico("CorrigeRelogioZ", c.ajusteRelogio) && texto("ECF", "UF", c.uf.Texto());
  if (!gravou) {
    janela_.MostraErro("Não foi possível gravar o arquivo \"" + ini.Path() + "\".",
                       kTituloAplicacao);
    return false;
  }
  janela_.AdicionaRetorno("<- " + MsgSucesso);

  // The question is asked even without a callback; encerra_ is tested because calling an empty
  // std::function throws.
  if (janela_.Pergunta("Para que as alterações sejam aplicadas é necessário reiniciar o "
                       "aplicativo. Você deseja realmente sair?",
                       kTituloSalvar) &&
      encerra_)
    encerra_();
  return true;
}

// Changes the controls only; the file stays as it is until SalvaConfiguracoes runs.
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

void Configuracoes::RestauraPadrao() {
  PoeValoresPadrao();
  // Still asks first: if the user declines, the defaults stay in the controls while the file keeps
  // its old values.
  SalvaConfiguracoes();
}

void Configuracoes::ExploraPasta(std::string& campo) {
  // Working on a copy keeps campo unchanged when no folder is chosen.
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
