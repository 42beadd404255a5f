#include "core/Classico.h"

#include <chrono>
#include <cstddef>

#include "core/Biblioteca.h"
#include "core/Portas.h"
#include "core/Resultados.h"
#include "platform/Clock.h"
#include "records/Texto.h"

namespace sarvo {
namespace {

constexpr int kSlotImpressora = 1;
constexpr std::size_t kLeituraMaxima = 1024;
struct MensagemNumero {
  int32_t numero;
  const char* texto;
};

constexpr MensagemNumero kMensagens[] = {
    {1,
     "O cabe\xE7"
     "alho cont\xE9m caracteres invalidados"},
    {2, "Comando inexistente"},
    {3, "Valor n\xE3o num\xE9rico em campo num\xE9rico"},
    {4, "Valor fora da faixa entre 20h E 7Fh"},
    {5, "Campo deve iniciar com @, & ou %"},
    {6, "Campo deve iniciar com $,# ou ?"},
    {7, "O intervalo \xE9 inconsistente."},
    {9, "A string \x93TOTAL\x94 n\xE3o \xE9 aceita"},
    {10, "A sintaxe do comando est\xE1 errada"},
    {11, "Excedeu o n\xBA m\xE1ximo de linhas permitidas pelo comando"},
    {12, "O terminador enviado n\xE3o est\xE1 obedecendo o protocolo de comunica\xE7\xE3o"},
    {13, "O checksum enviado est\xE1 incorreto"},
    {15, "A situa\xE7\xE3o tribut\xE1ria deve iniciar com T, F,I ou N"},
    {16, "Data inv\xE1lida"},
    {17, "Hora inv\xE1lida"},
    {18, "Al\xEDquota n\xE3o programada ou fora do intervalo"},
    {19, "O campo de sinal est\xE1 incorreto"},
    {20, "Comando s\xF3 aceito em Interven\xE7\xE3o Fiscal"},
    {21, "Comando s\xF3 aceito em modo Normal"},
    {22, "Necess\xE1rio abrir cupom fiscal"},
    {23, "Comando n\xE3o aceito durante cupom fiscal"},
    {24, "Necess\xE1rio abrir cupom n\xE3o Fiscal"},
    {25, "Comando n\xE3o aceito durante Cupom N\xE3o Fiscal"},
    {26, "O  rel\xF3gio j\xE1 est\xE1 em hor\xE1rio de ver\xE3o"},
    {27, "O  rel\xF3gio n\xE3o est\xE1 em hor\xE1rio de ver\xE3o"},
    {28, "Necess\xE1rio realizar Redu\xE7\xE3o Z"},
    {29, "Fechamento do dia (Redu\xE7\xE3o Z ) j\xE1 executado"},
    {30, "Necess\xE1rio programar legenda"},
    {31, "Item inexistente ou j\xE1 cancelado"},
    {32, "O  cupom anterior n\xE3o pode ser cancelado"},
    {33, "Detectado falta de papel"},
    {36, "Necess\xE1rio programar os dados do estabelecimento"},
    {37, "Necess\xE1rio realizar Interven\xE7\xE3o Fiscal"},
    {38, "A MF n\xE3o permite mais realizar vendas. S\xF3 \xE9 poss\xEDvel executar LX ou LMF"},
    {40, "Necess\xE1rio programar a data do rel\xF3gio"},
    {41, "N\xFAmero m\xE1ximo de itens por cupom ultrapassado"},
    {42, "J\xE1 foi realizado o ajuste de hora di\xE1rio"},
    {43, "Comando v\xE1lido ainda em execu\xE7\xE3o"},
    {44, "Est\xE1 em estado de impress\xE3o de cheque"},
    {45, "N\xE3o est\xE1 em estado de impress\xE3o de cheque"},
    {46, "Necess\xE1rio inserir o cheque"},
    {47, "Necess\xE1rio inserir nova bobina"},
    {48, "Necess\xE1rio executar uma Leitura X"},
    {49, "Detectado algum problema na impressora ( paper jam, sobretens\xE3o, etc)."},
    {50, "Cupom j\xE1 foi totalizado"},
    {51, "Necess\xE1rio totalizar cupom antes de fechar"},
    {52, "Necess\xE1rio finalizar cupom com comando correto"},
    {53, "Ocorreu erro de grava\xE7\xE3o na mem\xF3ria fiscal"},
    {54, "Excedeu n\xFAmero m\xE1ximo de estabelecimentos"},
    {55, "Mem\xF3ria Fiscal n\xE3o inicializada"},
    {56, "Ultrapassou valor do pagamento"},
    {57, "Registrador n\xE3o programado ou troco j\xE1 realizado"},
    {58, "Falta completar valor do pagamento"},
    {59, "Campo somente de caracteres n\xE3o n\xFAmericos (Alfab\xE9ticos)"},
    {60, "Excedeu campo m\xE1ximo de caracteres"},
    {61, "Troco n\xE3o realizado"},
    {62, "Cmd desabilitado"},
    {-4,
     "O arquivo de inicializa\xE7\xE3o \"SARVO.INI\" n\xE3o foi encontrado no diret\xF3rio do "
     "aplicativo"},
    {-5, "Erro ao abrir a porta de comunica\xE7\xE3o"},
};

bool EhComandoStatus(int numero) {
  return numero >= 30 && numero <= 34;
}

// The two-digit number at the start of the command text; 0 when it is not a number.
int NumeroComando(std::string_view comando) {
  if (comando.size() < 2 || comando[0] < '0' || comando[0] > '9' || comando[1] < '0' ||
      comando[1] > '9')
    return 0;
  return (comando[0] - '0') * 10 + (comando[1] - '0');
}

int32_t NumeroErro(std::string_view doisCaracteres, int32_t seNaoNumerico) {
  if (doisCaracteres.size() != 2) return seNaoNumerico;
  for (char c : doisCaracteres)
    if (c < '0' || c > '9') return seNaoNumerico;
  return (doisCaracteres[0] - '0') * 10 + (doisCaracteres[1] - '0');
}

// Reads until the reply ends with ETX or the time-out has passed since the write. Each read
// blocks for at most the remaining time.
std::string LeResposta(Biblioteca& b, std::chrono::seconds limite, bool* completa) {
  using namespace std::chrono;
  platform::Clock& relogio = platform::CurrentClock();
  const auto prazo = relogio.Now() + limite;
  std::string resposta;
  *completa = false;
  for (;;) {
    const auto resta = ceil<milliseconds>(prazo - relogio.Now());
    if (resta.count() <= 0) return resposta;
    resposta += b.TabelaPortas[kSlotImpressora].porta.ReadWithin(kLeituraMaxima,
                                                                 static_cast<int>(resta.count()));
    if (!resposta.empty() && resposta.back() == kETX) {
      *completa = true;
      return resposta;
    }
  }
}

// The status data of the frame that starts at an STX: from its 7th character up to the next STX
// or the end of the reply, without the closing ETX; command 32 keeps exactly 10 characters.
std::string DadosStatus(std::string_view quadro, int numero) {
  std::string_view dados = Trecho(quadro, 7);
  if (!dados.empty() && dados.back() == kETX) dados.remove_suffix(1);
  if (numero == 32) dados = dados.substr(0, 10);
  return std::string(dados);
}

// Nothing usable came back: a reply that never ended with ETX, one without any STX, or a status
// read the printer did not answer with data. The printer's own error number cannot be told then.
int32_t FalhaComunicacao(Biblioteca& b) {
  return Falha(b, SARVO_ERRO_COMUNICACAO, "Falha de comunica\xE7\xE3o");
}

// Ocupado on and the printer port open only while the exchange runs, on every way out.
class TrocaEmCurso {
 public:
  explicit TrocaEmCurso(Biblioteca& b) : b_(b) { b_.Ocupado = true; }
  ~TrocaEmCurso() {
    FechaPorta(b_, kSlotImpressora);
    b_.Ocupado = false;
  }
  TrocaEmCurso(const TrocaEmCurso&) = delete;
  TrocaEmCurso& operator=(const TrocaEmCurso&) = delete;

