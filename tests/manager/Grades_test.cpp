// The printer-table loaders and the registration pages' write-back, without a screen: answers
// parsed into records, captures against a scripted library (what the grid shows, what the user
// log says), and the write-back plan and its execution.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ManagerSupport.h"
#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/Respostas.h"
#include "manager/pages/grades/TGridAliquotas.h"
#include "manager/pages/grades/TGridDepartamentos.h"
#include "manager/pages/grades/TGridMeiosPagto.h"
#include "manager/pages/grades/TGridRelatoriosGerenciais.h"
#include "manager/pages/grades/TGridTotalizadoresNF.h"
#include "sarvo.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FakeLibrary;
using manager_testing::FixedClock;
using manager_testing::RecordingWindow;
using nimbral::Grade;

using manager_testing::kFalha;
using manager_testing::kSucesso;
// The log line for the code and message that the fake Sarvo_RetornoImpressora gives; the two must
// be changed together.
const std::string kErro = "  <- Erro nº: 8005 - Nao programada";

// What the scripted library answers and what it was sent.
struct Script {
  // Result of the switched-on check: 1 lets the loaders read, and the printer-off test sets -6.
  int ligada = 1;
  // The parameters begin with a space, so a full key reads "LeAliquota; CodAliquotaProgramavel=0".
  // A reading without an entry fails with 0 and an empty answer.
  std::map<std::string, std::pair<int, std::string>> leituras;  // "LeAliquota;params"
  // The default is the reverse of the readings': a command without an entry succeeds with 1, so
  // only refusals need scripting.
  std::map<std::string, int> comandos;                          // result of "Command;params"
  // The result of the call and the raw record list, built with Meio.
  std::pair<int, std::string> formas{1, ""};
  std::map<std::string, int> relatoriosFalhos;  // index -> result
  std::vector<std::string> enviados;            // every command sent, "Command;params"
};
// The fakes are lambdas without captures, so they reach the running test's script through this
// pointer. The fixture sets it before installing them and clears it at the end.
Script* g = nullptr;

class GradesTest : public testing::Test {
 protected:
  GradesTest() {
    g = &script;
    FAKE(library, Sarvo_VerificaImpressoraLigada, [] { return g->ligada; });
    FAKE(library, Sarvo_ExecutaLeitura, [](const char* c, const char* p, char* resposta) {
      auto found = g->leituras.find(std::string(c) + ";" + p);
      std::pair<int, std::string> answer =
          found == g->leituras.end() ? std::pair<int, std::string>{0, ""} : found->second;
      // Written on failure too, as an empty string, so the caller's buffer never keeps the text of
      // an earlier reading.
      std::strcpy(resposta, answer.second.c_str());
      return answer.first;
    });
    FAKE(library, Sarvo_ExecutaComando, [](const char* c, const char* p) {
      std::string sent = std::string(c) + ";" + p;
      // Recorded before the result is looked up, so a refused command appears in the list as well.
      g->enviados.push_back(sent);
      auto found = g->comandos.find(sent);
      return found == g->comandos.end() ? 1 : found->second;
    });
    FAKE(library, Sarvo_VerificaFormasPagamento, [](char* s) {
      // Copied by length and then terminated, so the loader gets the scripted records byte for
      // byte.
      std::memcpy(s, g->formas.second.data(), g->formas.second.size());
      s[g->formas.second.size()] = '\0';
      return g->formas.first;
    });
    FAKE(library, Sarvo_LeNomeRelatorioGerencial, [](const char* indice, char* nome) {
      auto found = g->relatoriosFalhos.find(indice);
      // The name is filled in even when the index is scripted to fail. A loader that ignored the
      // result would show "REL 5" where the test expects an empty cell.
      std::strcpy(nome, ("REL " + std::string(indice)).c_str());
      return found == g->relatoriosFalhos.end() ? 1 : found->second;
    });
    // Report and department names go through functions of their own. They are noted in the same
    // list under the function's name, so a check that nothing was sent covers them too.
    FAKE(library, Sarvo_NomeiaRelatorioGerencialMFD, [](const char* c, const char* n) {
      g->enviados.push_back(std::string("NomeiaRelatorioGerencialMFD;") + c + "," + n);
      return 1;
    });
    FAKE(library, Sarvo_NomeiaDepartamento, [](int32_t c, const char* n) {
      g->enviados.push_back("NomeiaDepartamento;" + std::to_string(c) + "," + n);
      return 1;
    });
    // One fixed error whatever call failed; kErro is this pair as the user log shows it.
    FAKE(library, Sarvo_RetornoImpressora, [](int32_t* codigo, char* mensagem) {
      *codigo = 8005;
      std::strcpy(mensagem, "Nao programada");
      return 1;
    });
  }
  ~GradesTest() override { g = nullptr; }

