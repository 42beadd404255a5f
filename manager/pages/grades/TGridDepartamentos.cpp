/*
 * Reads one department for each grid row and shows it at once, so records and rows grow together.
 * Reinicia supplies the codes in column 0 that the loop asks for. An early failure leaves the rows
 * already read on show, and their records in place.
 */
#include "manager/pages/grades/TGridDepartamentos.h"

#include "manager/calls/ECF.h"
#include "manager/pages/grades/Captura.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

TGridDepartamentos::TGridDepartamentos(Grade* grade) : TGridDataLoader(grade) {
  DefineCabecalhos({"Índice", "Nome"});
}

std::optional<TDepart> TGridDepartamentos::ProcuraCodigo(int codigo) const {
  return PrimeiroComCodigo(registros_, codigo);
}

void TGridDepartamentos::CarregaGrade() {
  Reinicia();
  LinhaDoLog("-> Lendo Departamentos");
  registros_.clear();
  if (ECF_VerificaImpressoraLigada() < 1) return LinhaFalha();
  Grade& grade = *LeGrade();
  for (int linha = 1; linha < grade.RowCount(); ++linha) {
    const std::string& codigo = grade.Celula(0, linha);
    Texto1252 resposta;
    int32_t resultado = ECF_LeDepartamento(Texto1252::DeUtf8(codigo), "", resposta);
    TDepart registro;
    // Checked before the call's result: a failed call with an empty answer passes, as a missing
    // key reads as -1, and is replaced below by the code asked.
    if (!InterpretaResposta(resposta.Bytes(), registro)) return LinhaFalha();
    if (resultado < 1) {
      std::optional<int> pedido = CodigoDaLinha(codigo);
      if (!pedido) return LinhaFalha();
      registro = TDepart{*pedido, ""};
    }
    registros_.push_back(registro);
    // Each round adds one record or returns, so the count equals linha; the name goes to the row
    // asked, whatever code the answer holds.
    grade.DefineCelula(1, static_cast<int>(registros_.size()), registro.nome);
  }
  LinhaSucesso();
}

std::vector<RegistroCapturado> TGridDepartamentos::Capturados() const {
  std::vector<RegistroCapturado> capturados;
  for (const TDepart& r : registros_) capturados.push_back({r.codigo, {"", r.nome}, r.nome});
  return capturados;
}

}  // namespace nimbral
