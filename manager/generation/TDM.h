// TTDM drives one binary reading of the printer's memories (libLeitura.so) and the ATO COTEPE
// generation that follows it (libATO17.so). TStatusTDM polls the reading's status on a thread of
// its own. The page's thread calls TTDM; the threads report only through their TProgresso.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "manager/generation/AtoCotep.h"
#include "manager/generation/Progresso.h"

namespace nimbral {

// DLLReadLeMemorias's result when it started the reading.
inline constexpr int32_t kLeituraAceita = 0;
// Status codes of a reading (libLeitura.so's record).
inline constexpr int32_t kLeituraIniciada = 96;
inline constexpr int32_t kLeituraLendo = 112;
inline constexpr int32_t kLeituraTerminada = 256;
inline constexpr int32_t kLeituraFalhou = 512;
inline constexpr int32_t kLeituraCancelada = 1024;

class TStatusTDM final : public TProgresso {
 public:
  // Created suspended: Inicia() starts the polling.
  TStatusTDM() = default;
  ~TStatusTDM() override { Encerra(); }

  // One poll: DLLReadStatus into a fresh record, its values into the progress. False when the
  // status could not be read (the message then says so and the poller ends).
  bool LeStatusLeitura();

 protected:
  void Execute() override;
};

class TTDM {
 public:
  // Folder and texts UTF-8; the folder gets a trailing separator when it has none.
  TTDM(std::string porta, std::string pasta, std::string arquivo, std::string numeroSerie);
  // Asks both threads to stop and waits for them: the poller ends within one pause, the generator
  // after its file under way. A reading started here and not seen to end is cancelled first.
  ~TTDM();
  TTDM(const TTDM&) = delete;
  TTDM& operator=(const TTDM&) = delete;

  void DefineNumeroSerie(std::string numeroSerie) { numeroSerie_ = std::move(numeroSerie); }
  void DefinePasta(std::string pasta);
  void DefineFlagLeitura(bool flag) { flagLeitura_ = flag; }
  const std::string& Pasta() const { return pasta_; }
  // Folder + memory file name: where the reading writes and the generation reads.
  std::string CaminhoMemoria() const { return pasta_ + arquivo_; }

  // Starts the poller, makes it the progress source and calls DLLReadLeMemorias (flag 1 or 0);
  // that call's result.
  int32_t LeMemorias();
  // True once the reading is seen to have started (status 96 or 112). The page waits on it by
  // its ticks, with its own bound.
  bool AguardaInicioLeitura() const;
  // Stops a running reading (DLLReadCancelaLeitura).
  void CancelaLeitura();
  // Starts the generation for the period (mode 1: one file, else one per day) from the memory
  // file and makes it the progress source. 0.
  int32_t GeraAtoCotepe(int modo, Data inicio, Data fim);

  // The progress source of the moment: nothing, then the poller, then the generator.
  const TProgresso* Fonte() const { return fonte_; }
  TProgresso::Valores LeValores() const;
  int16_t LeStatus() const { return static_cast<int16_t>(LeValores().status); }
  int32_t LeTotal() const { return LeValores().total; }
  int32_t LePosicao() const { return LeValores().posicao; }
  // The source's queued messages (see TProgresso::MensagensNovas).
  std::vector<std::string> MensagensNovas();
  // False once the source's thread has ended (a poller that failed, a generator that finished).
  bool FonteAtiva() const { return fonte_ && fonte_->Ativo(); }
  // True while the poller or the generator still runs.
  bool ThreadsAtivas() const;
  // Asks both threads to stop without waiting.
  void PedeParada();

 private:
  std::string porta_ = "COM1";
  std::string pasta_;
  std::string arquivo_ = "Leitura.TDM";
  std::string numeroSerie_;
  bool flagLeitura_ = true;
  bool leituraIniciada_ = false;
  std::unique_ptr<TStatusTDM> poller_ = std::make_unique<TStatusTDM>();
  std::unique_ptr<TAtoCotep> ato_;
  TProgresso* fonte_ = nullptr;
};

}  // namespace nimbral
