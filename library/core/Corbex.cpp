#include "core/Corbex.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/Portas.h"
#include "core/Resultados.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FolderWatch.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Instante = std::chrono::steady_clock::time_point;

constexpr std::string_view kMsgOcupado = "Impressora ocupada";
constexpr std::string_view kMsgFalha = "Falha de comunica\xE7\xE3o";
constexpr std::string_view kMsgFalhaCTS = "Falha de comunica\xE7\xE3o(CTS)";
constexpr std::string_view kMsgPorta = "Erro Abertura Porta Serial";
constexpr std::string_view kMsgPath = "Erro no Diretorio especificado em Path";

// Largest piece written at once; longer frames go in two writes.
constexpr std::size_t kMaxEscrita = 255;
// One read of the printer slot takes at most this many bytes.
constexpr std::size_t kMaxLeitura = 1024;
constexpr std::size_t kMaxResposta = SARVO_LIMITE_RESPOSTA;
// Units of AvancaPapel in one line.
constexpr int64_t kUnidadesPorLinha = 30;
constexpr milliseconds kPausaCTS{10};
// The longest wait between two looks at STATUS.TXT (a folder that gives events wakes the wait at
// once), and how often the name's case is looked up again in the folder.
constexpr milliseconds kPausaArquivo{20};
constexpr milliseconds kProcuraNomeArquivo{250};
constexpr milliseconds kEsperaCorte{500};

// Housekeeping commands (report close, monthly reading) are skipped for readings; the test is
// on the name as written, case included.
bool EhLeituraExata(std::string_view comando) {
  return comando.starts_with("Le");
}

// Ends an exchange once the busy flag is set: whatever happens in between, the port and the busy
// flag are released on the way out.
class TrocaEmCurso {
 public:
  explicit TrocaEmCurso(Biblioteca& b) : b_(b) {
    b_.Ocupado = true;
    b_.ACK = 6;
    b_.ST1 = 0;
    b_.ST2 = 0;
  }
  ~TrocaEmCurso() {
    if (!b_.MantemPortaAberta) FechaPorta(b_, 1);
    b_.Ocupado = false;
  }
  TrocaEmCurso(const TrocaEmCurso&) = delete;
  TrocaEmCurso& operator=(const TrocaEmCurso&) = delete;

 private:
  Biblioteca& b_;
};

int32_t Falha(Biblioteca& b, int32_t erro, std::string_view mensagem, int32_t resultado,
              bool registra) {
  b.UltimoErro = erro;
  b.MensagemErro = std::string(mensagem);
  if (registra) GravaLog(b, mensagem);
  return resultado;
}

void GravaFlag(std::string_view chave, std::string_view valor) {
  platform::IniFile ini(CaminhoIni());
  ini.WriteString("Flags", chave, valor);
}

// --- Managerial report left open ----------------------------------------------------------

// Closes the pending report. False when the close never reached the printer (no answer, or the
// port or exchange folder failed): the caller returns resultado, the command is not sent and
// Gerencial stays 1, in memory and in [Flags], so the next command tries the close again.
bool FechaGerencialPendente(Biblioteca& b, int32_t& resultado) {
  b.Gerencial = 0;
  int32_t fechamento = EnviaComandoCorbex(b, "EncerraDocumento",
                                          "Operador=\"" + TextoEntreAspas(b.NomeOperador) + "\"");
  // The decision and the error reported are those of the close, not of the advance or cut.
  int32_t erroFechamento = b.UltimoErro;
  std::string mensagemFechamento = b.MensagemErro;
  AvancaPapelDocumento(b);
  if (b.SubModelo != 0 && b.HabilitaCorte != "0") {
    platform::CurrentClock().SleepFor(kEsperaCorte);
    EnviaComandoCorbex(b, "CortaPapel", "TipoCorte=0");
  }
  if ((fechamento == 0 && erroFechamento == -1) || fechamento < 0) {
    b.Gerencial = 1;
    b.UltimoErro = erroFechamento;
    b.MensagemErro = mensagemFechamento;
    resultado = fechamento < 0 ? fechamento : 0;
    return false;
  }
  resultado = 1;
  GravaGerencial(b, 0);
  return true;
}

