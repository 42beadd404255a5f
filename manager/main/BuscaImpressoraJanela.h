// Ties the printer search to the main window: the splash window shown modally when the window is
// first shown, before it appears (the search runs from the splash's timer, so the window takes no
// input until the search has ended), and the search again, without splash, on every click on the
// status box GroupBox1 or one of its labels (GroupBox1Click).
//
// The window's widgets are found by their object names: GroupBox1, ConexaoImpressora, SensorPapel,
// StatusCupom, StatusRedZ, StatusIntervencao, strStatusMFD, StatusMFD and PainelStatus1 (panel 1
// of the status bar).
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "manager/main/BuscaImpressora.h"
#include "manager/main/BuscaImpressoraTela.h"
#include "manager/main/Splash.h"  // complete for the default argument at every call

class QWidget;

namespace nimbral {

class BuscaImpressoraJanela : public QObject {
  Q_OBJECT

 public:
  // portaSelecionada and timeOutComandos are the window's fields; both must outlive this object.
  // splash: one the program has shown already (TformSplash::MostraJa), else one is made here.
  BuscaImpressoraJanela(QWidget& janela, std::string& portaSelecionada,
                        const std::string& timeOutComandos,
                        std::unique_ptr<TformSplash> splash = nullptr);
  ~BuscaImpressoraJanela() override;

  // Shows formSplash modally; returns when the search has ended and the splash has closed. Runs
  // by itself on the window's first show.
  void MostraSplash();
  void DetectaImpressora();
  TformSplash& Splash() { return *splash_; }
  // Work that waits (opening the database) run once, on the splash's first tick, before the
  // search: the splash is on screen while it runs.
  void AntesDaBusca(std::function<void()> trabalho) { antesDaBusca_ = std::move(trabalho); }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QWidget* janela_;
  QWidget* caixaStatus_ = nullptr;
  bool mostrada_ = false;
  std::function<void()> antesDaBusca_;
  std::unique_ptr<TformSplash> splash_;
  std::unique_ptr<BuscaImpressoraTela> tela_;
  std::unique_ptr<BuscaImpressora> busca_;
};

}  // namespace nimbral
