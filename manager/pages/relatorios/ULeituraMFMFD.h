// "Leitura da Memória Fiscal": the fiscal-memory reading by date or by Z number, simplified or
// complete, printed or sent to the serial line and shown in the memo. Its last line starts with
// "-> ", so the main window's busy label stays behind it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QCheckBox;
class QLineEdit;

namespace nimbral {

class EnhEdit;
class GrupoOpcoes;
class MemoRelatorio;

class LeituraMFMFD : public PageLogic {
 public:
  enum Tipo { Data = 0, Reducao = 1 };
  enum Destino { Impressora = 0, Serial = 1 };
  // inicial and final are dates dd/mm/yy (Data) or Z numbers (Reducao); simplificada passes "s",
  // else "c". A serial reading that succeeded gives its report's lines in relatorio.
  bool Emite(Tipo tipo, Destino destino, bool simplificada, const std::string& inicial,
             const std::string& final, std::optional<std::vector<std::string>>& relatorio);
};

class TfrmLeituraMFMFD : public PageWidget {
  Q_OBJECT

 public:
  TfrmLeituraMFMFD();
  void Abre() override;
  void Button1Click();
  // Data shows the date fields and hides the Z numbers; Redução the reverse.
  void rgTipoClick();

 private:
  LeituraMFMFD logica_;
  GrupoOpcoes *rgTipo_, *rgDestino_;
  QCheckBox* cbSimples_;
  QLineEdit *dtpDataInicial_, *dtpDataFinal_;
  EnhEdit *edtInicial_, *edtFinal_;
  MemoRelatorio* Memo1_;
};

}  // namespace nimbral
