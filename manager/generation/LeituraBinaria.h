// One run of the binary path (GeraPorLeituraBinaria of the generation page) as a state machine
// that the page's timer drives on the page's own thread: start the reading, wait for it to start,
// follow it, start the ATO COTEPE generation when it ended whole (a failed or cancelled reading
// leaves nothing to generate from), follow it, free the
// driver once its threads have ended. No step sleeps or runs a nested event loop; every wait is
// bounded (Esperas.h). Log lines go to the main window's user log.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "manager/generation/TDM.h"

namespace nimbral {

struct PedidoLeituraBinaria {
  std::string pasta;        // UTF-8
  std::string porta;        // "COM1"
  std::string numeroSerie;  // as read from the printer, trailing blanks removed
  bool arquivoUnico = false;
  Data inicio;
  Data fim;
};

class LeituraBinaria {
 public:
  explicit LeituraBinaria(PedidoLeituraBinaria pedido);
  // Frees the driver: a reading still running is cancelled, the threads are waited for.
  ~LeituraBinaria();
  LeituraBinaria(const LeituraBinaria&) = delete;
  LeituraBinaria& operator=(const LeituraBinaria&) = delete;

  // Deletes an earlier memory file of this serial in the folder (so a failed or cancelled
  // reading never leaves the generation an old one), starts the reading in the background and
  // begins waiting for it.
  void Comeca();
  // One tick. False once the run has ended.
  bool Passo();
  // "Parar": a reading under way is cancelled (and says so) and no generation follows; a
  // generation ends after the file under way; the next ticks wait for the threads and end the
  // run.
  void Interrompe();
  bool Terminou() const { return estado_ == Estado::Fim; }

  // The progress bar: minimum 0, this maximum, the position kept inside the range.
  int Maximo() const { return maximo_ > 0 ? maximo_ : 0; }
  int Posicao() const;

  // The memory file name a serial gives: the serial without what could leave the folder, ".TDM".
  static std::string NomeMemoria(const std::string& numeroSerie);

 private:
  enum class Estado { Parado, AguardandoInicio, Leitura, Geracao, Encerrando, Fim };

  void AguardaInicio();
  void IniciaAcompanhamento();
  // One pass of the follow loop; true when the loop has ended (status in *fim, 0 after an error).
  bool Acompanha(int32_t* fim);
  void FimDaLeitura(int32_t status);
  void IniciaGeracao();
  void Encerra();
  void LogaMensagens();
  void MarcaMudanca(const TProgresso::Valores& valores);

  const PedidoLeituraBinaria pedido_;
  std::unique_ptr<TTDM> tdm_;
  Estado estado_ = Estado::Parado;
  bool emPasso_ = false;
  bool relataAoEncerrar_ = false;
  int maximo_ = 100;
  int posicao_ = 0;
  int32_t statusAnterior_ = 0;
  TProgresso::Valores visto_;
  std::chrono::steady_clock::time_point desde_;
};

}  // namespace nimbral
