/*
 * Runs a descendant's Execute on one thread and passes its progress to a reader under a single
 * lock. The values show only the latest state, while texts also go into a queue, so a reader that
 * looks rarely still gets each message.
 */
#include "manager/generation/Progresso.h"

namespace nimbral {

TProgresso::~TProgresso() {
  Encerra();
}

void TProgresso::Inicia() {
  if (thread_.joinable() || ativo_) return;
  // Set before the thread exists, so Ativo() is already true when Inicia returns.
  ativo_ = true;
  thread_ = std::thread(&TProgresso::Corpo, this);
}

void TProgresso::Corpo() {
  // Nothing thrown may leave a thread: an activity that fails ends as one that stopped.
  try {
    Execute();
  } catch (...) {
  }
  // In this order, a reader that sees Ativo() false also finds Terminado() true.
  terminado_ = true;
  ativo_ = false;
}

void TProgresso::Encerra() {
  Termina();
  if (thread_.joinable()) thread_.join();
}

TProgresso::Valores TProgresso::Le() const {
  std::lock_guard<std::mutex> trava(trava_);
  return valores_;
}

std::vector<std::string> TProgresso::MensagensNovas() {
  std::lock_guard<std::mutex> trava(trava_);
  std::vector<std::string> novas(fila_.begin(), fila_.end());
  fila_.clear();
  return novas;
}

void TProgresso::DefineTotal(int32_t total) {
  std::lock_guard<std::mutex> trava(trava_);
  valores_.total = total;
}

void TProgresso::DefinePosicao(int32_t posicao) {
  std::lock_guard<std::mutex> trava(trava_);
  valores_.posicao = posicao;
}

void TProgresso::DefineMensagem(const std::string& mensagem) {
  std::lock_guard<std::mutex> trava(trava_);
  TrocaMensagem(mensagem);
}

void TProgresso::DefineEstado(int32_t status, const std::string& mensagem) {
  std::lock_guard<std::mutex> trava(trava_);
  valores_.status = status;
  TrocaMensagem(mensagem);
}

void TProgresso::DefineValores(const Valores& valores) {
  std::lock_guard<std::mutex> trava(trava_);
  // Must come before the assignment: once valores_ holds the new message, the comparison would
  // find it unchanged and queue nothing.
  TrocaMensagem(valores.mensagem);
  valores_ = valores;
}

void TProgresso::TrocaMensagem(const std::string& mensagem) {
  if (mensagem == valores_.mensagem) return;
  valores_.mensagem = mensagem;
  fila_.push_back(mensagem);
}

void TProgresso::DefineResultado(int32_t resultado) {
  std::lock_guard<std::mutex> trava(trava_);
  valores_.resultado = resultado;
}

}  // namespace nimbral
