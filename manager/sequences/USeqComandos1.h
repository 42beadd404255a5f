// The page "Scripts e Desenvolvimento" (TfrmSeqComandos): compose a sequence of library commands
// from the catalogue, edit their parameters, save, open, merge and delete saved sequences, and run
// the sequence. Its logic is SeqComandos.
#pragma once

#include <vector>

#include "manager/pages/kit/PageWidget.h"
#include "manager/sequences/SeqComandos.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace nimbral {

class TfrmSeqComandos : public PageWidget {
  Q_OBJECT

 public:
  TfrmSeqComandos();

  void Abre() override;
  // A changed sequence asks whether to save it first (under the name typed in the name field).
  bool PodeSair() override;
  SeqComandos& logica() { return logica_; }

 private:
  void List_TipoComandosClick();
  void List_ComandosDblClick();
  void btRemoverComandoClick();
  void btLerParametrosClick();
  void MoveSelecionado(int delta);
  void btLimparSequenciaClick();
  void btSalvarSequenciaMostra();
  void btSalvarSequenciaClick();
  void btExcluirArquivoClick();
  void btAbrirSequenciaClick();
  void btExecutarSequenciaClick();
  void BitBtn1Click();

  void PegarSequencias();
  void MostraSequencia(int selecionado);
  void ValidaUpDown();
  int Selecionado() const;
  void Edita(TComando& comando);
  void HabilitaEdicao(bool habilita);

  SeqComandos logica_;
  std::vector<bool> estadoAntes_;  // the dependent buttons' state before a run
  QListWidget* List_TipoComandos_;
  QListWidget* List_Comandos_;
  QPushButton* btAdicionarComando_;
  QPushButton* btRemoverComando_;
  QListWidget* ListSequenciaAtual_;
  QToolButton* btUp_;
  QToolButton* btDown_;
  QPushButton* btLerParametros_;
  QLabel* DicaLeParametros_;
  QPushButton* btLimparSequencia_;
  QPushButton* btSalvarSequencia_;
  QLabel* lblNomeArquivo_;
  QLineEdit* edtNomeArquivo_;
  QPushButton* btExecSalvar_;
  QListWidget* List_SequenciasSalvas_;
  QPushButton* btAbrirSequencia_;
  QPushButton* btExcluirArquivo_;
  QCheckBox* chkExecPassos_;
  QLineEdit* edtNumExecucoes_;
  QPushButton* btExecutarSequencia_;
  QPushButton* btPararSequencia_;
  QPushButton* BitBtn1_;
};

}  // namespace nimbral
