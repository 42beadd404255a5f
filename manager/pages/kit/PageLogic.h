// The logic half of a page: what it calls, what it writes to the user log and what it asks. Plain
// C++, tested without a screen; the page's widget (PageWidget) reads its controls into the
// logic's calls and shows what they give back.
//
// Every action reports by one pattern in the user log:
//   "-> Emitindo Leitura X"            start line
//   "  <- Erro nº: ..."                VerificaRetorno's error line, on failure
//   "  -> Subtotal lido com sucesso!"  sub-lines of pages that make several calls
//   "<- Operação executada com Sucesso!" or "<- Operação falhou!"   closing line
// Texts are UTF-8; arguments of the call layer are cp1252 (Formulario converts the controls).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "manager/calls/Texto1252.h"
#include "manager/window/Janela.h"

namespace nimbral {

// How an action's last line is written.
enum class Fechamento {
  Padrao,       // "<- " + MsgSucesso or MsgFalha
  SemEspaco,    // "<-" + the text, without the blank
  SoNoSucesso,  // "<- " + MsgSucesso; a failure ends with VerificaRetorno's error line
  Nenhum,       // none: the body writes the action's last line itself
};

class PageLogic {
 public:
  PageLogic() = default;
  virtual ~PageLogic() = default;
  PageLogic(const PageLogic&) = delete;
  PageLogic& operator=(const PageLogic&) = delete;

  // The main window (frmQuadrel; a test installs its stand-in there).
  static Janela& janela() { return frmQuadrel(); }

  // One line to the user log.
  static void Log(const std::string& linha) { janela().AdicionaRetorno(linha); }

  // Runs one action of the page: nothing when an action of this page is still running (a second
  // click while the user log lets events through); else holds the main window's "operation
  // running" state, writes the start line (none when empty), runs corpo and writes the closing
  // line of its result. Returns corpo's result (false when nothing ran).
  bool Operacao(const std::string& linhaInicial, const std::function<bool()>& corpo,
                Fechamento fechamento = Fechamento::Padrao);
  // The usual action: Operacao with one call, its result through VerificaRetorno.
  bool Executa(const std::string& linhaInicial, const std::function<int32_t()>& chamada,
               Fechamento fechamento = Fechamento::Padrao);
  bool EmAndamento() const { return emAndamento_; }

  // "Parar" of a long page: the log says at once that the stop was asked (kParadaSolicitada);
  // the call under way runs to its end, the action then says what that call did (ArquivoDaParada
  // or its own lines), does nothing of what would follow it, and ends with kInterrompida (or its
  // own last line). A run that can be cancelled is cancelled. Each action starts unstopped.
  static constexpr const char* kParadaSolicitada =
      "  -> Parada solicitada: a chamada em curso termina e nada mais é feito";
  static constexpr const char* kInterrompida = "<- Operação interrompida";
  void Para();
  // What the call that ran on when the stop was asked did with its file: "  <- Arquivo X gerado."
  // or "  <- Arquivo X não gerado.".
  static void ArquivoDaParada(bool gerado, const std::string& arquivo);
  bool Parado() const { return parar_; }
  // Told true when an action starts and false when it ends (the page's "Parar" follows it).
  void AoAndar(std::function<void(bool)> andamento) { andamento_ = std::move(andamento); }

  // A field the page read for this action holds a value it cannot take: the next Operacao shows
  // aviso (a box naming the field and what it accepts), runs depois (the focus back to the field)
  // and sends nothing. The first refusal of an action wins; Descarta forgets it (a new click).
  static void Recusa(const std::string& aviso, std::function<void()> depois);
  static void DescartaRecusa();
  // Shows and forgets a pending refusal; true when there was one.
  static bool Recusou();

  // VerificaRetorno: true for 1; otherwise the error line "  <- " + the error text.
  static bool Verifica(int32_t resultado);

  // A read of a multi-read page: on success "  -> " + sucesso ("Subtotal lido com sucesso!"), on
  // failure VerificaRetorno's error line and "  -> " + falha ("Falha ao ler o subtotal!").
  static bool Leitura(int32_t resultado, const std::string& sucesso, const std::string& falha);

  // A Yes/No question (question icon); true for Yes.
  static bool Confirma(const std::string& pergunta, const std::string& titulo = "Nimbral") {
    return janela().Pergunta(pergunta, titulo);
  }
  // A plain message box (caption "Nimbral").
  static void Informa(const std::string& texto) { janela().Informa(texto); }
  // A box with the warning icon.
  static void Avisa(const std::string& texto, const std::string& titulo = "Nimbral") {
    janela().Avisa(texto, titulo);
  }
  static void MostraErro(const std::string& texto, const std::string& titulo = "Nimbral") {
    janela().MostraErro(texto, titulo);
  }

  // A destination folder (its path as the settings hold it) that must exist before a file is
  // written there: when it is missing, asks whether to create it; No ends there, Yes creates it
  // with its missing parents, and a failed creation shows "Operação falhou!". True when the folder
  // exists now.
  static bool PastaDestinoPronta(const Texto1252& pasta);

 protected:
  // The start and the end of an action that runs without Operacao.
  void Comeca();
  void Acaba();

 private:
  bool emAndamento_ = false;
  bool parar_ = false;
  std::function<void(bool)> andamento_;
};

}  // namespace nimbral
