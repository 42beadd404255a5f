// The configuration page's logic: the [Sistema] keys and [ECF] UF of SARVO.INI in the program
// folder, as the page's controls hold them. No screen: the page widget (UConfiguracoes) shows
// `controles` and copies the user's edits back before each action. Texts are UTF-8; the file holds
// cp1252.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbral {

class Janela;

// A drop-down list with no free text.
struct ListaEscolha {
  std::vector<std::string> itens;
  int indice = -1;  // -1: nothing selected

  // The selected item's text; empty when nothing is selected.
  std::string Texto() const;
  // Selects the item equal to texto (ASCII case ignored when semCaixa); false when none matches,
  // leaving the selection as it was.
  bool Seleciona(std::string_view texto, bool semCaixa = false);
  // Selects the item equal to a value read from the file; a value the list lacks becomes an extra
  // last item, selected, so a save writes it back unchanged (the extra of an earlier load is
  // dropped first).
  void SelecionaGuardado(std::string_view texto, bool semCaixa = false);

  bool comExtra = false;  // the last item is a stored value the list lacks
};

struct ControlesConfiguracao {
  ListaEscolha modeloImp, porta, baudRate, sangria, suprimento, sincronismoGav, uf;
  std::string diretorioTemp, diretorioNFP, timeOutRedZ, timeOutComandos, espacamento;
  bool checaCTS = false, geraNFP = false, log = false, corte = false, icmsCupom = false,
       lmfAutomatica = false, ajusteRelogio = false;
};

class Configuracoes {
 public:
  // encerra ends the program (the restart question's Yes).
  Configuracoes(Janela& janela, std::function<void()> encerra);

  ControlesConfiguracao controles;

  // The port list := the serial ports the system lists, in its order.
  void PreenchePortas();
  void PreenchePortas(std::vector<std::string> portas);
  // Loads the controls from the file (page defaults for what is missing) and logs it.
  void CarregaConfiguracoes();
  // Asks, then writes every key; after a save, asks whether to end the program. True when the
  // file was written.
  bool SalvaConfiguracoes();
  // The defaults into the controls ("Restaurar Padrão" then saves).
  void PoeValoresPadrao();
  void RestauraPadrao();
  // The folder buttons: the chosen folder into the field; a cancel leaves it as it was.
  void ExploraPath();
  void ExploraNFP();

  // SARVO.INI in the program folder.
  static std::string Arquivo();

 private:
  void ExploraPasta(std::string& campo);

  Janela& janela_;
  std::function<void()> encerra_;
};

}  // namespace nimbral