// --- Automatic monthly fiscal-memory reading ----------------------------------------------

struct Mes {
  int mes, ano;
};

int DigitosOuPadrao(std::string_view texto, std::size_t inicio, std::size_t tamanho, int padrao) {
  if (inicio >= texto.size()) return padrao;
  return InteiroOuPadrao(texto.substr(inicio, tamanho), padrao);
}

// The month before the printer date ddmmyyyy.
Mes MesAnterior(std::string_view data) {
  int mes = DigitosOuPadrao(data, 2, 2, 1);
  int ano = DigitosOuPadrao(data, 4, 4, 2010);
  if (mes == 1) return {12, ano - 1};
  return {mes - 1, ano};
}

int UltimoDia(Mes m) {
  switch (m.mes) {
    case 2: {
      bool bissexto = (m.ano % 4 == 0 && m.ano % 100 != 0) || m.ano % 400 == 0;
      return bissexto ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

std::string TextoMes(Mes m) {
  return CompletaZeros(std::to_string(m.mes), 2) + "/" + CompletaZeros(std::to_string(m.ano), 4);
}

// False when a command of the reading failed: the caller returns resultado and the command is not
// sent.
bool LeituraMensal(Biblioteca& b, int32_t& resultado) {
  auto desiste = [&](int32_t r) {
    b.LMFEmAndamento = false;
    resultado = r;
    return false;
  };
  b.LMFEmAndamento = true;
  int32_t r = EnviaComandoCorbex(b, "LeData", "NomeData=\"Data\"");
  if (r != 1) return desiste(r);
  Mes anterior = MesAnterior(b.Retorno);
  std::string mes = TextoMes(anterior);
  if (mes == b.LMFAUT_UltimaData) {
    b.LMFFeita = true;
  } else {
    r = EnviaComandoCorbex(b, "LeInteiro", "NomeInteiro=\"TipoDocEmEmissao\"");
    if (r != 1) return desiste(r);
    // With a document open nothing is read now; the next command tries again.
    if (b.Retorno == "0") {
      std::string dia = CompletaZeros(std::to_string(UltimoDia(anterior)), 2);
      r = EnviaComandoCorbex(b, "EmiteLeituraMF",
                             "LeituraSimplificada=false DataInicial=#01/" + mes + "# DataFinal=#" +
                                 dia + "/" + mes + "#");
      b.LMFFeita = true;
      if (r != 1 && b.UltimoErro == 8089) return desiste(r);
      GravaUltimaLMF(b, mes);
      if (r != 1) return desiste(r);
    }
  }
  b.LMFEmAndamento = false;
  return true;
}

// --- Frame out, reply in ------------------------------------------------------------------

std::string MontaQuadro(int numero, std::string_view comando, std::string_view parametros) {
  std::string interno = std::to_string(numero);
  interno += ';';
  interno += comando;
  interno += ';';
  interno += parametros;
  interno += ';';
  return "{" + interno + std::to_string(interno.size()) + "}";
}

int TempoLimite(const Biblioteca& b, std::string_view comando, std::string_view parametros) {
  if (comando == "EmiteReducaoZ" || comando == "EmiteLeituraMF") return b.TimeOutRedZ;
  if (comando == "LeTexto" && parametros == "NomeTexto=\"CMC7Documento\"") return 40;
  if (comando == "EmiteLeituraFitaDetalhe") return 60;
  if (comando == "LeImpressao") return 40;
  return b.TimeOutComandos;
}

std::string ArquivoTroca(const Biblioteca& b, std::string_view nome) {
  return b.Path + std::string(nome);
}

// A file of the exchange folder removed; false when it is still there (a folder we may not
// write to, a sticky folder whose file belongs to someone else).
bool RemoveArquivoTroca(std::string_view caminho) {
  ApagaArquivo(caminho);
  std::error_code erro;
  return !std::filesystem::exists(
      std::filesystem::symlink_status(platform::NativePath(caminho), erro));
}

// File mode: the frame goes to COMANDO.TXT after both exchange files are removed, so a reply
// left over from an earlier command is never taken for this one's. 1, or -8 when a file cannot be
// removed or the frame cannot be written whole (a torn COMANDO.TXT is removed).
int32_t EscreveArquivoComando(Biblioteca& b, std::string_view quadro) {
  std::string status = ArquivoTroca(b, "STATUS.TXT");
  std::string comando = ArquivoTroca(b, "COMANDO.TXT");
  if (!RemoveArquivoTroca(status)) return Falha(b, -8, "Erro ao apagar " + status, -8, true);
  GravaVersaoLog(b);
  if (!RemoveArquivoTroca(comando)) return Falha(b, -8, "Erro ao apagar " + comando, -8, true);
  GravaLog(b, "ConfigRede=1 " + comando);
  if (!AnexaLinhaArquivo(comando, quadro)) {
    ApagaArquivo(comando);
    return Falha(b, -8, "Erro ao gravar " + comando, -8, true);
  }
  return 1;
}

void EscrevePortaQuadro(Biblioteca& b, std::string_view quadro) {
  b.TabelaPortas[1].porta.FlushInput();
  for (std::string_view parte : PartesDoQuadro(quadro)) EscrevePorta(b, 1, parte);
}

int MilissegundosAte(Instante limite) {
  auto resta = std::chrono::ceil<milliseconds>(limite - platform::CurrentClock().Now());
  return static_cast<int>(std::max<milliseconds::rep>(0, resta.count()));
}

void RegistraRespostaGrandeDemais(Biblioteca& b) {
  GravaLog(b, "Resposta maior que " + std::to_string(kMaxResposta) + " bytes");
}

// Serial reply: complete when what arrived so far ends with "}" and holds the reply to this
// packet; a reply to another packet is logged and dropped, and the wait goes on. Each read blocks
// for what is left of the time-out, so the wait costs no CPU.
std::optional<std::string> EsperaRespostaPorta(Biblioteca& b, int numero, Instante limite) {
  std::string recebido;
  while (true) {
    int resta = MilissegundosAte(limite);
    if (resta <= 0) return std::nullopt;
    recebido += b.TabelaPortas[1].porta.ReadWithin(kMaxLeitura, resta);
    if (recebido.size() > kMaxResposta) {
      RegistraRespostaGrandeDemais(b);
      return std::nullopt;
    }
    if (recebido.empty() || recebido.back() != '}') continue;
    std::size_t inicio = InicioDaResposta(recebido, numero);
    if (inicio != std::string::npos) return recebido.substr(inicio);
    GravaLog(b, "Resposta de outro pacote descartada:" + recebido);
    recebido.clear();
  }
}

// The start of STATUS.TXT, at most limite bytes; none when it cannot be read. Read in pieces, so
// a short reply costs no buffer of the longest one.
std::optional<std::string> InicioDoArquivo(const std::string& caminho, std::size_t limite) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) return std::nullopt;
  std::string conteudo;
  char pedaco[4096];
  while (conteudo.size() < limite && arquivo) {
    std::size_t quanto = std::min(sizeof pedaco, limite - conteudo.size());
    arquivo.read(pedaco, static_cast<std::streamsize>(quanto));
    conteudo.append(pedaco, static_cast<std::size_t>(arquivo.gcount()));
  }
  return conteudo;
}

// File reply: STATUS.TXT once it holds the whole reply to this packet; until then (a peer still
// writing, a reply left for another packet) it is read again after each change in the folder, or
// after a pause where the folder gives no events. The name's case on disk is looked up again only
// when the folder changed or a while has passed, not at every look. A file larger than any reply
// ends the wait at once.
std::optional<std::string> EsperaRespostaArquivo(Biblioteca& b, int numero, Instante limite) {
  constexpr std::size_t kMaxArquivo = kMaxResposta + 2;  // the reply and CR LF
  std::string status = ArquivoTroca(b, "STATUS.TXT");
  platform::Clock& relogio = platform::CurrentClock();
  platform::FolderWatch pasta(platform::NativePath(b.Path));
  std::string caminho = platform::NativePath(status);
  Instante procuraNome = relogio.Now() + kProcuraNomeArquivo;
  bool mudou = false;
  while (true) {
    std::optional<std::string> conteudo = InicioDoArquivo(caminho, kMaxArquivo + 1);
    if (!conteudo && (mudou || relogio.Now() >= procuraNome)) {
      caminho = platform::NativePath(status);
      procuraNome = relogio.Now() + kProcuraNomeArquivo;
      conteudo = InicioDoArquivo(caminho, kMaxArquivo + 1);
    }
    if (conteudo && conteudo->size() > kMaxArquivo) {
      RegistraRespostaGrandeDemais(b);
      return std::nullopt;
    }
    if (conteudo) {
      if (std::optional<std::string_view> resposta = RespostaDoStatus(*conteudo, numero)) {
        return std::string(*resposta);
      }
    }
    if (relogio.Now() >= limite) return std::nullopt;
    // Where the folder's events come, they alone end the wait; elsewhere the file is read again.
    milliseconds espera = std::chrono::ceil<milliseconds>(limite - relogio.Now());
    if (!pasta.Reliable()) espera = std::min(espera, kPausaArquivo);
    mudou = pasta.Wait(espera);
  }
}

// The packet number a reply starting at texto carries ("{" + digits + ";"); none without one.
// Only a few digits are looked at, so a search over a long text stays linear.
std::optional<int> PacoteNoInicio(std::string_view texto) {
  constexpr std::size_t kMaxDigitos = 9;
  if (texto.empty() || texto[0] != '{') return std::nullopt;
  std::size_t fim = 1;
  while (fim < texto.size() && fim <= kMaxDigitos && texto[fim] >= '0' && texto[fim] <= '9') ++fim;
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
  if (inicio < dados.size() && dados[inicio] == '"') ++inicio;
  std::size_t fim = dados.find('"', inicio);
  return std::string(dados.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio));
}

