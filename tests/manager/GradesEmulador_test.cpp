// The printer tables end to end: captured from the emulated printer through the real library,
// changed in the grid, written back, and read again; a change outside technical intervention is
// refused by the printer under its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/pages/grades/CadastraGrade.h"
#include "manager/pages/grades/TGridAliquotas.h"
#include "manager/pages/grades/TGridDepartamentos.h"
#include "manager/pages/grades/TGridMeiosPagto.h"
#include "manager/pages/grades/TGridRelatoriosGerenciais.h"
#include "manager/pages/grades/TGridTotalizadoresNF.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FixedClock;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using nimbral::Grade;

// Both tests run the real loaders and write-back against one emulated printer that lives as long
// as the fixture, so whatever one step writes, the next capture reads.
class GradesEmuladorTest : public testing::Test {
 protected:
  // Sets the indicator straight in the emulator's model. The lock is held until the function
  // returns, so the model is changed only while the printer is locked.
  void Intervencao(bool ligada) {
    auto lock = sarvo.printer.Lock();
    sarvo.printer.Model().SetIndicator("IntervencaoTecnica", ligada ? 1 : 0);
  }

  // Captures with a fresh loader, as a status page does, and gives column 1 (or another).
  template <class Loader>
  std::vector<std::string> Status(int colunas, int linhas, int coluna = 1) {
    // A grid of its own, so a value found here came from the printer and not from the grid the
    // test has just edited.
    Grade grade(colunas, linhas);
    Loader loader(&grade);
    // Not every loader has ConfiguraColunas; where it is absent the requires expression is false
    // and the call is not compiled, so one helper serves them all.
    if constexpr (requires { loader.ConfiguraColunas(); }) loader.ConfiguraColunas();
    loader.CarregaGrade();
    std::vector<std::string> celulas;
    // Row 0, the header, is kept, so an index in the result equals the grid row.
    for (int linha = 0; linha < linhas; ++linha) celulas.push_back(grade.Celula(coluna, linha));
    return celulas;
  }

  // The plan compares the grid with the loader's last capture, so CarregaGrade must have run
  // first, and must run again before a row already written is edited a second time.
  template <class Loader>
  void Cadastra(Loader& loader, Grade& grade, const nimbral::TabelaCadastro& tabela) {
    nimbral::ExecutaCadastro(nimbral::PlanejaCadastro(grade, loader.Capturados(), tabela), tabela);
  }

  // Must stay above sarvo, whose initializer takes it: members are built in declaration order.
  testing_support::HostFolder host;
  FixedClock clock;
  LibraryOnEmulator sarvo{host};
  RecordingWindow window;
};

