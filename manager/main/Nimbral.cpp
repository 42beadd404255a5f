// nimbral: the manager of the Sarvo fiscal printers. libsarvo.so is linked, so the library has
// read and rewritten SARVO.INI before main runs; then the main window is created and the event
// loop runs until it closes. Closing calls nothing in the library.
#include <QApplication>

#include "manager/calls/LigacaoSarvo.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/main/BuscaImpressoraJanela.h"
#include "manager/main/Dialogos.h"
#include "manager/main/LigacaoEstatica.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/main/Traducao.h"

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Nimbral - Gerenciador de ECF Sarvo"));
  nimbral::CarregaTraducaoQt();
  nimbral::UsaLigacao(&nimbral::LigacaoEstatica());
  nimbral::UsaDeclaracoesTDM(&nimbral::DeclaracoesTDMEstaticas());
  nimbral::TfrmQuadrel frmQuadrel(nimbral::DialogosQt());
  // dmQuadrel: a database that cannot be opened is reported and start-up goes on without it.
  nimbral::TdmQuadrel dmQuadrel;
  nimbral::DefineDmQuadrel(&dmQuadrel);
  if (std::string erro; !dmQuadrel.DataModuleCreate(erro)) {
    frmQuadrel.MostraErro("Erro ao abrir a base de dados: " + erro, "Nimbral");
  }
  // formSplash: the window's first show runs the printer search in it.
  nimbral::BuscaImpressoraJanela formSplash(frmQuadrel, frmQuadrel.PortaSelecionada,
                                            frmQuadrel.TimeOutComandos());
  frmQuadrel.showMaximized();
  int resultado = aplicacao.exec();
  nimbral::DefineDmQuadrel(nullptr);
  return resultado;
}
