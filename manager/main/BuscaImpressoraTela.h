// BuscaTela over the main window's widgets: the status box, panel 1 of the status bar and the
// splash window.
#pragma once

#include "manager/main/BuscaImpressora.h"

class QLabel;
class QProgressBar;

namespace nimbral {

class TformSplash;

// The widgets of the status box (GroupBox1) and the status bar that the search writes.
struct WidgetsStatus {
  QLabel* ConexaoImpressora = nullptr;
  QLabel* SensorPapel = nullptr;
  QLabel* StatusCupom = nullptr;
  QLabel* StatusRedZ = nullptr;
  QLabel* StatusIntervencao = nullptr;
  QLabel* strStatusMFD = nullptr;
  QProgressBar* StatusMFD = nullptr;
  QLabel* PainelStatus = nullptr;  // panel 1 of StatusBar1
};

class BuscaImpressoraTela : public BuscaTela {
 public:
  // splash may be null (no splash: the search then shows no progress).
  BuscaImpressoraTela(const WidgetsStatus& widgets, TformSplash* splash)
      : widgets_(widgets), splash_(splash) {}

  void MostraStatusImpressora(const std::string& texto) override;
  void HabilitaRotulo(RotuloStatus rotulo, bool habilitado) override;
  void PintaRotulo(RotuloStatus rotulo, CorRotulo cor) override;
  void EscreveRotulo(RotuloStatus rotulo, const std::string& texto) override;
  void MostraMFD(int64_t maximo, int64_t posicao, const std::string& texto) override;
  bool SplashVisivel() const override;
  void TextoSplash(const std::string& texto) override;
  void MostraProgresso(int minimo, int maximo) override;
  void AvancaProgresso() override;
  void TerminaProgresso() override;

 private:
  QLabel* Rotulo(RotuloStatus rotulo) const;

  WidgetsStatus widgets_;
  TformSplash* splash_;
};

}  // namespace nimbral
