// "Dados do Proprietário (Clichê)": the owner's header lines, store and till numbers and the
// owner's registrations.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "manager/calls/Texto1252.h"
#include "manager/pages/kit/PageLogic.h"
#include "manager/pages/kit/PaginaCaptura.h"

class QLabel;
class QLineEdit;

namespace nimbral {

// One header line as the page shows it.
struct LinhaCabecalho {
  Texto1252 texto;  // bold shown as <n> ... </n>
  bool expandida = false;
};

// The header text cut into its first four lines: split at CR and LF, empty lines dropped, leading
// blanks skipped, the fourth with one blank appended. A line holding "!" counts as expanded
// (ESC "!" sets and clears the printer's expanded mode) and loses those markers; then ESC "E1"
// becomes "<n>" and ESC "E0" "</n>".
std::vector<LinhaCabecalho> FormataCabecalho(const Texto1252& cliche);

class DadosCliche : public PageLogic {
 public:
  struct Valores {
    std::optional<Texto1252> caixa, loja, cnpj, ie, im;
    std::optional<std::vector<LinhaCabecalho>> cabecalho;
  };
  bool Le(Valores& valores);
};

class TfrmDadosCliche : public PaginaCaptura {
  Q_OBJECT

 public:
  TfrmDadosCliche();
  void Captura() override;

 private:
  DadosCliche logica_;
  QLineEdit *edtECF_, *edtLoja_, *edtCNPJ_, *edtIE_, *edtIM_;
  std::array<QLineEdit*, 4> edtLinha_{};
  std::array<QLabel*, 4> lblExpLinha_{};
};

}  // namespace nimbral