// The data from its position-th character (1-based) without its last character.
std::string MeioDe(std::string_view dados, std::size_t posicao) {
  if (dados.size() <= posicao) return {};
  return std::string(dados.substr(posicao - 1, dados.size() - posicao));
}

void RetornoDaLeitura(Biblioteca& b, std::string_view dados) {
  std::string maiusculas = platform::UpperCp1252(dados);
  auto comeca = [&](std::string_view prefixo) { return maiusculas.starts_with(prefixo); };
  if (comeca("TEXTOIMPRESSAO")) {
    b.Retorno = MeioDe(dados, 17);
  } else if (comeca("CODGERENCIAL")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMEGERENCIAL");
  } else if (comeca("CODDEPARTAMENTO")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMEDEPARTAMENTO");
  } else if (comeca("VALORMOEDA")) {
    std::string digitos = SomenteDigitos(dados);
    // Two digits more than cents: a value under one cent is 0, not an empty reading.
    b.Retorno = digitos.size() > 2 ? digitos.substr(0, digitos.size() - 2) : std::string("0");
  } else if (comeca("VALORNUMERICOINDICADOR")) {
    b.Retorno = SomenteDigitos(dados);
  } else if (comeca("VALORTEXTO")) {
    b.Retorno = MeioDe(dados, 13);
  } else if (comeca("CODMEIOPAGAMENTO")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMEMEIOPAGAMENTO");
    b.CodigoProgramado = ValorAte(dados, maiusculas, "CODMEIOPAGAMENTOPROGRAM", " ");
    std::size_t vinculado = InicioValor(maiusculas, "PERMITEVINCULADO");
    b.PermiteVinculadoLido = vinculado < dados.size() ? std::string(1, dados[vinculado]) : "";
  } else if (comeca("CODNAOFISCAL")) {
    b.Retorno = ValorEntreAspas(dados, maiusculas, "NOMENAOFISCAL");
    b.CodigoProgramado = ValorAte(dados, maiusculas, "CODNAOFISCAL", " ");
  } else if (comeca("ALIQUOTAICMS")) {
    b.Retorno = ValorAte(dados, maiusculas, "PERCENTUALALIQUOTA", "\"");
    if (b.FiltroAliquotas > 0) {
      std::size_t marca = InicioValor(maiusculas, "ALIQUOTAICMS");
      bool icms = marca < maiusculas.size() && maiusculas[marca] == 'Y';
      if (icms ? b.FiltroAliquotas < 3 : b.FiltroAliquotas >= 3) b.Retorno.clear();
    }
  } else {
    b.Retorno = SomenteDigitos(dados);
  }
}

