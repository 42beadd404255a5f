#include "core/Corbex.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "core/PendenciasCorbex.h"
#include "core/Portas.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "core/TransporteCorbex.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {
namespace {

using std::chrono::seconds;

constexpr std::string_view kMsgOcupado = "Impressora ocupada";
constexpr std::string_view kMsgFalha = "Falha de comunica\xE7\xE3o";
constexpr std::string_view kMsgFalhaCTS = "Falha de comunica\xE7\xE3o(CTS)";
constexpr std::string_view kMsgPorta = "Erro Abertura Porta Serial";
constexpr std::string_view kMsgPath = "Erro no Diretorio especificado em Path";

// Units of AvancaPapel in one line.
constexpr int64_t kUnidadesPorLinha = 30;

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

int TempoLimite(const Biblioteca& b, std::string_view comando, std::string_view parametros) {
  if (comando == "EmiteReducaoZ" || comando == "EmiteLeituraMF") return b.TimeOutRedZ;
  if (comando == "LeTexto" && parametros == "NomeTexto=\"CMC7Documento\"") return 40;
  if (comando == "EmiteLeituraFitaDetalhe") return 60;
  if (comando == "LeImpressao") return 40;
  return b.TimeOutComandos;
}

// Packet, frame, reply and its reading, with the busy flag already set.
int32_t Troca(Biblioteca& b, std::string_view comando, std::string_view parametros) {
  int numero = ProximoPacote(b);
  bool porArquivo = b.ConfigRede == 1;
  if (!porArquivo) {
    if (!b.MantemPortaAberta && !AbrePorta(b, 1))
      return Falha(b, SARVO_ERRO_PORTA, kMsgPorta, RegistroFalha::Nenhum, SARVO_ERRO_PORTA);
    ConfiguraPorta(b, 1);
  }
  std::string quadro = MontaQuadro(numero, comando, parametros);
  seconds tempoLimite{TempoLimite(b, comando, parametros)};

  if (porArquivo) {
    if (!platform::FolderExists(b.Path))
      return Falha(b, SARVO_ERRO_ARQUIVO, kMsgPath, RegistroFalha::Nenhum, SARVO_ERRO_ARQUIVO);
    int32_t escrito = EscreveArquivoComando(b, quadro);
    if (escrito != SARVO_OK) return escrito;
  } else {
    if (!AguardaCTS(b))
      return Falha(b, SARVO_ERRO_COMUNICACAO, kMsgFalhaCTS, RegistroFalha::Mensagem);
    // A frame that did not go out whole gets no reply: no use waiting for one.
    if (!EscrevePortaQuadro(b, quadro)) {
      GravaLog(b, quadro);
      return Falha(b, SARVO_ERRO_COMUNICACAO, kMsgFalha, RegistroFalha::Mensagem);
    }
  }
  Instante limite = platform::CurrentClock().Now() + tempoLimite;
  GravaLog(b, quadro);

  std::optional<std::string> resposta = porArquivo ? EsperaRespostaArquivo(b, numero, limite)
                                                   : EsperaRespostaPorta(b, numero, limite);
  if (!resposta) {
    if (porArquivo) RetiraComandoSemResposta(b, quadro);
    return Falha(b, SARVO_ERRO_COMUNICACAO, kMsgFalha, RegistroFalha::Mensagem);
  }
  return TrataResposta(b, comando, *resposta);
}

}  // namespace

int32_t EnviaComandoCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros) {
  int32_t resultado = SARVO_OK;
  if (b.Gerencial != 0 && !EhLeituraExata(comando) && !FechaGerencialPendente(b, resultado)) {
    return resultado;
  }
  if (!b.LMFFeita && !b.LMFEmAndamento && !EhLeituraExata(comando) && comando != "EmiteReducaoZ" &&
      !LeituraMensal(b, resultado)) {
    return resultado;
  }
  // Another thread never gets here (the export lock keeps it waiting); only a re-entrant call on
  // the same thread does, and it must not pass for a success.
  if (b.Ocupado) return Falha(b, SARVO_ERRO_COMUNICACAO, kMsgOcupado);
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

int32_t ExecutaLeituraCorbex(Biblioteca& b, std::string_view comando, std::string_view parametros) {
  int32_t resultado = EnviaComandoCorbex(b, comando, parametros);
  b.ValorRetorno = b.DadosResposta;
  DevolveRetorno(b, nullptr, SARVO_MAX_LEITURA);
  return resultado;
}

}  // namespace sarvo
