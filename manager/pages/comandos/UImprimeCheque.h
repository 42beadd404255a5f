// "Imprime Cheque": prints a cheque with the layout of a bank chosen from the local database's
// cheque list; the library reads the layout from the exported Cheques.ini.
#pragma once

#include <cstdint>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nimbral {

class EnhEdit;

class ImprimeCheque : public PageLogic {
 public:
  struct Cheque {
    int32_t banco = 0;
    Texto1252 valor, favorecido, cidade, data, mensagem;  // data dd/mm/yy
  };
  bool Imprime(const Cheque& cheque);
};

class TfrmImprimeCheque : public PageWidget {
  Q_OBJECT

 public:
  TfrmImprimeCheque();
  void Abre() override;
  void btnImprimirClick();

 private:
  // The value with its two decimals ("150" -> "150,00"); a text that is no amount stays.
  void FormataValor();
  void HabilitaImprimir();

  ImprimeCheque logica_;
  QComboBox* edtdbNumBanco_;
  EnhEdit* edtValor_;
  QLineEdit *edtFavorecido_, *edtCidade_, *dtpData_;
  QPlainTextEdit* mmMensagem_;
  QPushButton* btnImprimir_;
};

}  // namespace nimbral
