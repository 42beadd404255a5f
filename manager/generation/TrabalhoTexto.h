// The text path's workers of the generation page. Each run gets one thread, which calls the
// library's detail-tape conversion through the call layer and leaves what the page needs in
// atomics: whether it has finished, its result, and (by reduction) how many reductions it has
// handled. The page reads them on its ticks; it never blocks on the thread while it runs. A worker
// waits for its thread before it is freed; nothing is detached.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "manager/generation/AtoCotep.h"

namespace nimbral {

class TrabalhoTexto {
 public:
  // Waits for the thread: a conversion is never interrupted.
  virtual ~TrabalhoTexto();
  TrabalhoTexto(const TrabalhoTexto&) = delete;
  TrabalhoTexto& operator=(const TrabalhoTexto&) = delete;

  // True once the body has returned (its result is then final).
  bool Terminado() const { return terminado_.load(); }
  int32_t Resultado() const { return resultado_.load(); }
  int Tratadas() const { return tratadas_.load(); }
  // "Parar": a body of several calls makes no call after the one under way.
  void Para() { parar_ = true; }
  // Waits for the thread to end.
  void Espera();

 protected:
  TrabalhoTexto() = default;
  // Starts the thread on corpo (once). The body counts what it handled in the counter it is given
  // and returns the result; it must not reach the worker's own fields (they may be gone before
  // the thread is waited for), so it holds copies of its inputs.
  void Comeca(
      std::function<int32_t(std::atomic<int>& tratadas, const std::atomic<bool>& parar)> corpo);

 private:
  std::atomic<bool> terminado_{false};
  std::atomic<int32_t> resultado_{0};
  std::atomic<int> tratadas_{0};
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

// By date: RFD_ConvertedaMFDData with both dates as "ddmmyy"; the result is the library's.
class TGeraRFDDataThread final : public TrabalhoTexto {
 public:
  TGeraRFDDataThread(Data inicio, Data fim) : inicio_(inicio), fim_(fim) {}
  void Start();

 private:
  Data inicio_;
  Data fim_;
};

// By reduction: RFD_ConvertedaMFD for Z = primeira, primeira + 1, ... up to ultima, stopping after
// the first result other than 1 (a later success must not hide a failure) or when stopped; the
// result is the last call's. Created with its inputs, started by Start.
class TGeraRFDCRZThread final : public TrabalhoTexto {
 public:
  TGeraRFDCRZThread(int primeira, int ultima) : primeira_(primeira), ultima_(ultima) {}
  void Start();

 private:
  int primeira_;
  int ultima_;
};

}  // namespace nimbral