  // The header is included, so an index in the result is the grid row: code 2 of the rates is at
  // index 3.
  std::vector<std::string> Coluna(const Grade& grade, int coluna) {
    std::vector<std::string> celulas;
    for (int linha = 0; linha < grade.RowCount(); ++linha) {
      celulas.push_back(grade.Celula(coluna, linha));
    }
    return celulas;
  }

  testing_support::HostFolder host;
  FixedClock clock;
  FakeLibrary library;
  RecordingWindow window;
  Script script;
};

// A payment-means record of the library's list: name 16, two amounts of 20, flag, separator.
std::string Meio(const std::string& nome, const std::string& acumulado, const std::string& ultimo,
                 char vinculado) {
  // Pads with zeros on the left: "150" becomes 17 zeros and 150, and an empty amount 20 zeros. A
  // record is 16 + 20 + 20 + 1 + 1 = 58 characters. The name may have at most 16 bytes and an
  // amount at most 20, because the padding lengths are unsigned differences.
  auto digitos = [](const std::string& v) { return std::string(20 - v.size(), '0') + v; };
  return nome + std::string(16 - nome.size(), ' ') + digitos(acumulado) + digitos(ultimo) +
         vinculado + ",";
}

// A number has three outcomes: its value, -1 when the key is missing, and no value when the text
// after the key is not a number, as in "1a". A missing text is empty, and a missing mark has no
// value, which keeps it apart from N.
TEST(Respostas, KeysAreFoundAnywhereAndMissingOnesGiveTheirEmptyValue) {
  const std::string resposta =
      "AliquotaICMS=N CodAliquotaProgramavel=12 DescricaoAliquota=\"\" PercentualAliquota=7,5 x";
  EXPECT_EQ(nimbral::NumeroDaResposta(resposta, "CodAliquotaProgramavel="), 12);
  EXPECT_EQ(nimbral::NumeroDaResposta(resposta, "CodDepartamento="), -1);
  EXPECT_EQ(nimbral::NumeroDaResposta("Cod=1a b", "Cod="), std::nullopt);
  EXPECT_EQ(nimbral::TextoDaResposta(resposta, "DescricaoAliquota="), "");
  // The answer's byte E7 must come out as the UTF-8 "ç". The "a" after it is written \x61 because
  // a plain a would be taken as one more hex digit of the escape.
  EXPECT_EQ(nimbral::TextoDaResposta("Nome=\"Ca\xE7\x61\" X=\"y\"", "Nome="), "Caça");
  EXPECT_EQ(nimbral::TextoDaResposta(resposta, "NomeAusente="), "");
  EXPECT_EQ(nimbral::MarcaDaResposta(resposta, "AliquotaICMS="), false);
  EXPECT_EQ(nimbral::MarcaDaResposta("AliquotaICMS=Y", "AliquotaICMS="), true);
  EXPECT_EQ(nimbral::MarcaDaResposta(resposta, "TipoNaoFiscal="), std::nullopt);
  // Takes everything from the key to the end of the answer, blanks included, and so suits only a
  // key that comes last.
  EXPECT_EQ(nimbral::RestoDaResposta(resposta, "PercentualAliquota="), "7,5 x");

  nimbral::TAliquota aliquota;
  // An answer without a code or type is still accepted; the fields left out get their empty
  // values.
  ASSERT_TRUE(nimbral::TGridAliquotas::InterpretaResposta("PercentualAliquota=18,00", aliquota));
  EXPECT_EQ(aliquota.codigo, -1);
  EXPECT_EQ(aliquota.tipo, "");
  nimbral::TNaoFiscal totalizador;
  // N becomes "Saida" without an accent, the spelling the write-back later compares with the grid.
  ASSERT_TRUE(nimbral::TGridTotalizadoresNF::InterpretaResposta(
      "CodNaoFiscal=3 NomeNaoFiscal=\"Sangria\" TipoNaoFiscal=N", totalizador));
  EXPECT_EQ(totalizador.tipo, "Saida");
  nimbral::TDepart departamento;
  // A code that is present but not a number rejects the whole answer, unlike a missing one.
  EXPECT_FALSE(nimbral::TGridDepartamentos::InterpretaResposta("CodDepartamento=x", departamento));
}

