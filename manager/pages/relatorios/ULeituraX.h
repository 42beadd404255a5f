// "Leitura X": the X reading, printed or sent to the serial line and shown in the memo.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QPushButton;

namespace nimbral {

class GrupoOpcoes;
class MemoRelatorio;

// The hint of the reading pages beside their destination.
inline const QString kDicaSerial = QStringLiteral("Serial salvará as informações em arquivo");

class LeituraX : public PageLogic {
 public:
  enum Destino { Impressora = 0, Serial = 1 };
  // A serial reading that succeeded gives its report's lines in relatorio; when the report file
  // cannot be opened the reading counts as failed.
  bool Emite(Destino destino, std::optional<std::vector<std::string>>& relatorio);
};

class TFrmLeituraX : public PageWidget {
  Q_OBJECT

 public:
  TFrmLeituraX();
  void Abre() override;
  void Button1Click();

 private:
  LeituraX logica_;
  GrupoOpcoes* rgDestino_;
  MemoRelatorio* Memo1_;
};

}  // namespace nimbral
