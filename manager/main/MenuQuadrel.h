// The main window's picture menu: the table of nine groups and 68 items, and the rules of
// choosing a group and an item. The window (TfrmQuadrel) shows it and does what the rules return.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nimbral {

// The five operations an item can run directly after a Yes/No question.
struct OperacaoDireta {
  const char* pergunta;
  const char* linhaInicial;
  const char* chamada;  // the call-layer wrapper, "ECF_AbrePortaSerial"
  bool fechaComFalha;   // on failure also writes "<- " + MsgFalha
};

extern const OperacaoDireta Conectar, Desconectar, AbrirGaveta, CancelarCupom, SegundaVia;

class Janela;

// True when this build has the operation's wrapper (its library function exists).
bool OperacaoDisponivel(const OperacaoDireta& operacao);

// Asks the question (caption "Nimbral"); on Yes writes the start line, makes the one call,
// reports its result with VerificaRetorno and writes the closing line: "<- " + MsgSucesso, or on
// failure "<- " + MsgFalha for the operations so marked (the others end with the error line).
// Returns false when the user answered No.
bool ExecutaOperacaoDireta(const OperacaoDireta& operacao, Janela& janela);

struct ItemMenu {
  const char* texto;             // the hotkey letter in parentheses: "(C)onectar"
  const char* pagina = nullptr;  // page class run by the launcher
  const OperacaoDireta* direta = nullptr;
  int ajuda = 0;                  // help context the page carries when shown
  int tag = -1;                   // the launcher sets the page's Tag (-1: left alone)
  const char* legenda = nullptr;  // the launcher's caption for the page
};

struct GrupoMenu {
  const char* titulo;  // "Operações"
  const char* imagem;  // picture name: "operacoes"
  int ajudaMenu;       // help context of the menu while the group is current
  std::vector<ItemMenu> itens;
};

// Groups 1..9 are TabelaMenu()[0..8].
const std::vector<GrupoMenu>& TabelaMenu();

// The hotkey of an item: the letter in parentheses, in capitals.
char Atalho(const ItemMenu& item);

// Sizes of the group pictures (button and title), in pixels.
inline constexpr int kLarguraBotao = 201, kAlturaBotao = 28;
inline constexpr int kLarguraTitulo = 560, kAlturaTitulo = 36;

// Picture files of a group, relative to the current directory.
std::string ImagemNormal(int grupo);     // "Imagens/01 - menu_ecf.jpg"
std::string ImagemDestacada(int grupo);  // "Imagens/01 - menu_ecf_f2.jpg"
std::string ImagemTitulo(int grupo);     // "Imagens/01 - titulo_menu_ecf.jpg"

// The menu's state and rules. Groups are numbered 1..9, items from 0 in list order.
class MenuQuadrel {
 public:
  // disponivel tells whether an item can run in this build (its page or its library function
  // exists); an item that cannot is shown disabled and choosing it does nothing.
  explicit MenuQuadrel(std::function<bool(const ItemMenu&)> disponivel);

  int MenuAtual() const { return menuAtual_; }
  int MenuUltimaOperacao() const { return menuUltimaOperacao_; }
  int ItemUltimaOperacao() const { return itemUltimaOperacao_; }
  const GrupoMenu& Grupo() const { return TabelaMenu()[menuAtual_ - 1]; }
  // Hotkey letters of the current group, one per item, in list order.
  std::string Atalhos() const;
  bool Disponivel(int item) const;

  // Makes grupo current. False when it already is (nothing happens). When a page was embedded
  // (the window frees it) the last item run is forgotten.
  bool SelecionaGrupo(int grupo, bool paginaEmbutida);

  // Choosing item i of the current group (a click, Enter or Alt+letter). nullptr when nothing
  // happens: no item, an item not available, or the item last run in this group. Otherwise the
  // item becomes the last one run and is returned for the window to run.
  const ItemMenu* EscolheItem(int i);

  // After a page failed to open: the same item can be chosen again at once.
  void EsqueceUltimoItem() { itemUltimaOperacao_ = -1; }

  // The item of an Alt+letter (the key as a capital letter or digit), -1 when none has it.
  int ItemDoAtalho(char tecla) const;

  // Help context while no page is shown: the group's, 0 for the help contents.
  int ContextoAjudaMenu() const { return Grupo().ajudaMenu; }

 private:
  std::function<bool(const ItemMenu&)> disponivel_;
  int menuAtual_ = 1;
  int menuUltimaOperacao_ = -1;
  int itemUltimaOperacao_ = -1;
};

}  // namespace nimbral