TEST(Respostas, AmountsAreDigitsInCentsShownWithACommaWithoutFloatingPoint) {
  // The last two digits are the cents, so 150 gives 1,50, and 7 needs zeros on both sides of the
  // comma: 0,07. Twenty nines exceed a 64-bit integer and the exact range of a double, so that row
  // fails if the conversion goes through either.
  for (auto [digitos, mostrado] : std::vector<std::pair<std::string, std::string>>{
           {std::string(20, '0'), "0,00"},
           {"00000000000000000150", "1,50"},
           {"00000000000000000007", "0,07"},
           {"99999999999999999999", "999999999999999999,99"},
       }) {
    EXPECT_EQ(nimbral::ValorEmReais(digitos), mostrado);
  }
  // A character that is not a digit, or no digits at all, gives no value rather than zero.
  EXPECT_EQ(nimbral::ValorEmReais("0000000000000000001,"), std::nullopt);
  EXPECT_EQ(nimbral::ValorEmReais(""), std::nullopt);
}

TEST_F(GradesTest, PaymentMeansShowTheFirstSixteenRecordsAndKeepTheSeventeenth) {
  // Two named records and fifty more make 52. "Extra" at index 16 is the seventeenth, the first
  // one past a grid of one header and 16 rows.
  std::string formas = Meio("Dinheiro", "150", "0", '0') + Meio("Cheque", "", "1234", '1');
  for (int i = 2; i < 52; ++i) formas += Meio(i == 16 ? "Extra" : "", "", "", '0');
  script.formas = {1, formas};
  Grade grade(5, 17);
  nimbral::TGridMeiosPagto meios(&grade);
  meios.ConfiguraColunas();
  meios.CarregaGrade();
  EXPECT_EQ(window.lines, (std::vector<std::string>{"-> Lendo Formas de Pagamento", kSucesso}));
  // The codes skip -1: the first record is -2 and the second 0, so from there on a record's code
  // is its index less one, and "Extra" at index 16 has code 15.
  EXPECT_EQ(Coluna(grade, 0)[1], "-2");
  EXPECT_EQ(Coluna(grade, 0)[2], "0");
  EXPECT_EQ(Coluna(grade, 1)[1], "Dinheiro");
  EXPECT_EQ(Coluna(grade, 2)[1], "1,50");
  EXPECT_EQ(Coluna(grade, 3)[1], "0,00");
  EXPECT_EQ(Coluna(grade, 4)[1], "Não");
  EXPECT_EQ(Coluna(grade, 3)[2], "12,34");
  EXPECT_EQ(Coluna(grade, 4)[2], "Sim");
  ASSERT_EQ(meios.Registros().size(), 17u);
  EXPECT_EQ(meios.Registros()[16].nome, "Extra");
  EXPECT_EQ(meios.Registros()[16].codigo, 15);
  // Looked up by code, not by position: code 0 is the second record.
  EXPECT_EQ(meios.ProcuraCodigo(0)->nome, "Cheque");

  // A failed reading keeps the previous records; an amount that is no number ends the capture.
  window.lines.clear();
  script.formas = {0, ""};
  meios.CarregaGrade();
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_EQ(meios.Registros().size(), 17u);
  // The call itself succeeds here; the failure comes from the "1x" in the first record's amount.
  script.formas = {1, Meio("Dinheiro", "1x", "0", '0') + formas};
  window.lines.clear();
  meios.CarregaGrade();
  EXPECT_EQ(window.lines.back(), kFalha);
}

