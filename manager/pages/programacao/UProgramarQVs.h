// "Programar QV 820 e QV 830": the sealing data of the partner models (detail-memory serial,
// CNPJ, IE, IM and password), sent once by IniciaFitaDetalhe. The password is written to no log.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"
#include "manager/pages/programacao/UProgramaProprietario.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbral {

class CampoCNPJ;

class ProgramaLacracao : public PageLogic {
 public:
  struct Dados {
    ProgramaProprietario::Dados proprietario;
    std::string serieMFD;
  };
  // The owner's reading, then "-> Lendo número de série da MFD ...".
  void Le(Dados& dados);
  // The required fields, the CNPJ check (cnpjInvalido set), the question, then
  // IniciaFitaDetalhe(serial, CNPJ, IE, IM, password).
  bool Salva(const std::string& serieMFD, const std::string& cnpj, const std::string& ie,
             const std::string& im, const std::string& senha, bool& cnpjInvalido);

 private:
  ProgramaProprietario proprietario_;
};

class TfrmProgramarQVs : public PageWidget {
  Q_OBJECT

 public:
  TfrmProgramarQVs();
  ~TfrmProgramarQVs() override;
  void Abre() override;
  void btnCapturarQVClick();
  void btnSalvarQVClick();

 private:
  ProgramaLacracao logica_;
  QLineEdit *edtNumSerieECF_, *edtNumSerieMFD_, *edtIE_, *edtIM_, *edtSenha_;
  CampoCNPJ* edtCNPJ_;
  QLabel* lblCNPJInvalido_;
  QPushButton* btnCapturar_;
};

}  // namespace nimbral
