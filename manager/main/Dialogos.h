// The message boxes and the folder browser of the main window, behind one seam so that tests
// answer them without a screen. Texts are UTF-8.
#pragma once

#include <string>

#include "manager/window/Janela.h"

class QWidget;

namespace nimbral {

class Dialogos {
 public:
  virtual ~Dialogos() = default;
  // Yes/No box with a question icon; true for Yes.
  virtual bool Pergunta(QWidget* dono, const std::string& texto, const std::string& titulo) = 0;
  // Yes/No/Cancel box with a question icon.
  virtual Janela::Resposta PerguntaSimNaoCancelar(QWidget* dono, const std::string& texto,
                                                  const std::string& titulo) = 0;
  virtual void MostraErro(QWidget* dono, const std::string& texto, const std::string& titulo) = 0;
  virtual void Informa(QWidget* dono, const std::string& texto) = 0;
  virtual void Avisa(QWidget* dono, const std::string& texto, const std::string& titulo) = 0;
  virtual bool SelecionaPasta(QWidget* dono, std::string& pasta, const std::string& titulo) = 0;
  // The save-file dialog (Janela::SalvaArquivo); without a screen it cancels.
  virtual bool SalvaArquivo(QWidget* /*dono*/, std::string& /*arquivo*/,
                            const std::string& /*extensao*/, const std::string& /*filtro*/) {
    return false;
  }
  // Help at a context number (0: the contents).
  virtual void MostraAjuda(QWidget* dono, int contexto) = 0;
};

// The real boxes (QMessageBox, QFileDialog). No help file ships: help shows a box naming the
// topic and listing the keyboard shortcuts.
Dialogos& DialogosQt();

}  // namespace nimbral
