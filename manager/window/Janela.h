// What pages, the call layer and the result reporting reach of the main window. The program's
// main window (TfrmQuadrel) implements it; tests install a stand-in. Texts are UTF-8.
#pragma once

#include <string>

namespace platform {
class IniFile;
}

namespace nimbral {

class Janela {
 public:
  virtual ~Janela() = default;

  // Adds a line to the user log and lets pending events run, so the line shows at once (user input
  // meanwhile is dropped while an operation runs, else left waiting). A line containing "<-"
  // hides the busy label.
  virtual void AdicionaRetorno(const std::string& linha) = 0;

  // A Yes/No question box with a question icon; true for Yes.
  virtual bool Pergunta(const std::string& texto, const std::string& titulo) = 0;
  // A Yes/No/Cancel question box ("Salvar alterações?" on leaving a page with unsaved changes).
  enum class Resposta { Sim, Nao, Cancelar };
  virtual Resposta PerguntaSimNaoCancelar(const std::string& texto, const std::string& titulo) = 0;
  // An error box with an OK button.
  virtual void MostraErro(const std::string& texto, const std::string& titulo) = 0;
  // A plain information box.
  virtual void Informa(const std::string& texto) = 0;
  // A box with the warning icon and an OK button.
  virtual void Avisa(const std::string& texto, const std::string& titulo) = 0;
  // The folder browser; false on cancel (pasta untouched).
  virtual bool SelecionaPasta(std::string& pasta, const std::string& titulo) = 0;
  // The save-file dialog: arquivo holds the suggested name and gets the chosen path; extensao is
  // added to a name typed without one; filtro as Qt writes it ("TXT (*.txt)"). False on cancel
  // (arquivo untouched); a window without the dialog cancels.
  virtual bool SalvaArquivo(std::string& /*arquivo*/, const std::string& /*extensao*/,
                            const std::string& /*filtro*/) {
    return false;
  }

  // "Operation running" state: while it is held (it nests), the window drops the user's keys and
  // clicks (never replaying them later) and shows the wait cursor, so an operation cannot be
  // re-entered or its page replaced. A control with the property kAtivoDuranteOperacao set (a
  // run's "Parar") still takes them.
  virtual void IniciaOperacao() = 0;
  virtual void TerminaOperacao() = 0;
  virtual bool OperacaoEmAndamento() const = 0;

  // [Sistema] PathRFD of SARVO.INI in the program folder, as UTF-8; the current directory by
  // default.
  virtual std::string LePathRFD() const = 0;
};

// The property of a control that takes the user's input while an operation runs.
inline constexpr const char* kAtivoDuranteOperacao = "ativoDuranteOperacao";

// The main window (frmQuadrel). Installed by the window itself, or by a test.
Janela& frmQuadrel();
void DefineJanela(Janela* janela);

// SARVO.INI in the program folder, the one the library reads.
platform::IniFile IniDoPrograma();
// [Sistema] Porta of SARVO.INI in the program folder; "COM1" when missing.
std::string PortaAtual();

// Holds the operation-running state for its lifetime.
class OperacaoEmCurso {
 public:
  explicit OperacaoEmCurso(Janela& janela) : janela_(janela) { janela_.IniciaOperacao(); }
  ~OperacaoEmCurso() { janela_.TerminaOperacao(); }
  OperacaoEmCurso(const OperacaoEmCurso&) = delete;
  OperacaoEmCurso& operator=(const OperacaoEmCurso&) = delete;

 private:
  Janela& janela_;
};

}  // namespace nimbral