TEST_F(GradesTest, WithThePrinterOffTheGridShowsHeadersAndCodesOnly) {
  script.ligada = -6;
  Grade aliquotas(4, 17), departamentos(2, 21), totalizadores(4, 16);
  nimbral::TGridAliquotas a(&aliquotas);
  a.ConfiguraColunas();
  // A leftover value, planted to show that the capture clears the cells even when it can read
  // nothing.
  aliquotas.DefineCelula(1, 3, "old");
  a.CarregaGrade();
  nimbral::TGridDepartamentos d(&departamentos);
  d.CarregaGrade();
  nimbral::TGridTotalizadoresNF t(&totalizadores);
  t.CarregaGrade();
  EXPECT_EQ(window.lines,
            (std::vector<std::string>{"-> Obtendo Alíquotas Programáveis ...", kFalha,
                                      "-> Lendo Departamentos", kFalha,
                                      "-> Obtendo Totalizadores Não Fiscais", kFalha}));
  EXPECT_EQ(Coluna(aliquotas, 0)[0], "Código");
  // The codes come from the row number, not from the printer: row 16 shows 15.
  EXPECT_EQ(Coluna(aliquotas, 0)[16], "15");
  EXPECT_EQ(Coluna(aliquotas, 3)[0], "Tipo");
  EXPECT_EQ(Coluna(aliquotas, 1)[3], "");
  EXPECT_EQ(Coluna(departamentos, 1)[0], "Nome");
  EXPECT_EQ(Coluna(totalizadores, 0)[15], "14");
  EXPECT_TRUE(a.Registros().empty());
  // Only commands are recorded in this list, not readings, so this shows that a capture sends
  // none.
  EXPECT_TRUE(script.enviados.empty());
}

TEST_F(GradesTest, AFailedRowIsSkippedOrKeptAsEachLoaderDoes) {
  // Codes 0 to 15 answer, except 2. Departments are asked up to 19, so 16 to 19 fail as well.
  for (int c = 0; c < 16; ++c) {
    if (c == 2) continue;  // the reading of code 2 fails
    std::string cod = std::to_string(c);
    script.leituras["LeAliquota; CodAliquotaProgramavel=" + cod] = {
        1, "AliquotaICMS=Y CodAliquotaProgramavel=" + cod + " DescricaoAliquota=\"D" + cod +
               "\" PercentualAliquota=" + (c == 0 ? "7,5" : "18,00")};
    script.leituras["LeNaoFiscal; CodNaoFiscal=" + cod] = {
        1, "CodNaoFiscal=" + cod + " NomeNaoFiscal=\"N" + cod + "\" TipoNaoFiscal=Y"};
    script.leituras["LeDepartamento; CodDepartamento=" + cod] = {
        1, "CodDepartamento=" + cod + " NomeDepartamento=\"Dep" + cod + "\""};
  }
  Grade aliquotas(4, 17), departamentos(2, 21), totalizadores(4, 16);
  nimbral::TGridAliquotas a(&aliquotas);
  a.ConfiguraColunas();
  a.CarregaGrade();
  EXPECT_EQ(Coluna(aliquotas, 1)[1], "07,50");  // shown through FormataDecimal
  // The record keeps the printer's own text while the grid shows 07,50. The write-back therefore
  // has to compare percents, not spellings.
  EXPECT_EQ(a.ProcuraCodigo(0)->percentual, "7,5");
  EXPECT_EQ(Coluna(aliquotas, 2)[3], "");
  // A rate that could not be read leaves no record, only an empty row with its code.
  EXPECT_FALSE(a.ProcuraCodigo(2));
  EXPECT_EQ(Coluna(aliquotas, 3)[4], "ICMS");

  nimbral::TGridTotalizadoresNF t(&totalizadores);
  t.CarregaGrade();
  EXPECT_EQ(Coluna(totalizadores, 1)[3], "");
  EXPECT_EQ(Coluna(totalizadores, 3)[4], "Entrada");
  // Fifteen codes, 0 to 14, less the failed one.
  EXPECT_EQ(t.Registros().size(), 14u);

  nimbral::TGridDepartamentos d(&departamentos);
  d.CarregaGrade();
  // The department loader keeps a record for each code asked, read or not: all 20 are there, and
  // the failed ones have an empty name.
  ASSERT_EQ(d.Registros().size(), 20u);
  EXPECT_EQ(d.Registros()[2].codigo, 2);  // the code asked
  EXPECT_EQ(d.Registros()[2].nome, "");
  EXPECT_EQ(Coluna(departamentos, 1)[4], "Dep3");
  // A failed row does not fail the capture: none of the three loaders logs the failure line.
  for (const std::string& linha : window.lines) EXPECT_NE(linha, kFalha);
}

