/*
 * Asks the printer for the totalizer of each row code that Reinicia put in column 0, and shows
 * each answer as it is read. The row filled comes from the code in the answer, not from the row
 * asked. Records stay in reading order, without sorting.
 */
#include "manager/pages/grades/TGridTotalizadoresNF.h"

#include "manager/calls/ECF.h"
#include "manager/pages/grades/Captura.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

TGridTotalizadoresNF::TGridTotalizadoresNF(Grade* grade) : TGridDataLoader(grade) {
  DefineCabecalhos({"Código", "Nome", "Descrição", "Tipo"});
}

std::optional<TNaoFiscal> TGridTotalizadoresNF::ProcuraCodigo(int codigo) const {
  return PrimeiroComCodigo(registros_, codigo);
}

void TGridTotalizadoresNF::CarregaGrade() {
  Reinicia();
  LinhaDoLog("-> Obtendo Totalizadores Não Fiscais");
  registros_.clear();
  if (ECF_VerificaImpressoraLigada() < 1) return LinhaFalha();
  Grade& grade = *LeGrade();
  for (int linha = 1; linha < grade.RowCount(); ++linha) {
    Texto1252 resposta;
    // Any result other than 1 skips the row, leaving it without a record.
    if (ECF_LeNaoFiscal(Texto1252::DeUtf8(grade.Celula(0, linha)), "", resposta) != 1) continue;
    TNaoFiscal registro;
    // A code that is no integer ends the capture without the success line; totalizers already read
    // stay in the grid and in registros_.
    if (!InterpretaResposta(resposta.Bytes(), registro)) return LinhaFalha();
    registros_.push_back(registro);
    int destino = LinhaDoCodigo(grade, LinhaInicial(), registro.codigo);
    grade.DefineCelula(1, destino, registro.nome);
    grade.DefineCelula(2, destino, registro.descricao);
    grade.DefineCelula(3, destino, registro.tipo);
  }
  LinhaSucesso();
}

std::vector<RegistroCapturado> TGridTotalizadoresNF::Capturados() const {
  std::vector<RegistroCapturado> capturados;
  for (const TNaoFiscal& r : registros_)
    capturados.push_back({r.codigo, {"", r.nome, r.descricao, r.tipo}, r.nome});
  return capturados;
}

}  // namespace nimbral