// Packet, frame, reply and its reading, with the busy flag already set.
int32_t Troca(Biblioteca& b, std::string_view comando, std::string_view parametros) {
  int numero = ProximoPacote(b);
  bool porArquivo = b.ConfigRede == 1;
  if (!porArquivo) {
    if (!b.MantemPortaAberta && !AbrePorta(b, 1)) return Falha(b, -5, kMsgPorta, -5, false);
    ConfiguraPorta(b, 1);
  }
  std::string quadro = MontaQuadro(numero, comando, parametros);
  seconds tempoLimite{TempoLimite(b, comando, parametros)};

  if (porArquivo) {
    if (!platform::FolderExists(b.Path)) return Falha(b, -8, kMsgPath, -8, false);
    int32_t escrito = EscreveArquivoComando(b, quadro);
    if (escrito != 1) return escrito;
  } else {
    if (!AguardaCTS(b)) return Falha(b, -1, kMsgFalhaCTS, 0, true);
    EscrevePortaQuadro(b, quadro);
  }
  Instante limite = platform::CurrentClock().Now() + tempoLimite;
  GravaLog(b, quadro);

  std::optional<std::string> resposta = porArquivo ? EsperaRespostaArquivo(b, numero, limite)
                                                   : EsperaRespostaPorta(b, numero, limite);
  if (!resposta) return Falha(b, -1, kMsgFalha, 0, true);
  return TrataResposta(b, comando, *resposta);
}

}  // namespace

