// The printer search of the main window (DetectaImpressora): the port named by [Sistema] Porta
// first, then every listed serial port, each probed directly by TDirectComm; a port that passes is
// written into Porta, the library opens it again, and four library reads fill the status box.
// Runs on the user-interface thread; the log lines let pending window events run between steps,
// and each serial read blocks for at most the TimeOutComandos seconds.
//
// The class holds the rules; the user log lines go to frmQuadrel() (Janela.h), what the status box
// and the splash show goes through BuscaTela, which the main window implements and tests record.
// Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/main/DirectComm.h"

namespace nimbral {

// Labels of the status box that the search switches.
enum class RotuloStatus {
  ConexaoImpressora,
  SensorPapel,
  StatusCupom,
  StatusRedZ,
  StatusIntervencao
};
enum class CorRotulo { Preto, Vermelho };

class BuscaTela {
 public:
  virtual ~BuscaTela() = default;

  // Panel 1 of the status bar.
  virtual void MostraStatusImpressora(const std::string& texto) = 0;
  virtual void HabilitaRotulo(RotuloStatus rotulo, bool habilitado) = 0;
  virtual void PintaRotulo(RotuloStatus rotulo, CorRotulo cor) = 0;
  virtual void EscreveRotulo(RotuloStatus rotulo, const std::string& texto) = 0;
  // The MFD bar (maximum and position, in MB) and its label strStatusMFD.
  virtual void MostraMFD(int64_t maximo, int64_t posicao, const std::string& texto) = 0;

  // The splash window, while the start-up search runs in it.
  virtual bool SplashVisivel() const = 0;
  virtual void TextoSplash(const std::string& texto) = 0;
  // Shows the progress bar at its minimum, with step 1.
  virtual void MostraProgresso(int minimo, int maximo) = 0;
  virtual void AvancaProgresso() = 0;
  // Moves the bar to its end and repaints the splash.
  virtual void TerminaProgresso() = 0;
};

// Writes [Sistema] Porta := porta into SARVO.INI in the program folder, then has the library read
// its port settings again and test the port (ECF_AbrePortaSerial; its result is not used). When
// the file cannot be written it shows the error box of the main window instead and returns its
// text; an empty text when the port was written.
std::string TrocaPorta(const std::string& porta);

class BuscaImpressora {
 public:
  // Sent to a USB serial adapter, which must answer something before it counts as a printer.
  static constexpr const char* kTextoSonda =
      "{0;LeIndicador;NomeIndicador=\"IntervencaoTecnica\";}";
  static constexpr int kTimeOutPadrao = 6;

  // portaSelecionada: the main window's PortaSelecionada, the port tried first by the search,
  // then the port found. timeOutComandos: [Sistema] TimeOutComandos as the main window read it,
  // the probe's read time-out in whole seconds; any other text counts as 6.
  BuscaImpressora(BuscaTela& tela, std::string& portaSelecionada,
                  const std::string& timeOutComandos);

  // The search. A call made while a search is running (a click let through by the log's event
  // processing) returns at once. A SARVO.INI that cannot be written ends the search after its
  // error box, whose text closes the port's lines in the log.
  void DetectaImpressora();

  int TimeOutSegundos() const { return timeOut_; }

 private:
  bool TestaPorta(TDirectComm& comm, const std::string& porta);
  bool SondaPorta(TDirectComm& comm, const std::string& porta);
  void ProcuraImpressora(TDirectComm& comm);
  bool AtualizaStatus(const std::string& porta);
  bool VerificaPoucoPapel();
  bool LeituraIndicadores();
  bool StatusDaMFD();
  std::vector<std::string> ListaPortas() const;
  void Log(const std::string& linha);

  BuscaTela& tela_;
  int timeOut_;
  std::string& portaSelecionada_;
  bool procurando_ = false;
  bool interrompida_ = false;
  std::string naoGravou_;  // the error box's text when the port could not be written
};

}  // namespace nimbral
