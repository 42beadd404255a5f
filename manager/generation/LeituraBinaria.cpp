#include "manager/generation/LeituraBinaria.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "manager/calls/Texto1252.h"
#include "manager/generation/Esperas.h"
#include "manager/window/Janela.h"
#include "platform/Clock.h"
#include "platform/FileName.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

void Log(const std::string& linha) {
  frmQuadrel().AdicionaRetorno(linha);
}

std::chrono::steady_clock::time_point Agora() {
  return platform::CurrentClock().Now();
}

bool FimDoAcompanhamento(int32_t status) {
  return status == kLeituraTerminada || status == kLeituraFalhou || status == kLeituraCancelada ||
         status == kAtoTerminado;
}

// Holds a flag for a scope: the user log lets timer events run, so a tick can arrive inside one.
class Reentrada {
 public:
  explicit Reentrada(bool& flag) : flag_(flag) { flag_ = true; }
  ~Reentrada() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

LeituraBinaria::LeituraBinaria(PedidoLeituraBinaria pedido) : pedido_(std::move(pedido)) {}

LeituraBinaria::~LeituraBinaria() = default;

std::string LeituraBinaria::NomeMemoria(const std::string& numeroSerie) {
  return platform::CleanFileName(numeroSerie) + ".TDM";
}

int LeituraBinaria::Posicao() const {
  return std::clamp(posicao_, 0, Maximo());
}

void LeituraBinaria::Comeca() {
  if (estado_ != Estado::Parado) return;
  Reentrada guarda(emPasso_);
  tdm_ = std::make_unique<TTDM>(pedido_.porta, pedido_.pasta, NomeMemoria(pedido_.numeroSerie),
                                pedido_.numeroSerie);
  std::remove(platform::NativePath(Texto1252::DeUtf8(tdm_->CaminhoMemoria()).Bytes()).c_str());
  tdm_->DefineFlagLeitura(false);
  const int32_t inicio = tdm_->LeMemorias();
  maximo_ = 100;
  posicao_ = 0;
  desde_ = Agora();
  // A refused start leaves the outside library's record as an earlier reading left it: that
  // reading's end must not pass for this one's (nor is a reading it is busy with cancelled).
  if (inicio != kLeituraAceita) {
    Log("  <- A impressora não iniciou a leitura da memória.");
    estado_ = Estado::Encerrando;
    return;
  }
  estado_ = Estado::AguardandoInicio;
  Log("  -> Aguardando início da leitura das Memórias");
}

bool LeituraBinaria::Passo() {
  if (emPasso_) return estado_ != Estado::Fim;
  Reentrada guarda(emPasso_);
  int32_t fim = 0;
  switch (estado_) {
    case Estado::AguardandoInicio:
      AguardaInicio();
      break;
    case Estado::Leitura:
      if (Acompanha(&fim)) {
        FimDaLeitura(fim);
        // Only a whole reading is generated from.
        if (fim == kLeituraTerminada) {
          IniciaGeracao();
        } else {
          estado_ = Estado::Encerrando;
        }
      }
      break;
    case Estado::Geracao:
      if (Acompanha(&fim)) estado_ = Estado::Encerrando;
      break;
    case Estado::Encerrando:
      Encerra();
      break;
    case Estado::Parado:
    case Estado::Fim:
      break;
  }
  return estado_ != Estado::Fim;
}

void LeituraBinaria::Interrompe() {
  if (estado_ == Estado::AguardandoInicio || estado_ == Estado::Leitura) {
    LogaMensagens();
    tdm_->CancelaLeitura();
    Log("  <- Leitura das memórias cancelada!");
  }
  relataAoEncerrar_ = estado_ == Estado::Geracao;
  if (estado_ != Estado::Parado && estado_ != Estado::Fim) estado_ = Estado::Encerrando;
}

void LeituraBinaria::AguardaInicio() {
  bool pollerAtivo = tdm_->FonteAtiva();
  int32_t status = tdm_->LeStatus();
  // A reading too quick to be seen starting is followed from its end status.
  if (tdm_->AguardaInicioLeitura() || status == kLeituraTerminada || status == kLeituraFalhou ||
      status == kLeituraCancelada) {
    IniciaAcompanhamento();
    return;
  }
  if (pollerAtivo && Agora() - desde_ < esperas::kLimiteInicio) return;
  // No memory file comes from a reading that never started: there is nothing to generate from.
  tdm_->CancelaLeitura();
  LogaMensagens();
  Log("  <- A impressora não iniciou a leitura da memória.");
  estado_ = Estado::Encerrando;
}

void LeituraBinaria::IniciaAcompanhamento() {
  TProgresso::Valores valores = tdm_->LeValores();
  maximo_ = valores.total;
  posicao_ = 0;
  statusAnterior_ = static_cast<int16_t>(valores.status);
  LogaMensagens();
  MarcaMudanca(valores);
  estado_ = Estado::Leitura;
}

bool LeituraBinaria::Acompanha(int32_t* fim) {
  // Whether the source still runs is read before its values: a source that had ended by then
  // shows its last values.
  bool fonteAtiva = tdm_->FonteAtiva();
  if (maximo_ > 0) {
    posicao_ = tdm_->LePosicao() + 1;
  } else {
    maximo_ = tdm_->LeTotal();
  }
  TProgresso::Valores valores = tdm_->LeValores();
  int32_t status = static_cast<int16_t>(valores.status);
  if (status != statusAnterior_) {
    statusAnterior_ = status;
    maximo_ = valores.total;
    posicao_ = 0;
  }
  LogaMensagens();
  if (FimDoAcompanhamento(status)) {
    *fim = status;
    return true;
  }
  if (valores.status != visto_.status || valores.posicao != visto_.posicao ||
      valores.mensagem != visto_.mensagem) {
    MarcaMudanca(valores);
  } else if (Agora() - desde_ >= esperas::kLimiteSemMudanca || !fonteAtiva) {
    if (estado_ == Estado::Leitura) tdm_->CancelaLeitura();
    Log("  <- Erro inesperado!");
    *fim = 0;
    return true;
  }
  return false;
}

void LeituraBinaria::FimDaLeitura(int32_t status) {
  if (status == kLeituraTerminada) Log("  <- Leitura das memórias realizada com sucesso!");
  if (status == kLeituraFalhou) Log("  <- Leitura das memórias finalizada com erro!");
  if (status == kLeituraCancelada) Log("  <- Leitura das memórias cancelada!");
}

void LeituraBinaria::IniciaGeracao() {
  tdm_->GeraAtoCotepe(pedido_.arquivoUnico ? 1 : 0, pedido_.inicio, pedido_.fim);
  statusAnterior_ = tdm_->LeStatus();
  MarcaMudanca(tdm_->LeValores());
  estado_ = Estado::Geracao;
}

void LeituraBinaria::Encerra() {
  // A generation asked to stop ends after its file under way, and says how that file went.
  if (relataAoEncerrar_) LogaMensagens();
  tdm_->PedeParada();
  if (tdm_->ThreadsAtivas()) return;
  tdm_.reset();
  estado_ = Estado::Fim;
}

void LeituraBinaria::LogaMensagens() {
  for (const std::string& mensagem : tdm_->MensagensNovas()) Log("  -> " + mensagem);
}

void LeituraBinaria::MarcaMudanca(const TProgresso::Valores& valores) {
  visto_ = valores;
  desde_ = Agora();
}

}  // namespace nimbral