int32_t EnviaComandoCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros) {
  int32_t resultado = 1;
  if (b.Gerencial != 0 && !EhLeituraExata(comando) && !FechaGerencialPendente(b, resultado)) {
    return resultado;
  }
  if (!b.LMFFeita && !b.LMFEmAndamento && !EhLeituraExata(comando) && comando != "EmiteReducaoZ" &&
      !LeituraMensal(b, resultado)) {
    return resultado;
  }
  // Another thread never gets here (the export lock keeps it waiting); only a re-entrant call on
  // the same thread does, and it must not pass for a success.
  if (b.Ocupado) return Falha(b, -1, kMsgOcupado, 0, false);
  TrocaEmCurso troca(b);
  return Troca(b, comando, parametros);
}

int32_t ProximoPacote(Biblioteca& b) {
  // The number in memory when the last write failed, else the file's.
  auto proximo = [&b](const std::optional<std::string>& guardado) {
    int32_t ultimo =
        b.PacoteNaoGravado != 0 ? b.PacoteNaoGravado : InteiroOuPadrao(guardado.value_or("1"), 1);
    // Packet numbers run 1 to 255; a value out of that range in the file restarts the count.
    return (ultimo >= 1 && ultimo < 255) ? ultimo + 1 : 1;
  };
  std::optional<int32_t> numero;
  auto seguinte = [&](const std::optional<std::string>& guardado) {
    numero = proximo(guardado);
    return std::to_string(*numero);
  };
  // One read and write under one lock: the packet number is written before every exchange. The
  // file where it was last found is used as named, and kept open between exchanges, while it is
  // there; else it is looked up again.
  platform::IniFile ini(b.CaminhoIniPacote);
  std::optional<bool> escrito;
  if (!b.CaminhoIniPacote.empty()) {
    b.IniPacote.Use(b.CaminhoIniPacote);
    escrito = b.IniPacote.UpdateStringAsNamed("Flags", "NumPkt", seguinte);
  }
  if (!escrito) {
    b.IniPacote.Close();
    ini = platform::IniFile(CaminhoIniGuardado(b));
    escrito = ini.UpdateString("Flags", "NumPkt", seguinte);
  }
  const bool gravado = *escrito;
  // The lock could not be taken: the file was not even read.
  if (!numero) numero = proximo(ini.ReadString("Flags", "NumPkt", "1"));
  if (gravado) {
    b.PacoteNaoGravado = 0;
  } else {
    // A stuck count would let a late reply to an earlier command pass for this one's.
    b.PacoteNaoGravado = *numero;
    GravaLog(b, "Erro ao gravar NumPkt em " + ini.Path());
  }
  return *numero;
}

