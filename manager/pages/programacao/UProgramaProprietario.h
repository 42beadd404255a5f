// "Programa dados do Proprietário": the owner's CNPJ, IE, IM and password, sent once in technical
// intervention. The password is written to no log: the user log and the question leave it out,
// and the call log masks it. The partner-sealing page shares the reading and the CNPJ check.
#pragma once

#include <string>

#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PageWidget.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbral {

class CampoCNPJ;

class ProgramaProprietario : public PageLogic {
 public:
  // UTF-8, trimmed; a value not read stays empty.
  struct Dados {
    std::string cnpj, ie, im, serie;
  };
  // "-> Obtendo dados do proprietário ...": CNPJ and IE, IM, then the serial; the first failure
  // ends the reading.
  bool LeDadosProprietario(Dados& dados);
  // Not empty and a valid CNPJ once unpunctuated; else the "CNPJ Inválido" box.
  static bool ValidaCNPJ(const std::string& cnpj);
  // The required fields, the question, then the CNPJ check and DefineProprietario; cnpjInvalido
  // is set when the check ran. False when nothing was sent or the printer refused.
  bool Salva(const std::string& cnpj, const std::string& ie, const std::string& im,
             const std::string& senha, bool& cnpjInvalido);
};

// "Obter docs. de Homologação": opens the approved-states page on the portal whose host
// [Nimbral] HostPortal of SARVO.INI names; without one (or with an address that is no web
// address) a box says so and nothing opens.
void ObtemDocsHomologacao();

class TfrmProgramaProprietario : public PageWidget {
  Q_OBJECT

 public:
  TfrmProgramaProprietario();
  ~TfrmProgramaProprietario() override;
  void Abre() override;
  void btnCapturarClick();
  void btnSalvarClick();

 private:
  void MostraCNPJValido(bool valido);

  ProgramaProprietario logica_;
  CampoCNPJ* edtCNPJ_;
  QLineEdit *edtIE_, *edtIM_, *edtSenha_, *edtNumSerie_;
  QLabel* lblCNPJInvalido_;
  QPushButton* btnCapturar_;
};

}  // namespace nimbral
