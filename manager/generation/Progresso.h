// TProgresso: the progress of one background activity (a reading's status poller, an ATO COTEPE
// generation) and the thread that runs it. The activity's thread writes the five values, the
// page's thread reads them; every write and read holds the object's lock, so a reader never sees
// a message while it is being replaced, and Le() gives the five values of one moment.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nimbral {

class TProgresso {
 public:
  struct Valores {
    int32_t status = 0;
    int32_t total = 0;
    int32_t posicao = 0;
    std::string mensagem;  // UTF-8
    int32_t resultado = 0;
  };

  TProgresso() = default;
  // Waits for the thread. A descendant calls Encerra() in its own destructor, so its body never
  // runs on a half-destroyed object; this is the last guard.
  virtual ~TProgresso();
  TProgresso(const TProgresso&) = delete;
  TProgresso& operator=(const TProgresso&) = delete;

  // Starts the thread (once; later calls do nothing).
  void Inicia();
  // Asks the thread to stop; the body decides when it looks.
  void Termina() { terminado_ = true; }
  // True once the thread was asked to stop or has stopped by itself.
  bool Terminado() const { return terminado_; }
  // True from Inicia() until the body has returned.
  bool Ativo() const { return ativo_; }

  Valores Le() const;
  // The messages set since the last call, each once, oldest first (a message set again while it is
  // the current one is not queued again).
  std::vector<std::string> MensagensNovas();

  void DefineTotal(int32_t total);
  void DefinePosicao(int32_t posicao);
  void DefineMensagem(const std::string& mensagem);
  void DefineResultado(int32_t resultado);
  // A status and its message at once: a reader never sees the one without the other.
  void DefineEstado(int32_t status, const std::string& mensagem);
  // All five at once (a status poll).
  void DefineValores(const Valores& valores);

 protected:
  virtual void Execute() = 0;
  // Termina, then waits for the thread to end.
  void Encerra();

 private:
  void Corpo();
  void TrocaMensagem(const std::string& mensagem);  // with the lock held

  mutable std::mutex trava_;
  Valores valores_;
  std::deque<std::string> fila_;
  std::atomic<bool> terminado_{false};
  std::atomic<bool> ativo_{false};
  std::thread thread_;
};

}  // namespace nimbral
