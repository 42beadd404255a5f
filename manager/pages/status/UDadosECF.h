// "Dados do Emissor de Cupom Fiscal": the printer's identity and its basic software.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLineEdit;

namespace nimbral {

class DadosECF : public PageLogic {
 public:
  struct Valores {
    // UTF-8, without the blanks around them.
    std::string marca, modelo, versao, numeroSerie, grandeTotal, proprietarios;
    std::string data, hora;  // dd/mm/yy and hh:mm:ss
  };
  // "-> Lendo Dados do ECF" and the six reads, each reported by VerificaRetorno; the closing line
  // follows the last read.
  bool Le(Valores& valores);
};

class TfrmDadosECF : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmDadosECF();
  void Captura() override;

 private:
  DadosECF logica_;
  QLineEdit *edtMarca_, *edtModelo_, *edtVersao_, *edtNroSerie_, *edtGrandeTotal_,
      *edtNumProprietarios_, *edtDataSoftBasico_, *edtHoraSoftBasico_;
};

}  // namespace nimbral