void AvancaPapelDocumento(Biblioteca& b) {
  if (b.EspacamentoDocumentos <= 0) return;
  int64_t linhas = std::min<int64_t>(b.EspacamentoDocumentos, kMaximoLinhasEntreCupons);
  EnviaComandoCorbex(b, "AvancaPapel", "Avanco=" + std::to_string(linhas * kUnidadesPorLinha));
}

std::size_t InicioDaResposta(std::string_view recebido, int numero) {
  for (std::size_t inicio = recebido.find('{'); inicio != std::string_view::npos;
       inicio = recebido.find('{', inicio + 1)) {
    if (PacoteNoInicio(recebido.substr(inicio)) == numero) return inicio;
  }
  return std::string_view::npos;
}

std::optional<std::string_view> RespostaDoStatus(std::string_view conteudo, int numero) {
  if (conteudo.empty() || conteudo.back() != '\n') return std::nullopt;
  while (!conteudo.empty() && (conteudo.back() == '\n' || conteudo.back() == '\r')) {
    conteudo.remove_suffix(1);
  }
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
  if (separada.codigo != "0") {
    b.ST2 = 1;
    int32_t codigo = 0;
    b.UltimoErro = TextoParaInteiro(separada.codigo, &codigo) ? codigo : 9999;
    std::string erro = CampoSeparado(resposta, 3, ';');
    b.MensagemErro = CampoSeparado(erro, 2, '"') + " - " + CampoSeparado(erro, 4, '"');
    return 0;
  }
  b.ST1 = 0;
  b.UltimoErro = 0;
  b.MensagemErro.clear();
  if (platform::UpperCp1252(comando.substr(0, 2)) == "LE") RetornoDaLeitura(b, separada.dados);
  return 1;
}

void GravaGerencial(Biblioteca& b, int32_t valor) {
  b.Gerencial = valor;
  GravaFlag("Gerencial", std::to_string(valor));
}

void GravaUltimaLMF(Biblioteca& b, std::string_view mes) {
  b.LMFAUT_UltimaData = std::string(mes);
  GravaFlag("LMFAUT_UltimaData", mes);
}

bool AguardaCTS(Biblioteca& b) {
  if (!b.ChecaCTS) return true;
  platform::Clock& relogio = platform::CurrentClock();
  Instante limite = relogio.Now() + seconds(2);
  while (true) {
    if (EstadoCTS(b, 1)) return true;
    if (relogio.Now() >= limite) return false;
    relogio.SleepFor(kPausaCTS);
  }
}

RespostaSeparada SeparaResposta(std::string_view resposta) {
  constexpr auto npos = std::string_view::npos;
  RespostaSeparada separada;
  std::size_t primeiro = resposta.find(';');
  std::size_t segundo = primeiro == npos ? npos : resposta.find(';', primeiro + 1);
  // The closing "}" is skipped: the search starts at the second-to-last character.
  std::size_t ultimo = resposta.size() < 2 ? npos : resposta.rfind(';', resposta.size() - 2);
  if (segundo != npos) separada.codigo = resposta.substr(primeiro + 1, segundo - primeiro - 1);
  if (segundo != npos && ultimo != npos && ultimo > segundo) {
    separada.dados = resposta.substr(segundo + 1, ultimo - segundo - 1);
  }
  if (ultimo != npos) {
    std::string_view resto = resposta.substr(ultimo + 1);
    std::size_t digitos = std::min(resto.find_first_not_of("0123456789"), resto.size());
    int valor = 0;
    std::from_chars(resto.data(), resto.data() + digitos, valor);
    separada.tamanhoEsperado = valor + static_cast<int>(digitos) + 2;
  }
  return separada;
}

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

std::vector<std::string_view> PartesDoQuadro(std::string_view quadro) {
  if (quadro.size() <= kMaxEscrita) return {quadro};
  return {quadro.substr(0, kMaxEscrita), quadro.substr(kMaxEscrita)};
}

int32_t ExecutaLeituraCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros) {
  int32_t resultado = EnviaComandoCorbex(b, comando, parametros);
  b.ValorRetorno = b.DadosResposta;
  DevolveRetorno(b, nullptr, SARVO_MAX_LEITURA);
  return resultado;
}

}  // namespace sarvo
