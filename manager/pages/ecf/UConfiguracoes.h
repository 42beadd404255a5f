// The configuration page ("Configurações"): shows Configuracoes' controls and runs its actions.
#pragma once

#include <functional>
#include <memory>

#include "manager/pages/ecf/Configuracoes.h"
#include "manager/pages/kit/PageWidget.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace nimbral {

class TfrmConfiguracoes : public PageWidget {
  Q_OBJECT

 public:
  // encerra ends the program after a save (the application's quit by default).
  explicit TfrmConfiguracoes(std::function<void()> encerra = {}, QWidget* parent = nullptr);
  ~TfrmConfiguracoes() override;

  // PreenchePortas, CarregaConfiguracoes, focus on the model list.
  void Abre() override;

  void SalvaConfiguracoes();
  void RestauraPadrao();
  void ExploraPath();
  void ExploraNFP();

 private:
  // controles -> widgets, and the user's edits back.
  void Mostra();
  void Le();

  std::unique_ptr<Configuracoes> logica_;
  QComboBox *cbModeloImp_, *cbPorta_, *cbBaudRate_, *cbSangria_, *cbSuprimento_, *cbSincornismoGav_,
      *cmbUF_;
  QLineEdit *edtDiretorioTemp_, *edtDiretorioNFP_, *edtTimOutRedZ_, *edtTimeOutComandos_,
      *edtEspacamento_;
  QRadioButton *rbSimCTS_, *rbNaoCTS_, *rbSimNFP_, *rbNaoNFP_, *rbSimLog_, *rbNaoLog_, *rbSimCorte_,
      *rbNaoCorte_, *rbSimICMSCupom_, *rbNaoICMSCupom_, *rbSimLMFAutomatica_, *rbNaoLMFAutomatica_,
      *rbSimAjusteRelogio_, *rbNaoAjusteRelogio_;
};

}  // namespace nimbral
