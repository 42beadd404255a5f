// The logic of the command-sequence page: the catalogue, the current sequence, saved sequences
// and the run. The widget (USeqComandos1) mirrors the sequence in its list after each action.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/pages/kit/PageLogic.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/TComando.h"

namespace nimbral {

class SeqComandos : public PageLogic {
 public:
  // pastaPrograma ends in '/': the catalogue files and the folder Sequencias are there.
  explicit SeqComandos(std::string pastaPrograma);

  // Opens the parameter dialog on a command (the widget installs it; tests script it).
  std::function<void(TComando&)> EditaParametros;

  // Loads the catalogue; a failure is shown and false returned (earlier categories kept).
  bool CarregaCatalogo();
  const Catalogo& catalogo() const { return catalogo_; }
  // False for a catalogue row whose library function this build lacks (listed disabled).
  bool ComandoDisponivel(int categoria, int indice) const;

  const std::vector<std::unique_ptr<TComando>>& Sequencia() const { return sequencia_; }

  // Adds the catalogue's command (category, index): parses its line, appends it, then says it has
  // no parameters or opens the dialog and takes the dialog's parameter count. A line that cannot
  // be parsed is shown and nothing is added. True when added.
  bool Adiciona(int categoria, int indice);
  // The parameter dialog on an entry (-1: none selected, which is said).
  void Parametros(int indice);
  // Asks, then removes the entry; true when removed.
  bool Remove(int indice);
  // Moves the entry one place (delta -1 or +1) when it can; true when moved.
  bool Move(int indice, int delta);
  void Limpa();
  // The sequence changed since it was opened, cleared to empty or saved.
  bool Alterada() const { return alterada_; }
  // Leaving the page: a changed sequence asks "Salvar alterações?"; Sim saves under nome (as
  // Salva), Não leaves it unsaved, Cancelar stays. True when the page may be left; salvando is set
  // when the user chose Sim.
  bool Sai(std::string& nome, bool& salvando);

  std::vector<std::string> SequenciasSalvas() const { return ListaSequenciasSalvas(); }
  // Saves under nome (trimmed in place). True when saved; every failure is said.
  bool Salva(std::string& nome);
  // Asks, then deletes the saved file; true on Yes.
  bool Exclui(const std::string& arquivo);
  // Reads the saved file into the sequence, asking whether to merge when it holds commands.
  // True when the whole file was read.
  bool Abre(const std::string& arquivo);

  // Runs the sequence: passes from the text (1 when it is no integer), each command through
  // TrataComando after seleciona(index); in step mode asks before each command but the very
  // first. An error that ends the run is shown; Para ends it after the current command.
  void Executa(const std::string& passes, bool passoAPasso,
               const std::function<void(int)>& seleciona = {});
  bool Executando() const { return executando_; }
  // "Parar" (PageLogic::Para): the run ends once the command under way has returned.

 private:
  std::vector<std::string> ListaSequenciasSalvas() const;
  std::string pasta_;
  Catalogo catalogo_;
  std::vector<std::unique_ptr<TComando>> sequencia_;
  bool executando_ = false;
  bool alterada_ = false;
};

}  // namespace nimbral
