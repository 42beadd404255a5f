/*
 * Reads one tax rate for each row code in the grid, then shows them all in a second pass. Reinicia
 * must run first, because it writes into column 0 the codes that the reading loop sends to the
 * printer. The records keep the percentage as read; only the cell gets the formatted one.
 */
#include "manager/pages/grades/TGridAliquotas.h"

#include <algorithm>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/grades/Captura.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

void TGridAliquotas::ConfiguraColunas() {
  DefineCabecalhos({"Código", "Percentual", "Descrição", "Tipo"});
  for (int coluna = 0; coluna <= 3; ++coluna) LeGrade()->DefineCelula(coluna, 1, "");
}

std::optional<TAliquota> TGridAliquotas::ProcuraCodigo(int codigo) const {
  return PrimeiroComCodigo(registros_, codigo);
}

void TGridAliquotas::CarregaGrade() {
  LinhaDoLog("-> Obtendo Alíquotas Programáveis ...");
  Reinicia();
  registros_.clear();
  if (ECF_VerificaImpressoraLigada() < 1) return LinhaFalha();
  Grade& grade = *LeGrade();
  for (int linha = 1; linha < grade.RowCount(); ++linha) {
    Texto1252 resposta;
    // A rate that cannot be read is skipped: it leaves no record and its row stays empty.
    if (ECF_LeAliquota(Texto1252::DeUtf8(grade.Celula(0, linha)), "", resposta) <= 0) continue;
    TAliquota registro;
    // Stopping here leaves the data cells empty, since they are filled after the loop, but the
    // records read so far stay in registros_.
    if (!InterpretaResposta(resposta.Bytes(), registro)) return LinhaFalha();
    registros_.push_back(registro);
  }
  std::stable_sort(registros_.begin(), registros_.end(), ComparaCodigos);
  for (const TAliquota& registro : registros_) {
    int linha = LinhaDoCodigo(grade, LinhaInicial(), registro.codigo);
    grade.DefineCelula(1, linha, FormataDecimal(registro.percentual));
    grade.DefineCelula(2, linha, registro.descricao);
    grade.DefineCelula(3, linha, registro.tipo);
  }
  LinhaSucesso();
}

std::vector<RegistroCapturado> TGridAliquotas::Capturados() const {
  std::vector<RegistroCapturado> capturados;
  // The empty first text stands for column 0, so each value's position equals its grid column.
  for (const TAliquota& r : registros_)
    capturados.push_back({r.codigo, {"", r.percentual, r.descricao, r.tipo}, r.percentual});
  return capturados;
}

}  // namespace nimbral
