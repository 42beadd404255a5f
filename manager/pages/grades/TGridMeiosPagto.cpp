/*
 * Reads the whole payment table in one call, cuts it into records and shows them by position. Both
 * views share LeRegistros and differ in their columns: the full one also formats the two amounts.
 * CarregaGrade is not virtual, so the static type of the object picks the view that is filled.
 */
#include "manager/pages/grades/TGridMeiosPagto.h"

#include <algorithm>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/grades/Captura.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

void TGridMeiosPagto::ConfiguraColunas(const TGridColumnHeaders& cabecalhos) {
  DefineCabecalhos(cabecalhos);
  // Starting the data at row 2 keeps Reinicia from numbering or emptying row 1, so the "-2"
  // written here once survives each capture.
  DefineLinhaInicial(2);
  LeGrade()->DefineCelula(0, 1, "-2");
  for (int coluna = 1; coluna < static_cast<int>(cabecalhos.size()); ++coluna) {
    LeGrade()->DefineCelula(coluna, 1, "");
  }
}

void TGridMeiosPagto::ConfiguraColunas() {
  ConfiguraColunas({"Código", "Descrição", "Valor Acumulado", "Valor Ultimo Cupom", "Vinculado?"});
}

void TGridDefMeiosPagto::ConfiguraColunas() {
  // The qualified name is needed: this class's own ConfiguraColunas hides the base overloads.
  TGridMeiosPagto::ConfiguraColunas({"Código", "Descrição", "Vinculado?"});
}

std::optional<TMeioPgto> TGridMeiosPagto::ProcuraCodigo(int codigo) const {
  return PrimeiroComCodigo(registros_, codigo);
}

bool TGridMeiosPagto::LeRegistros() {
  Texto1252 resposta = Texto1252::Brancos(kTamanhoResposta);
  if (!VerificaRetorno(ECF_VerificaFormasPagamento(resposta))) {
    LinhaFalha();
    return false;
  }
  registros_.clear();
  std::string texto = resposta.Bytes();
  for (int i = 0; i < kRegistrosLidos; ++i) {
    TMeioPgto registro;
    // Each call removes 58 characters from the front of texto, so round i reads the record at
    // offset 58 * i; the cuts must run in order.
    if (!InterpretaResposta(i, registro, texto)) {
      LinhaFalha();
      return false;
    }
    registros_.push_back(registro);
  }
  return true;
}

void TGridMeiosPagto::CarregaGrade() {
  Reinicia();
  LinhaDoLog("-> Lendo Formas de Pagamento");
  if (!LeRegistros()) return;
  Grade& grade = *LeGrade();
  for (std::size_t i = 0; i < registros_.size(); ++i) {
    const TMeioPgto& registro = registros_[i];
    std::optional<std::string> acumulado = ValorEmReais(registro.valorAcumulado);
    std::optional<std::string> ultimo = ValorEmReais(registro.valorUltimoCupom);
    // An amount with a non-digit ends the display here; rows above stay filled and registros_
    // stays complete.
    if (!acumulado || !ultimo) return LinhaFalha();
    // Record 0 (code -2) goes to row 1 and record 1 (code 0) to row 2, which Reinicia numbered
    // "0".
    int linha = static_cast<int>(i) + 1;
    grade.DefineCelula(1, linha, registro.nome);
    grade.DefineCelula(2, linha, *acumulado);
    grade.DefineCelula(3, linha, *ultimo);
    grade.DefineCelula(4, linha, registro.vinculado);
  }
  LinhaSucesso();
}

void TGridDefMeiosPagto::CarregaGrade() {
  Reinicia();
  LinhaDoLog("-> Lendo Formas de Pagamento");
  if (!LeRegistros()) return;
  Grade& grade = *LeGrade();
  for (std::size_t i = 0; i < registros_.size(); ++i) {
    int linha = static_cast<int>(i) + 1;
    grade.DefineCelula(1, linha, registros_[i].nome);
    grade.DefineCelula(2, linha, registros_[i].vinculado);
  }
  LinhaSucesso();
}

std::vector<RegistroCapturado> TGridMeiosPagto::Capturados() const {
  std::vector<RegistroCapturado> capturados;
  for (const TMeioPgto& r : registros_) {
    // Laid out as the columns of TGridDefMeiosPagto, name in 1 and linked flag in 2, not as the
    // five-column view.
    capturados.push_back({r.codigo, {"", r.nome, r.vinculado}, r.nome});
  }
  return capturados;
}

}  // namespace nimbral
