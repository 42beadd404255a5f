// The loaders' readings of the printer's answers into their records: free of the call layer and
// the window, so they are built alone where the answers are fuzzed.
#include <algorithm>

#include "manager/pages/grades/Respostas.h"
#include "manager/pages/grades/TGridAliquotas.h"
#include "manager/pages/grades/TGridDepartamentos.h"
#include "manager/pages/grades/TGridMeiosPagto.h"
#include "manager/pages/grades/TGridTotalizadoresNF.h"

namespace nimbral {

namespace {

// A payment method in the answer of VerificaFormasPagamento: name, accumulated value, value in the
// last coupon, the linked flag and a separator.
constexpr std::size_t kNome = 16, kValor = 20, kRegistro = kNome + 2 * kValor + 1 + 1;

}  // namespace

bool TGridAliquotas::InterpretaResposta(const std::string& resposta, TAliquota& registro) {
  std::optional<bool> icms = MarcaDaResposta(resposta, "AliquotaICMS=");
  registro.tipo = !icms ? "" : *icms ? "ICMS" : "ISSQN";
  std::optional<int> codigo = NumeroDaResposta(resposta, "CodAliquotaProgramavel=");
  if (!codigo) return false;
  registro.codigo = *codigo;
  registro.descricao = TextoDaResposta(resposta, "DescricaoAliquota=");
  registro.percentual = RestoDaResposta(resposta, "PercentualAliquota=");
  return true;
}

bool TGridDepartamentos::InterpretaResposta(const std::string& resposta, TDepart& registro) {
  std::optional<int> codigo = NumeroDaResposta(resposta, "CodDepartamento=");
  if (!codigo) return false;
  registro.codigo = *codigo;
  registro.nome = TextoDaResposta(resposta, "NomeDepartamento=");
  return true;
}

bool TGridTotalizadoresNF::InterpretaResposta(const std::string& resposta, TNaoFiscal& registro) {
  std::optional<bool> entrada = MarcaDaResposta(resposta, "TipoNaoFiscal=");
  registro.tipo = !entrada ? "" : *entrada ? "Entrada" : "Saida";
  std::optional<int> codigo = NumeroDaResposta(resposta, "CodNaoFiscal=");
  if (!codigo) return false;
  registro.codigo = *codigo;
  registro.descricao = TextoDaResposta(resposta, "DescricaoNaoFiscal=");
  registro.nome = TextoDaResposta(resposta, "NomeNaoFiscal=");
  return true;
}

bool TGridMeiosPagto::InterpretaResposta(int indice, TMeioPgto& registro, std::string& texto) {
  if (texto.size() < kRegistro - 1) return false;
  registro.codigo = indice == 0 ? -2 : indice - 1;
  registro.nome = TextoLido(Texto1252::DeBytes(texto.substr(0, kNome)));
  registro.valorAcumulado = texto.substr(kNome, kValor);
  registro.valorUltimoCupom = texto.substr(kNome + kValor, kValor);
  registro.vinculado = texto[kNome + 2 * kValor] == '1' ? "Sim" : "Não";
  texto.erase(0, std::min(texto.size(), kRegistro));
  return true;
}

}  // namespace nimbral