TEST_F(GradesEmuladorTest, InInterventionEachTableIsDefinedChangedAndDeleted) {
  Intervencao(true);

  // One header row and 16 slots: slot n sits in row n + 1, so slot 9 is row 10.
  Grade aliquotas(4, 17);
  nimbral::TGridAliquotas a(&aliquotas);
  a.ConfiguraColunas();
  a.CarregaGrade();
  EXPECT_EQ(aliquotas.Celula(1, 1), "18,00");
  EXPECT_EQ(aliquotas.Celula(3, 4), "ISSQN");
  aliquotas.DefineCelula(1, 2, "");        // slot 1 deleted
  aliquotas.DefineCelula(2, 3, "Sete");    // slot 2 changed
  aliquotas.DefineCelula(1, 10, "02,50");  // slot 9 new
  aliquotas.DefineCelula(3, 10, "ICMS");
  Cadastra(a, aliquotas, nimbral::CadastroAliquotas());
  // Read back through a new loader: index 2 is slot 1, now empty, and index 10 is slot 9.
  std::vector<std::string> percentuais = Status<nimbral::TGridAliquotas>(4, 17);
  EXPECT_EQ(percentuais[2], "");
  EXPECT_EQ(percentuais[10], "02,50");
  EXPECT_EQ((Status<nimbral::TGridAliquotas>(4, 17, 2)[3]), "Sete");

  // The registration grid has three columns with the linked flag in column 2; the status grid read
  // back below has five, with the same flag in column 4.
  Grade meios(3, 17);
  nimbral::TGridDefMeiosPagto m(&meios);
  m.ConfiguraColunas();
  m.CarregaGrade();
  EXPECT_EQ(meios.Celula(1, 2), "Cheque");
  meios.DefineCelula(1, 2, "Cheque Pre");
  meios.DefineCelula(1, 3, "");
  meios.DefineCelula(1, 4, "Vale");
  meios.DefineCelula(2, 4, "Sim");
  Cadastra(m, meios, nimbral::CadastroMeiosPagto());
  std::vector<std::string> nomes = Status<nimbral::TGridMeiosPagto>(5, 17);
  EXPECT_EQ(nomes[1], "Dinheiro");
  EXPECT_EQ(nomes[2], "Cheque Pre");
  EXPECT_EQ(nomes[3], "");
  EXPECT_EQ(nomes[4], "Vale");
  EXPECT_EQ((Status<nimbral::TGridMeiosPagto>(5, 17, 4)[4]), "Sim");

  // Report n is in row n + 1: report 0 is deleted and report 3 gets a name.
  Grade relatorios(2, 21);
  nimbral::TGridRelatoriosGerenciais r(&relatorios);
  r.CarregaGrade();
  relatorios.DefineCelula(1, 1, "");
  relatorios.DefineCelula(1, 4, "Caixa");
  Cadastra(r, relatorios, nimbral::CadastroRelatoriosGerenciais());
  std::vector<std::string> nomesRelatorios = Status<nimbral::TGridRelatoriosGerenciais>(2, 21);
  EXPECT_EQ(nomesRelatorios[1], "");
  EXPECT_EQ(nomesRelatorios[4], "Caixa");

  Grade departamentos(2, 21);
  nimbral::TGridDepartamentos d(&departamentos);
  d.CarregaGrade();
  departamentos.DefineCelula(1, 1, "NADA");  // department 0 is never written back
  departamentos.DefineCelula(1, 6, "Padaria");
  Cadastra(d, departamentos, nimbral::CadastroDepartamentos());
  // Captures again so that department 5 is a known record; against the older capture the next edit
  // would be planned as an insertion, not as a change.
  d.CarregaGrade();
  EXPECT_EQ(departamentos.Celula(1, 6), "Padaria");
  departamentos.DefineCelula(1, 6, "Padaria 2");
  Cadastra(d, departamentos, nimbral::CadastroDepartamentos());
  EXPECT_EQ((Status<nimbral::TGridDepartamentos>(3, 21)[6]), "Padaria 2");
  // The plan must now compare with "Padaria 2", the name the printer holds, before the row is
  // emptied.
  d.CarregaGrade();
  departamentos.DefineCelula(1, 6, "");
  Cadastra(d, departamentos, nimbral::CadastroDepartamentos());
  std::vector<std::string> nomesDepartamentos = Status<nimbral::TGridDepartamentos>(3, 21);
  EXPECT_EQ(nomesDepartamentos[1], "GERAL");
  EXPECT_EQ(nomesDepartamentos[6], "");

  Grade totalizadores(4, 16);
  nimbral::TGridTotalizadoresNF t(&totalizadores);
  t.CarregaGrade();
  EXPECT_EQ(totalizadores.Celula(3, 1), "Entrada");  // 0 Suprimento, 1 Sangria
  EXPECT_EQ(totalizadores.Celula(3, 2), "Saida");
  totalizadores.DefineCelula(1, 1, "Retirada");
  totalizadores.DefineCelula(1, 2, "");
  totalizadores.DefineCelula(1, 6, "Taxa");
  totalizadores.DefineCelula(2, 6, "Taxa de entrega");
  totalizadores.DefineCelula(3, 6, "Entrada");
  Cadastra(t, totalizadores, nimbral::CadastroTotalizadoresNF());
  // The whole column is compared, so a write that strayed into another slot would show. The outer
  // parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ((Status<nimbral::TGridTotalizadoresNF>(4, 16)),
            (std::vector<std::string>{"Nome", "Retirada", "", "", "", "", "Taxa", "", "", "", "",
                                      "", "", "", "", ""}));
  EXPECT_EQ((Status<nimbral::TGridTotalizadoresNF>(4, 16, 2)[6]), "Taxa de entrega");
  EXPECT_EQ((Status<nimbral::TGridTotalizadoresNF>(4, 16, 3)[6]), "Entrada");
}

// Intervencao is not called here. In this state the printer refuses to change a rate already
// defined but accepts one for an empty slot, so the two edits below end differently.
TEST_F(GradesEmuladorTest, OutsideInterventionTheRefusalShowsUnderItsRowAndTheLoopGoesOn) {
  Grade aliquotas(4, 17);
  nimbral::TGridAliquotas a(&aliquotas);
  a.ConfiguraColunas();
  a.CarregaGrade();
  aliquotas.DefineCelula(1, 1, "17,00");
  aliquotas.DefineCelula(1, 10, "02,50");
  // Drops the lines logged by the capture, leaving only those of the write-back to compare.
  window.lines.clear();
  Cadastra(a, aliquotas, nimbral::CadastroAliquotas());
  // Slots 2 and 3 read 7,00 and 5,00 and show 07,00 and 05,00: the same percents, not sent again.
  const std::string recusa =
      "  <- Erro nº: 8070 - ErroCMDForaDeIntervencao - Permitido somente em intervencao tecnica";
  // The refusal follows the line of slot 0, slot 9 is still sent after it, and the closing line
  // comes even though a row failed.
  EXPECT_EQ(window.lines,
            (std::vector<std::string>{
                "-> Cadastrando alíquotas programáveis ...", " -> Alterando Alíquota 0 - 17,00",
                recusa, " -> Inserindo Alíquota 9 - 02,50", "<- Operaçao finalizada."}));
  // The printer's own table confirms the log: slot 0 keeps 18,00 and slot 9 holds the new rate.
  std::vector<std::string> percentuais = Status<nimbral::TGridAliquotas>(4, 17);
  EXPECT_EQ(percentuais[1], "18,00");
  EXPECT_EQ(percentuais[10], "02,50");
}

}  // namespace