 private:
  Biblioteca& b_;
};

}  // namespace

// Every STX in the reply is looked at in order; the last one decides. A status command never
// takes an error number from its reply.
int32_t InterpretaRespostaClassico(Biblioteca& b, int numero, std::string_view resposta) {
  const bool status = EhComandoStatus(numero);
  b.Retorno.clear();
  if (resposta.find(kSTX) == std::string_view::npos) return FalhaComunicacao(b);
  int32_t resultado = SARVO_FALHA;
  for (std::size_t inicio = resposta.find(kSTX); inicio != std::string_view::npos;) {
    const std::size_t proximo = resposta.find(kSTX, inicio + 1);
    const std::string_view quadro = resposta.substr(inicio, proximo - inicio);
    const std::string_view recebido = Trecho(quadro, 7, 8);
    const char marca = quadro.size() > 1 ? quadro[1] : '\0';
    if (marca == '+' || (status && marca == 'S')) {
      // A done reply is never an error, whatever its number field holds: the number is kept
      // as the reply's, with no message.
      if (!status) b.UltimoErro = NumeroErro(recebido, 0);
      b.MensagemErro.clear();
      resultado = SARVO_OK;
      if (status) b.Retorno = DadosStatus(quadro, numero);
    } else if (!status) {
      const int32_t erro = NumeroErro(recebido, kErroClassicoNaoNumerico);
      resultado = Falha(b, erro, MensagemErroClassico(erro, recebido));
    } else {
      resultado = SARVO_FALHA;
    }
    inicio = proximo;
  }
  if (status && resultado == SARVO_FALHA) return FalhaComunicacao(b);
  return resultado;
}

int TimeOutClassico(int numeroComando) {
  switch (numeroComando) {
    case 3:
    case 15:
    case 16:
      return 60;
    case 8:
    case 14:
      return 20;
    default:
      return 10;
  }
}

std::string MensagemErroClassico(int32_t numero, std::string_view recebido) {
  for (const MensagemNumero& m : kMensagens)
    if (m.numero == numero) return m.texto;
  return "Erro retornado pelo ECF: " + std::string(recebido);
}

int32_t EnviaComandoClassico(Biblioteca& b, std::string_view comando) {
  if (b.Ocupado) {
    return Falha(b, SARVO_ERRO_COMUNICACAO, "Impressora ocupada");
  }
  TrocaEmCurso troca(b);
  b.ACK = 6;
  b.ST1 = 0;
  b.ST2 = 0;
  const int numero = NumeroComando(comando);

  if (!AbrePorta(b, kSlotImpressora)) {
    b.Retorno.clear();
    return Falha(b, SARVO_ERRO_PORTA, "Erro Abertura Porta Serial", RegistroFalha::Nenhum,
                 SARVO_ERRO_PORTA);
  }
  ConfiguraPorta(b, kSlotImpressora);

  std::string quadro;
  quadro.reserve(comando.size() + 4);
  quadro += kSTX;
  quadro += kESC;
  quadro += '$';
  quadro += comando;
  quadro += kETX;
  b.TabelaPortas[kSlotImpressora].porta.FlushInput();
  if (!EscrevePorta(b, kSlotImpressora, quadro)) {
    b.Retorno.clear();
    return FalhaComunicacao(b);
  }

  bool completa = false;
  const std::string resposta =
      LeResposta(b, std::chrono::seconds(TimeOutClassico(numero)), &completa);
  if (!completa) {
    b.Retorno.clear();
    return FalhaComunicacao(b);
  }
  return InterpretaRespostaClassico(b, numero, resposta);
}

}  // namespace sarvo
