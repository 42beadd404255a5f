/*
 * Runs a reading through the outside functions while a poller thread copies the library's status
 * record into a TProgresso at each pause. fonte_ decides whose progress the page sees: LeMemorias
 * points it at the poller, GeraAtoCotepe later at the generator. The poller goes on through the
 * generation until PedeParada or the destructor stops it, or a poll fails.
 */
#include "manager/generation/TDM.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "manager/calls/Texto1252.h"
#include "manager/generation/DeclaracoesTDM.h"
#include "manager/generation/Esperas.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace nimbral {

namespace {

// The record's message: single-byte text, blank-padded, not terminated (a NUL ends it early).
std::string MensagemDoRegistro(const StatusLeitura& registro) {
  // The view is bounded by the field's size because no terminator is promised. For "  Lendo   "
  // the first non-blank is at 2 and the last at 6, so 5 characters remain; an all-blank field
  // gives an empty text.
  std::string_view texto(registro.mensagem, sizeof registro.mensagem);
  texto = texto.substr(0, texto.find('\0'));
  std::size_t inicio = texto.find_first_not_of(' ');
  if (inicio == std::string_view::npos) return {};
  texto = texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
  return Texto1252::DeBytes(std::string(texto)).Utf8();
}

bool FimDeLeitura(int32_t status) {
  return status == kLeituraTerminada || status == kLeituraFalhou || status == kLeituraCancelada;
}

}  // namespace

bool TStatusTDM::LeStatusLeitura() {
  StatusLeitura registro{};
  registro.tamanho = STATUS_LEITURA_TAMANHO;
  std::memset(registro.mensagem, ' ', sizeof registro.mensagem);
  if (FuncoesTDM().DLLReadStatus(&registro) != 0) {
    DefineMensagem("Falha na leitura do Status da DLL");
    return false;
  }
  Valores valores;
  valores.status = registro.status;
  valores.resultado = registro.resultado;
  valores.total = registro.total;
  valores.posicao = registro.posicao;
  valores.mensagem = MensagemDoRegistro(registro);
  DefineValores(valores);
  return true;
}

void TStatusTDM::Execute() {
  while (!Terminado()) {
    // The stop request is looked at only between polls, so a stop can take one pause to be
    // noticed.
    if (!LeStatusLeitura()) return;
    platform::CurrentClock().SleepFor(esperas::kPausaStatus);
  }
}

TTDM::TTDM(std::string porta, std::string pasta, std::string arquivo, std::string numeroSerie)
    : porta_(std::move(porta)), arquivo_(std::move(arquivo)), numeroSerie_(std::move(numeroSerie)) {
  DefinePasta(std::move(pasta));
}

TTDM::~TTDM() {
  // Judged by the poller's last values, not by a new poll. CancelaLeitura clears leituraIniciada_,
  // so a reading already cancelled is not cancelled again here.
  if (leituraIniciada_ && !FimDeLeitura(poller_->Le().status)) CancelaLeitura();
  PedeParada();
  ato_.reset();
  poller_.reset();
}

void TTDM::DefinePasta(std::string pasta) {
  // An empty folder is replaced first, since back() needs a character to look at.
  if (pasta.empty()) pasta = platform::CurrentDirectory();
  if (pasta.back() != '\\' && pasta.back() != '/') pasta += '\\';
  pasta_ = std::move(pasta);
}

int32_t TTDM::LeMemorias() {
  poller_->Inicia();
  // fonte_ only observes; poller_ keeps the ownership.
  fonte_ = poller_.get();
  leituraIniciada_ = true;
  return FuncoesTDM().DLLReadLeMemorias(Texto1252::DeUtf8(porta_).Bytes().c_str(),
                                        Texto1252::DeUtf8(CaminhoMemoria()).Bytes().c_str(),
                                        Texto1252::DeUtf8(numeroSerie_).Bytes().c_str(),
                                        flagLeitura_ ? 1 : 0);
}

bool TTDM::AguardaInicioLeitura() const {
  int32_t status = LeStatus();
  return status == kLeituraIniciada || status == kLeituraLendo;
}

void TTDM::CancelaLeitura() {
  leituraIniciada_ = false;
  FuncoesTDM().DLLReadCancelaLeitura();
}

int32_t TTDM::GeraAtoCotepe(int modo, Data inicio, Data fim) {
  ato_ = std::make_unique<TAtoCotep>(pasta_, arquivo_, numeroSerie_);
  ato_->Gera(modo, inicio, fim);
  // From here MensagensNovas empties the generator's queue, so what the poller still had queued
  // must have been fetched before.
  fonte_ = ato_->Gerador();
  return 0;
}

TProgresso::Valores TTDM::LeValores() const {
  return fonte_ ? fonte_->Le() : TProgresso::Valores{};
}

std::vector<std::string> TTDM::MensagensNovas() {
  return fonte_ ? fonte_->MensagensNovas() : std::vector<std::string>{};
}

bool TTDM::ThreadsAtivas() const {
  return poller_->Ativo() || (ato_ && ato_->Gerador() && ato_->Gerador()->Ativo());
}

void TTDM::PedeParada() {
  poller_->Termina();
  if (ato_ && ato_->Gerador()) ato_->Gerador()->Termina();
}

}  // namespace nimbral
