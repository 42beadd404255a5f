// "Leitura Fita Detalhe": downloads the detail tape (whole, by dates or by COO) into
// DownloadMFD.txt in the program folder, then formats the download into LeituraMFD.txt. Both
// library calls go straight to the library, without the call log; errors show in a box.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLineEdit;

namespace nimbral {

class EnhEdit;
class GrupoOpcoes;

// What the last download used, kept for the life of the program (the main window destroys and
// recreates its pages): a download, the page left and opened again, can still be formatted once.
struct DownloadFitaDetalhe {
  std::string tipo = "0";  // "0" whole, "1" dates, "2" COO
  std::string inicial, final, proprietario;
  std::string arquivoDownload, arquivoFormatado;  // UTF-8 paths
  bool baixado = false;                           // a download waits to be formatted
};

class DownloadMFD : public PageLogic {
 public:
  // The program's one state.
  static DownloadFitaDetalhe& Estado();

  // Downloads into the program folder's DownloadMFD.txt; on success the state waits for Formata.
  bool Inicia(const std::string& tipo, const std::string& inicial, const std::string& final,
              const std::string& proprietario);
  // Formats the last download once into LeituraMFD.txt; without one it says so.
  bool Formata();
};

class TfrmDownloadMFD : public PageWidget {
  Q_OBJECT

 public:
  TfrmDownloadMFD();
  void Abre() override;
  void btnIniciarClick();
  void btnFormatarClick();
  // "Completa", "Por Data", "Por COO": which inputs the type takes.
  void TipoClick(int tipo);

 private:
  DownloadMFD logica_;
  GrupoOpcoes* rgTipo_;
  QLineEdit *dtpDataInicial_, *dtpDataFinal_;
  EnhEdit *editInicial_, *editFinal_, *editNumProprietario_;
  QWidget *rotuloInicial_ = nullptr, *rotuloFinal_ = nullptr;  // "Data/COO Inicial:", "...Final:"
};

}  // namespace nimbral
