// The canned-lines list of the pages that print free text: a list of lines kept in a cp1252 text
// file in the current directory ("EncerraDocumento.txt", "NaoFiscalVinculado.txt"), with a pop-up
// menu item "Excluir". The list changes on screen; the file only when the page saves it.
#pragma once

#include <QListWidget>

class QAbstractButton;
class QPlainTextEdit;
#include <string>
#include <vector>

namespace nimbral {

class LinhasCadastradas : public QListWidget {
  Q_OBJECT

 public:
  LinhasCadastradas(std::string arquivo, QWidget* parent = nullptr);

  const std::string& Arquivo() const { return arquivo_; }
  std::vector<std::string> Linhas() const;

  // Loads the file, one item per line; a missing file leaves the list empty.
  void Carrega();
  // Appends the lines (an empty last line of a memo is left out).
  void Cadastra(const QStringList& linhas);
  // Writes the list over the file. A failure shows the error and keeps the old file.
  bool Salva();
  // "Excluir": without a selection "Primeiro Selecione uma Linha"; else asks (caption titulo)
  // and on Yes removes the line from the list.
  void ExcluiSelecionada(const std::string& titulo = "Nimbral");
  // The selected line; without a selection shows "Primeiro Selecione uma Linha" and gives false.
  bool Selecionada(QString& linha) const;

  // The list beside the page's memo, each after a Yes (caption "Nimbral"): a double click appends
  // the selected line to the memo ("Deseja realmente adicionar a linha?"); cadastrar appends the
  // memo's lines to the list ("Deseja realmente cadastrar as linhas?"); salvar writes the list
  // over the file ("Deseja realmente salvar as linhas?").
  void LigaMemo(QPlainTextEdit* memo, QAbstractButton* cadastrar, QAbstractButton* salvar);

 private:
  std::string arquivo_;
};

}  // namespace nimbral
