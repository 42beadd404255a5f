// nimbral: the manager of the Sarvo fiscal printers. The splash comes first. libsarvo.so reads
// SARVO.INI once, as it loads, so the program writes its start-up folders and loads the library
// after them; then the main window is created and the event loop runs until it closes. Closing
// calls nothing in the library.
#include <QApplication>

#include "manager/calls/CarregaSarvo.h"
#include "manager/calls/LigacaoSarvo.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/main/BuscaImpressoraJanela.h"
#include "manager/main/Dialogos.h"
#include "manager/main/LigacaoEstatica.h"
#include "manager/main/Splash.h"
#include "manager/main/TfrmQuadrel.h"
#include "manager/main/Traducao.h"

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Nimbral - Gerenciador de ECF Sarvo"));
  nimbral::CarregaTraducaoQt();
  // The splash is the first window, drawn before the library loads and the window is built; the
  // printer search runs in it on the window's first show, as before.
  auto splash = std::make_unique<nimbral::TformSplash>();
  splash->MostraJa();
  // A file that cannot be written is said by the window's creation, which tries again.
  std::string erro;
  nimbral::TfrmQuadrel::GravaPastasIniciais(erro);
  const nimbral::LigacaoSarvo* ligacao = nimbral::CarregaSarvo(erro);
  if (!ligacao) {
    splash->hide();
    nimbral::DialogosQt().MostraErro(nullptr, erro, "Nimbral");
    return 1;
  }
  nimbral::UsaLigacao(ligacao);
  nimbral::UsaDeclaracoesTDM(&nimbral::DeclaracoesTDMEstaticas());
  nimbral::TfrmQuadrel frmQuadrel(nimbral::DialogosQt());
  nimbral::TdmQuadrel dmQuadrel;
  nimbral::DefineDmQuadrel(&dmQuadrel);
  // formSplash: the window's first show runs the printer search in it. The database is opened (or
  // created, on the first run) on the splash's first tick; one that cannot be opened is reported
  // and start-up goes on without it.
  nimbral::BuscaImpressoraJanela formSplash(frmQuadrel, frmQuadrel.PortaSelecionada,
                                            frmQuadrel.TimeOutComandos(), std::move(splash));
  formSplash.AntesDaBusca([&frmQuadrel, &dmQuadrel] {
    if (std::string erro; !dmQuadrel.DataModuleCreate(erro)) {
      frmQuadrel.MostraErro(nimbral::AvisoBaseIndisponivel(erro), "Nimbral");
    }
  });
  frmQuadrel.showMaximized();
  int resultado = aplicacao.exec();
  nimbral::DefineDmQuadrel(nullptr);
  return resultado;
}