TEST_F(GradesTest, ReportNamesGoOnAfterAFailureAndEndWithSuccessOnlyWhenTheLastIsRead) {
  script.relatoriosFalhos["5"] = 0;
  Grade grade(2, 21);
  nimbral::TGridRelatoriosGerenciais relatorios(&grade);
  relatorios.CarregaGrade();
  // The heading, the printer's error, the failure line for report 5 and the success at the end.
  // The names read add no lines.
  EXPECT_EQ(window.lines.size(), 4u);
  EXPECT_EQ(window.lines[1], kErro);
  EXPECT_EQ(window.lines[2], kFalha);
  EXPECT_EQ(window.lines.back(), kSucesso);
  // Report 5 is in row 6. Its cell stays empty, yet the record count below still includes it.
  EXPECT_EQ(Coluna(grade, 1)[6], "");
  EXPECT_EQ(Coluna(grade, 1)[20], "REL 19");
  EXPECT_EQ(relatorios.Registros().size(), 20u);

  // Replaces the whole map, so report 5 can be read again and only the last index, 19, fails. With
  // nothing read after it, the failure line is the last one.
  script.relatoriosFalhos = {{"19", 0}};
  window.lines.clear();
  relatorios.CarregaGrade();
  EXPECT_EQ(window.lines.back(), kFalha);
  EXPECT_EQ(Coluna(grade, 1)[6], "REL 5");
}

