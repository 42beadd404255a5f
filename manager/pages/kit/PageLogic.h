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

  // VerificaRetorno: true for 1; otherwise the error line "  <- " + the error text.
  static bool Verifica(int32_t resultado);

  // A read of a multi-read page: on success "  -> " + sucesso ("Subtotal lido com sucesso!"), on
  // failure VerificaRetorno's error line and "  -> " + falha ("Falha ao ler o subtotal!").
  static bool Leitura(int32_t resultado, const std::string& sucesso, const std::string& falha);

  // A step of a page that makes several calls: "  -> " + passo, the call, its result through
  // VerificaRetorno and, on success, "  <- " + sucesso when given.
  static bool SubPasso(const std::string& passo, const std::function<int32_t()>& chamada,
                       const std::string& sucesso = "");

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

 private:
  bool emAndamento_ = false;
};

}  // namespace nimbral
