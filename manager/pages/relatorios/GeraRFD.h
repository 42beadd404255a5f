// The logic of the RFD and ATO COTEPE generation page: the folder check, the run's start and
// closing lines, and the run itself as a machine the page's timer ticks (the binary path:
// LeituraBinaria; the text path: a worker thread, TrabalhoTexto, whose counter and result each
// tick reads). A run holds the main window's "operation running" state from its start to its
// closing line, so no menu choice frees the page or calls the library behind its threads.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "manager/generation/LeituraBinaria.h"
#include "manager/generation/TrabalhoTexto.h"
#include "manager/pages/kit/PageLogic.h"

namespace nimbral {

class GeraRFD : public PageLogic {
 public:
  struct Pedido {
    bool porReducao = false;  // "por Redução Z": the edits' Z numbers, else the pickers' dates
    bool binaria = false;     // "pela Leitura Binária", else "por Texto"
    bool arquivoUnico = false;
    Data inicio{};
    Data fim{};
    std::string inicioZ;
    std::string fimZ;
  };

  GeraRFD() = default;
  // A run still going on ends here: its reading is cancelled and its threads are waited for.
  ~GeraRFD() override = default;

  // Iniciar: checks (and on request creates) the folder, writes the start line and starts the
  // run. True when a run now goes on, which the page ticks with Passo; false when it ended at
  // once (closing line written).
  bool Inicia(const Pedido& pedido);
  // One tick of the run; false once it has ended (closing line written, operation released).
  bool Passo();
  bool Rodando() const { return rodando_; }

  // The progress bar: 0 to Maximo, Posicao inside the range.
  int Maximo() const;
  int Posicao() const;

  // Explorar: the [Sistema] PathRFD folder (default "C:\", the program folder) handed to
  // abrePasta (the desktop's file manager); a false answer shows "Erro ao abrir pasta!".
  static void Explora(const std::function<bool(const std::string&)>& abrePasta);

 private:
  struct Faixa {
    int primeira;
    int ultima;
  };

  // The Z numbers of "por Redução Z": a first above the last is refused in the user log, a text
  // that is no number in an error box naming it.
  std::optional<Faixa> FaixaDeReducoes(const Pedido& pedido);
  bool IniciaBinaria(const Pedido& pedido, const std::string& pasta);
  bool IniciaTexto(const Pedido& pedido);
  bool PassoTexto();
  void AvancaBarra(bool terminado);
  std::optional<Data> DataDaReducao(int reducao);
  void Termina();

  bool rodando_ = false;
  bool emPasso_ = false;
  bool interrompido_ = false;
  std::unique_ptr<LeituraBinaria> binaria_;
  // The text path: its worker and its own bar (the binary path's comes from LeituraBinaria).
  std::unique_ptr<TrabalhoTexto> texto_;
  int maximo_ = 100;
  int posicao_ = 0;
  // The reductions of a text run by reduction (0 by date).
  int reducoes_ = 0;
  // By date the bar steps once a second (the worker reports no progress), from 0 again past its
  // end; by reduction it counts the reductions handled.
  bool barraPorTempo_ = false;
  std::chrono::steady_clock::time_point proximoPasso_;
};

// A Z number as typed (digits, blanks around them allowed); nothing when it is not one.
std::optional<int> NumeroReducao(const std::string& texto);
// "dd/mm/yyyy" as a calendar date; nothing when it is not a valid date.
std::optional<Data> DataDDMMAAAA(const std::string& texto);

}  // namespace nimbral