// The write-back of one grid row against the last capture, on each page's table.
TEST(CadastraGrade, PlanSendsOneCommandPerChangedRow) {
  using Tipo = nimbral::PassoCadastro::Tipo;
  // A step's text line is what the user log shows; its arguments are what the command is built
  // from.
  struct Caso {
    const char* nome;
    const nimbral::TabelaCadastro& tabela;
    int colunas;
    std::vector<std::string> linha;  // the grid row, column 0 the code
    std::vector<nimbral::RegistroCapturado> capturados;
    std::vector<nimbral::PassoCadastro> esperado;
  };
  // A captured record is its code, its cells by grid column and its key as the printer gave it.
  // Cell 0 is empty because the code is held apart.
  const nimbral::RegistroCapturado aliquota{3, {"", "18,00", "Geral", "ICMS"}, "18,00"};
  const nimbral::RegistroCapturado totalizador{3, {"", "Taxa", "", "Saida"}, "Taxa"};
  // A Define step carries the whole row, for payment means with an empty second argument and Sim
  // or Não turned into Yes or No. An Exclui step carries the code and the captured key, since the
  // grid's key is already empty. A SoLinha step only logs. The text Alterando or Inserindo depends
  // on whether the capture holds a record with a key for that code.
  const std::vector<Caso> casos = {
      {"unchanged",
       nimbral::CadastroAliquotas(),
       4,
       {"3", "18,00", "Geral", "ICMS"},
       {aliquota},
       {}},
      {"description changed",
       nimbral::CadastroAliquotas(),
       4,
       {"3", "18,00", "Nova", "ICMS"},
       {aliquota},
       {{Tipo::Define, {"3", "18,00", "Nova", "ICMS"}, " -> Alterando Alíquota 3 - 18,00"}}},
      {"key emptied",
       nimbral::CadastroAliquotas(),
       4,
       {"3", "", "Geral", "ICMS"},
       {aliquota},
       {{Tipo::Exclui, {"3", "18,00"}, " -> Excluindo Alíquota 3"}}},
      {"new row",
       nimbral::CadastroAliquotas(),
       4,
       {"4", "05,00", "", "ISSQN"},
       {aliquota},
       {{Tipo::Define, {"4", "05,00", "", "ISSQN"}, " -> Inserindo Alíquota 4 - 05,00"}}},
      {"zero",
       nimbral::CadastroAliquotas(),
       4,
       {"4", "00,00", "", ""},
       {},
       {{Tipo::SoLinha, {}, " -> Alíquota 4 não permitida (ZERO). Inclusão cancelada !"}}},
      // The grid shows a captured 7,50 as 07,50: one percent, nothing to send.
      {"7,50 shown as 07,50",
       nimbral::CadastroAliquotas(),
       4,
       {"3", "07,50", "", "ICMS"},
       {{3, {"", "7,50", "", "ICMS"}, "7,50"}},
       {}},
      {"7,50 changed to 08,50",
       nimbral::CadastroAliquotas(),
       4,
       {"3", "08,50", "", "ICMS"},
       {{3, {"", "7,50", "", "ICMS"}, "7,50"}},
       {{Tipo::Define, {"3", "08,50", "", "ICMS"}, " -> Alterando Alíquota 3 - 08,50"}}},
      {"empty row without record", nimbral::CadastroAliquotas(), 4, {"5", "", "", ""}, {}, {}},
      {"Saida vs Saída",
       nimbral::CadastroTotalizadoresNF(),
       4,
       {"3", "Taxa", "", "Saída"},
       {totalizador},
       {{Tipo::Define, {"3", "Taxa", "", "Saída"}, " -> Alterando Totalizador 3 - Taxa"}}},
      {"payment means unchanged",
       nimbral::CadastroMeiosPagto(),
       3,
       {"0", "Cheque", "Sim"},
       {{0, {"", "Cheque", "Sim"}, "Cheque"}},
       {}},
      {"linked alone changed",
       nimbral::CadastroMeiosPagto(),
       3,
       {"0", "Cheque", "Não"},
       {{0, {"", "Cheque", "Sim"}, "Cheque"}},
       {{Tipo::Define, {"0", "", "Cheque", "No"}, " -> Alterando Forma Pagto. 0 - Cheque"}}},
      {"payment name changed",
       nimbral::CadastroMeiosPagto(),
       3,
       {"0", "Cheques", "Sim"},
       {{0, {"", "Cheque", "Sim"}, "Cheque"}},
       {{Tipo::Define, {"0", "", "Cheques", "Yes"}, " -> Alterando Forma Pagto. 0 - Cheques"}}},
      // The capture reads every slot: an empty one is no record of the printer.
      {"payment means in an empty slot",
       nimbral::CadastroMeiosPagto(),
       3,
       {"1", "Vale", "Não"},
       {{1, {"", "", "Não"}, ""}},
       {{Tipo::Define, {"1", "", "Vale", "No"}, " -> Inserindo Forma Pagto. 1 - Vale"}}},
      {"empty slot left empty",
       nimbral::CadastroMeiosPagto(),
       3,
       {"1", "", "Sim"},
       {{1, {"", "", "Não"}, ""}},
       {}},
      {"report deleted",
       nimbral::CadastroRelatoriosGerenciais(),
       2,
       {"4", ""},
       {{4, {"", "Caixa"}, "Caixa"}},
       {{Tipo::Exclui, {"4", "Caixa"}, " -> Excluindo Relatório 4"}}},
      {"department inserted",
       nimbral::CadastroDepartamentos(),
       2,
       {"7", "Padaria"},
       {},
       {{Tipo::Define, {"7", "Padaria"}, " -> Inserindo Departamento 7 - Padaria"}}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The row under test in the table's first write-back row; the rows above it are filled so
    // that a page writing back a skipped row would show.
    Grade grade(caso.colunas, caso.tabela.primeiraLinha + 1);
    // Filled with a changed name, so these rows would yield a step of their own if the plan did
    // not start at primeiraLinha.
    for (int linha = 1; linha < caso.tabela.primeiraLinha; ++linha) {
      grade.DefineCelula(0, linha, "-2");
      grade.DefineCelula(1, linha, "Dinheiro mudado");
    }
    for (int c = 0; c < caso.colunas; ++c) {
      grade.DefineCelula(c, caso.tabela.primeiraLinha, caso.linha[static_cast<std::size_t>(c)]);
    }
    nimbral::PlanoCadastro plano = nimbral::PlanejaCadastro(grade, caso.capturados, caso.tabela);
    // Stops the test on a difference in count, because the loop below indexes both lists by the
    // same position.
    ASSERT_EQ(plano.passos.size(), caso.esperado.size());
    for (std::size_t i = 0; i < plano.passos.size(); ++i) {
      EXPECT_EQ(plano.passos[i].tipo, caso.esperado[i].tipo);
      EXPECT_EQ(plano.passos[i].argumentos, caso.esperado[i].argumentos);
      EXPECT_EQ(plano.passos[i].linha, caso.esperado[i].linha);
    }
  }
}

TEST_F(GradesTest, ExecutionSendsThenLogsThenReportsTheErrorAndGoesOn) {
  // The printer refuses this one command. Inside the raw string \x22 is four literal characters,
  // the form in which the write-back sends a quote within the description, so the key must be
  // spelled this way to match.
  script.comandos
      [R"(DefineAliquota; CodAliquotaProgramavel=1 PercentualAliquota=02,00 DescricaoAliquota="A \x22B\x22")"] =
      0;
  Grade grade(4, 3);
  grade.DefineCelula(0, 1, "1");
  grade.DefineCelula(1, 1, "02,00");
  grade.DefineCelula(2, 1, "A \"B\"");
  grade.DefineCelula(0, 2, "2");
  grade.DefineCelula(1, 2, "03,00");
  grade.DefineCelula(3, 2, "ICMS");
  const nimbral::TabelaCadastro& tabela = nimbral::CadastroAliquotas();
  // With an empty capture both rows are new, so each one is planned as an insertion.
  nimbral::ExecutaCadastro(nimbral::PlanejaCadastro(grade, {}, tabela), tabela);
  // The error comes right under the line of its row, and row 2 is still processed after the
  // refusal.
  EXPECT_EQ(window.lines,
            (std::vector<std::string>{
                "-> Cadastrando alíquotas programáveis ...", " -> Inserindo Alíquota 1 - 02,00",
                kErro, " -> Inserindo Alíquota 2 - 03,00", "<- Operaçao finalizada."}));
  // Empty cells are left out of the command: row 1 has no type and sends no AliquotaICMS, row 2
  // has no description and sends no DescricaoAliquota. The type ICMS is sent as AliquotaICMS=Yes.
  EXPECT_EQ(
      script.enviados,
      (std::vector<std::string>{
          R"(DefineAliquota; CodAliquotaProgramavel=1 PercentualAliquota=02,00 DescricaoAliquota="A \x22B\x22")",
          "DefineAliquota; CodAliquotaProgramavel=2 PercentualAliquota=03,00 AliquotaICMS=Yes"}));
}

TEST_F(GradesTest, AValueThatWouldChangeTheCommandFailsItsRowAndSendsNothing) {
  Grade grade(4, 2);
  // Only the code is filled in; the empty percent against a captured record makes this row a
  // deletion.
  grade.DefineCelula(0, 1, "7");
  const nimbral::TabelaCadastro& tabela = nimbral::CadastroAliquotas();
  // A deletion sends the captured key, and the blank and "=" in this one would read as a further
  // parameter of the command.
  std::vector<nimbral::RegistroCapturado> capturados = {{7, {"", "1 CNPJ=", "", ""}, "1 CNPJ="}};
  nimbral::ExecutaCadastro(nimbral::PlanejaCadastro(grade, capturados, tabela), tabela);
  // The row's line is logged as usual and the error stands under it, just as for a refusal by the
  // printer.
  EXPECT_EQ(window.lines[1], " -> Excluindo Alíquota 7");
  EXPECT_EQ(window.lines[2],
            "  <- Erro Nº: -2 - Parâmetro inválido: \"PercentualAliquota\" aceita só letras, "
            "dígitos, ',' e '.'");
  // The value is checked before the library is called, so the fake has recorded no command.
  EXPECT_TRUE(script.enviados.empty());
}

}  // namespace
