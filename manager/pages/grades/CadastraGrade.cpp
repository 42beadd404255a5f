/*
 * Turns the edits made in a registration grid into printer commands, in two stages.
 * PlanejaCadastro compares each row with the captured record of the same code and produces steps
 * without touching the printer. ExecutaCadastro then sends those steps in row order and logs them.
 * What varies between pages sits in a TabelaCadastro, so both stages must be given the same table.
 */
#include "manager/pages/grades/CadastraGrade.h"

#include <optional>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/grades/Captura.h"

namespace nimbral {

namespace {

// The vector index equals the grid column. The tables' argument builders index it without a check,
// so a page's grid needs at least as many columns as its table reads.
std::vector<std::string> Celulas(const Grade& grade, int linha) {
  std::vector<std::string> celulas;
  for (int coluna = 0; coluna < grade.ColCount(); ++coluna) {
    celulas.push_back(grade.Celula(coluna, linha));
  }
  return celulas;
}

// The first record with the code wins. The pointer refers into `capturados` and is valid only
// while that vector is unchanged.
const RegistroCapturado* Procura(const std::vector<RegistroCapturado>& capturados, int codigo) {
  for (const RegistroCapturado& registro : capturados) {
    if (registro.codigo == codigo) return &registro;
  }
  return nullptr;
}

// A column missing on either side counts as empty, so a short record differs only where the cell
// has text. The key is normalized on both sides before comparing, so "7,50" against "07,50" is not
// a change; other columns are compared literally.
bool Difere(const RegistroCapturado& registro, const std::vector<std::string>& celulas,
            const TabelaCadastro& tabela) {
  for (int coluna : tabela.colunasComparadas) {
    auto c = static_cast<std::size_t>(coluna);
    std::string campo = c < registro.campos.size() ? registro.campos[c] : std::string();
    std::string celula = c < celulas.size() ? celulas[c] : std::string();
    if (coluna == kColunaChave && tabela.normalizaChave) {
      campo = tabela.normalizaChave(campo);
      celula = tabela.normalizaChave(celula);
    }
    if (campo != celula) return true;
  }
  return false;
}

Texto1252 T(const std::string& utf8) {
  return Texto1252::DeUtf8(utf8);
}

// An argument missing from the list is sent as empty text.
std::string A(const std::vector<std::string>& argumentos, std::size_t i) {
  return i < argumentos.size() ? argumentos[i] : std::string();
}

std::vector<std::string> CodigoEChave(const std::vector<std::string>& celulas) {
  return {celulas[0], celulas[kColunaChave]};
}

}  // namespace

PlanoCadastro PlanejaCadastro(const Grade& grade, const std::vector<RegistroCapturado>& capturados,
                              const TabelaCadastro& tabela) {
  PlanoCadastro plano;
  for (int linha = tabela.primeiraLinha; linha < grade.RowCount(); ++linha) {
    std::vector<std::string> celulas = Celulas(grade, linha);
    std::optional<int> codigo = CodigoDaLinha(celulas[0]);
    // A row whose first column holds no integer cannot be matched to a record, so it yields no
    // step.
    if (!codigo) continue;
    const std::string& chave = celulas[kColunaChave];
    const std::string nome = tabela.assunto + celulas[0];
    const RegistroCapturado* registro = Procura(capturados, *codigo);
    // An empty slot of the printer's table is no record: a name given to it is an insertion.
    if (registro && registro->chave.empty()) registro = nullptr;
    PassoCadastro passo;
    if (registro) {
      if (!Difere(*registro, celulas, tabela)) continue;
      // For a known record the key cell alone decides: with text the row is defined again, and
      // when empty the record is deleted, even if other columns still have text.
      if (!chave.empty()) {
        passo = {PassoCadastro::Tipo::Define, tabela.argumentosDefine(celulas),
                 " -> Alterando " + nome + " - " + chave};
      } else {
        // The key comes from the record because the cell is now empty. If row 3 was captured with
        // key "07,50" and then cleared, the arguments are "3" and "07,50".
        passo = {
            PassoCadastro::Tipo::Exclui, {celulas[0], registro->chave}, " -> Excluindo " + nome};
      }
    } else if (chave.empty()) {
      continue;
    } else if (tabela.recusaZero && chave == "00,00") {
      // The refused row still gets a step, without a command, so that the user sees its line in
      // the log.
      passo = {PassoCadastro::Tipo::SoLinha,
               {},
               " -> " + nome + " não permitida (ZERO). Inclusão cancelada !"};
    } else {
      passo = {PassoCadastro::Tipo::Define, tabela.argumentosDefine(celulas),
               " -> Inserindo " + nome + " - " + chave};
    }
    plano.passos.push_back(passo);
  }
  return plano;
}

// A failed command does not stop the run: VerificaRetorno handles its result and the next step
// follows. Each line is written after its command and before that check, so an error appears below
// the row it belongs to.
void ExecutaCadastro(const PlanoCadastro& plano, const TabelaCadastro& tabela) {
  LinhaDoLog(tabela.linhaInicial);
  for (const PassoCadastro& passo : plano.passos) {
    if (passo.tipo == PassoCadastro::Tipo::SoLinha) {
      LinhaDoLog(passo.linha);
      continue;
    }
    // SoLinha steps were dealt with above, so whatever is not Define here is Exclui.
    const auto& comando = passo.tipo == PassoCadastro::Tipo::Define ? tabela.define : tabela.exclui;
    int32_t resultado = comando(passo.argumentos);
    LinhaDoLog(passo.linha);
    VerificaRetorno(resultado);
  }
  LinhaDoLog(tabela.linhaFinal);
}

// The table is built on the first call and shared from then on. Its values are positional and must
// follow the field order of TabelaCadastro. This is the table that refuses a zero key and
// normalizes keys before comparing.
const TabelaCadastro& CadastroAliquotas() {
  static const TabelaCadastro tabela{
      1,
      {1, 2, 3},
      "Alíquota ",
      "-> Cadastrando alíquotas programáveis ...",
      "<- Operaçao finalizada.",
      true,
      [](const std::vector<std::string>& c) {
        return std::vector{c[0], c[1], c[2], c[3]};
      },
      [](const std::vector<std::string>& a) {
        return ECF_DefineAliquota(T(A(a, 0)), T(A(a, 1)), T(A(a, 2)), T(A(a, 3)));
      },
      [](const std::vector<std::string>& a) { return ECF_ExcluiAliquota(T(A(a, 0)), T(A(a, 1))); },
      FormataDecimal};
  return tabela;
}

// Planning starts at row 2, so row 1 is never changed or deleted from here.
const TabelaCadastro& CadastroMeiosPagto() {
  static const TabelaCadastro tabela{
      2,
      {1, 2},
      "Forma Pagto. ",
      "-> Cadastrando Formas de Pagamento",
      "-> Operaçao finalizada.",
      false,
      [](const std::vector<std::string>& c) {
        // The grid's Sim/Não becomes the command's Yes/No, and the second argument is always
        // empty. A row "03", "Cartão", "Sim" gives "03", "", "Cartão", "Yes". Anything other than
        // "Sim" counts as No.
        return std::vector<std::string>{c[0], "", c[1], c[2] == "Sim" ? "Yes" : "No"};
      },
      [](const std::vector<std::string>& a) {
        return ECF_DefineMeioPagamento(T(A(a, 0)), T(A(a, 1)), T(A(a, 2)), T(A(a, 3)));
      },
      [](const std::vector<std::string>& a) {
        return ECF_ExcluiMeioPagamento(T(A(a, 0)), T(A(a, 1)));
      }};
  return tabela;
}

// Only the name in column 1 is compared and sent; with no key normalizer it is compared as
// written.
const TabelaCadastro& CadastroRelatoriosGerenciais() {
  static const TabelaCadastro tabela{1,
                                     {1},
                                     "Relatório ",
                                     "-> Cadastrando Relatórios Gerenciais",
                                     "-> Operaçao finalizada.",
                                     false,
                                     CodigoEChave,
                                     [](const std::vector<std::string>& a) {
                                       return ECF_NomeiaRelatorioGerencialMFD(T(A(a, 0)),
                                                                              T(A(a, 1)));
                                     },
                                     [](const std::vector<std::string>& a) {
                                       return ECF_ExcluiGerencial(T(A(a, 0)), T(A(a, 1)));
                                     }};
  return tabela;
}

const TabelaCadastro& CadastroDepartamentos() {
  static const TabelaCadastro tabela{2,
                                     {1},
                                     "Departamento ",
                                     "-> Cadastrando Departamentos",
                                     "-> Operaçao finalizada.",
                                     false,
                                     CodigoEChave,
                                     [](const std::vector<std::string>& a) {
                                       // This command takes the code as a number, unlike the
                                       // deletion below. PlanejaCadastro already skipped rows
                                       // without an integer code, so the fallback 0 is not reached
                                       // from a plan.
                                       return ECF_NomeiaDepartamento(
                                           CodigoDaLinha(A(a, 0)).value_or(0), T(A(a, 1)));
                                     },
                                     [](const std::vector<std::string>& a) {
                                       return ECF_ExcluiDepartamento(T(A(a, 0)), T(A(a, 1)));
                                     }};
  return tabela;
}

// All three columns after the code are both compared and sent, so an edit in any of them defines
// the totalizer again.
const TabelaCadastro& CadastroTotalizadoresNF() {
  static const TabelaCadastro tabela{1,
                                     {1, 2, 3},
                                     "Totalizador ",
                                     "-> Cadastrando Totalizadores Não Fiscais",
                                     "-> Operaçao finalizada.",
                                     false,
                                     [](const std::vector<std::string>& c) {
                                       return std::vector{c[0], c[1], c[2], c[3]};
                                     },
                                     [](const std::vector<std::string>& a) {
                                       return ECF_DefineNaoFiscal(T(A(a, 0)), T(A(a, 1)),
                                                                  T(A(a, 2)), T(A(a, 3)));
                                     },
                                     [](const std::vector<std::string>& a) {
                                       return ECF_ExcluiNaoFiscal(T(A(a, 0)), T(A(a, 1)));
                                     }};
  return tabela;
}

}  // namespace nimbral
