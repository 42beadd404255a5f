/*
 * Reads the report names one index at a time and shows each as it arrives. A failed reading does
 * not stop the loop, so a capture ends with kRelatorios records, and a record's position equals
 * its code.
 */
#include "manager/pages/grades/TGridRelatoriosGerenciais.h"

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/grades/Captura.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

TGridRelatoriosGerenciais::TGridRelatoriosGerenciais(Grade* grade) : TGridDataLoader(grade) {
  DefineCabecalhos({"Índice", "Descrição"});
}

std::optional<TRelGer> TGridRelatoriosGerenciais::ProcuraCodigo(int codigo) const {
  return PrimeiroComCodigo(registros_, codigo);
}

void TGridRelatoriosGerenciais::CarregaGrade() {
  Reinicia();
  LinhaDoLog("-> Lendo relatórios gerenciais");
  registros_.clear();
  bool ultimaLida = false;
  for (int indice = 0; indice < kRelatorios; ++indice) {
    Texto1252 nome = Texto1252::Brancos(60);
    // Overwritten each round: a failure at index 3 followed by a good reading at 19 logs both the
    // failure and the success line.
    ultimaLida = VerificaRetorno(
        ECF_LeNomeRelatorioGerencial(Texto1252::DeUtf8(std::to_string(indice)), nome));
    if (!ultimaLida) {
      LinhaFalha();
      // Drops whatever the failed call left in the buffer, so the record and its cell get an empty
      // name.
      nome = Texto1252();
    }
    TRelGer registro{indice, TextoLido(nome)};
    LeGrade()->DefineCelula(1, indice + 1, registro.nome);
    registros_.push_back(registro);
  }
  if (ultimaLida) LinhaSucesso();
}

std::vector<RegistroCapturado> TGridRelatoriosGerenciais::Capturados() const {
  std::vector<RegistroCapturado> capturados;
  for (const TRelGer& r : registros_) capturados.push_back({r.codigo, {"", r.nome}, r.nome});
  return capturados;
}

}  // namespace nimbral
