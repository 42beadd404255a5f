// The table and programming pages end to end on the emulated printer, through the real library
// and call layer: in technical intervention each table entry is defined, changed and deleted on its
// registration page and read back on its status page; outside it the printer's refusal shows
// under its row, as the totalization mode's under its page; the header and the clock are programmed
// and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <memory>
#include <string>

#include "manager/ManagerSupport.h"
#include "manager/main/Paginas.h"
#include "manager/pages/kit/CampoData.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/PageWidget.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::AbrePagina;
using manager_testing::LibraryOnEmulator;
using manager_testing::RecordingWindow;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using manager_testing::kSucesso;

class PaginasProgramacaoEmuladorTest : public testing::Test {
 protected:
  void Intervencao(bool ligada) {
    auto lock = sarvo.printer.Lock();
    sarvo.printer.Model().SetIndicator("IntervencaoTecnica", ligada ? 1 : 0);
  }

  static QTableWidget* Grade(nimbral::PageWidget& pagina) {
    return pagina.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
  }
  static void Clica(nimbral::PageWidget& pagina, const char* botao) {
    pagina.findChild<QPushButton*>(QString::fromLatin1(botao))->click();
  }
  // What a fresh status page shows in one cell.
  std::string Status(const char* classe, int linha, int coluna) {
    auto pagina = AbrePagina(classe);
    return Grade(*pagina)->item(linha, coluna)->text().toStdString();
  }
  // "Cadastrar" with its Yes; the write-back must end without an error line.
  void Cadastra(nimbral::PageWidget& pagina) {
    window.lines.clear();
    Clica(pagina, "btnCadastrar");
    for (const std::string& linha : window.lines) EXPECT_THAT(linha, Not(HasSubstr("Erro")));
    EXPECT_THAT(window.lines.back(), HasSubstr("Operaçao finalizada."));
  }

  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  LibraryOnEmulator sarvo{host};
  manager_testing::Application application;
  RecordingWindow window;
};

// One table: its two pages, the row and the cells written, and the status page's column.
struct Tabela {
  const char* cadastro;
  const char* status;
  int linha;
  int coluna;  // the key column on the registration page
  int colunaStatus;
  std::string definido, alterado;
  int colunaExtra = -1;  // another cell a new entry needs (its kind)
  std::string extra;
};

TEST_F(PaginasProgramacaoEmuladorTest,
       InInterventionEachTableIsDefinedChangedAndDeletedOnItsPages) {
  Intervencao(true);
  const Tabela tabelas[] = {
      {"TfrmDefineAliquotas", "TfrmAliquotas", 10, 1, 1, "02,50", "03,00", 3, "ICMS"},
      {"TfrmDefMeioPgto", "TfrmMeiosPgto", 6, 1, 1, "Vale", "Vale Presente"},
      {"TfrmDefRelatorioGerencial", "TfrmStatusRelatGerenciais", 5, 1, 1, "Caixa", "Caixa 2"},
      {"TfrmDefDepartamento", "TfrmStatusDepartamentos", 7, 1, 1, "Padaria", "Padaria 2"},
      {"TfrmDefineNaoFiscal", "TfrmTotalizadoresNF", 7, 1, 1, "Taxa", "Taxa 2", 3, "Entrada"},
  };
  for (const Tabela& t : tabelas) {
    SCOPED_TRACE(t.cadastro);
    auto pagina = AbrePagina(t.cadastro);
    QTableWidget* grade = Grade(*pagina);
    grade->item(t.linha, t.coluna)->setText(QString::fromStdString(t.definido));
    if (t.colunaExtra >= 0)
      grade->item(t.linha, t.colunaExtra)->setText(QString::fromStdString(t.extra));
    Cadastra(*pagina);
    EXPECT_EQ(Status(t.status, t.linha, t.colunaStatus), t.definido);

    Clica(*pagina, "btnCapturar");
    grade->item(t.linha, t.coluna)->setText(QString::fromStdString(t.alterado));
    Cadastra(*pagina);
    EXPECT_EQ(Status(t.status, t.linha, t.colunaStatus), t.alterado);

    Clica(*pagina, "btnCapturar");
    grade->item(t.linha, t.coluna)->setText(QString());
    Cadastra(*pagina);
    EXPECT_EQ(Status(t.status, t.linha, t.colunaStatus), "");
  }
}

// A report slot that reads as an error (not defined) has a record with an empty name: a name typed
// there is an insertion.
TEST_F(PaginasProgramacaoEmuladorTest, OutsideInterventionTheRefusalShowsUnderItsRow) {
  auto pagina = AbrePagina("TfrmDefRelatorioGerencial");
  const QString nome = Grade(*pagina)->item(1, 1)->text();
  ASSERT_FALSE(nome.isEmpty());
  Grade(*pagina)->item(1, 1)->setText(QStringLiteral("Outro"));
  Grade(*pagina)->item(3, 1)->setText(QStringLiteral("Novo"));
  window.lines.clear();
  Clica(*pagina, "btnCadastrar");
  EXPECT_THAT(window.lines,
              ElementsAre("-> Cadastrando Relatórios Gerenciais",
                          " -> Alterando Relatório 0 - Outro", HasSubstr("Erro nº: 8070"),
                          " -> Inserindo Relatório 2 - Novo", "-> Operaçao finalizada."));
  EXPECT_EQ(Status("TfrmStatusRelatGerenciais", 1, 1), nome.toStdString());
  EXPECT_EQ(Status("TfrmStatusRelatGerenciais", 3, 1), "Novo");
}

TEST_F(PaginasProgramacaoEmuladorTest, TotalizationModeChangesOnlyInIntervention) {
  auto pagina = AbrePagina("TfrmAlterarFormaTotalizacao");
  auto* campo = pagina->findChild<QLineEdit*>(QStringLiteral("edtTotalizacaoAtual"));
  EXPECT_EQ(campo->text(), QStringLiteral("Arredondamento"));
  pagina->findChild<nimbral::GrupoOpcoes*>(QStringLiteral("rgOp"))->Botao(1)->click();
  window.lines.clear();
  Clica(*pagina, "btnDefinir");
  EXPECT_THAT(window.lines, ElementsAre("-> Definindo forma de totalização",
                                        HasSubstr("Erro nº: 8070"), manager_testing::kFalha));
  Clica(*pagina, "btnCapturar");
  EXPECT_EQ(campo->text(), QStringLiteral("Arredondamento"));

  Intervencao(true);
  window.lines.clear();
  Clica(*pagina, "btnDefinir");
  EXPECT_THAT(window.lines, ElementsAre("-> Definindo forma de totalização", kSucesso));
  Clica(*pagina, "btnCapturar");
  EXPECT_EQ(campo->text(), QStringLiteral("Truncamento"));
}

TEST_F(PaginasProgramacaoEmuladorTest, HeaderAndClockAreProgrammedAndReadBack) {
  auto cabecalho = AbrePagina("TfrmProgramaCabecalho");
  ASSERT_EQ(window.lines.back(), kSucesso);
  cabecalho->findChild<QLineEdit*>(QStringLiteral("edtLinha1"))
      ->setText(QStringLiteral("<n>PADARIA</n> \"PÃO\""));
  cabecalho->findChild<QLineEdit*>(QStringLiteral("edtLinha2"))->setText(QString());
  cabecalho->findChild<QLineEdit*>(QStringLiteral("edtLinha3"))
      ->setText(QStringLiteral("Rua A, 1"));
  cabecalho->findChild<QLineEdit*>(QStringLiteral("edtLinha4"))->setText(QString());
  window.lines.clear();
  Clica(*cabecalho, "btnGravar");
  ASSERT_EQ(window.lines.back(), kSucesso);

  auto lido = AbrePagina("TfrmProgramaCabecalho");
  EXPECT_EQ(lido->findChild<QLineEdit*>(QStringLiteral("edtLinha1"))->text(),
            QStringLiteral("<n>PADARIA</n> \"PÃO\""));
  EXPECT_EQ(lido->findChild<QLineEdit*>(QStringLiteral("edtLinha2"))->text(),
            QStringLiteral("Rua A, 1"));
  EXPECT_EQ(lido->findChild<QLabel*>(QStringLiteral("lblLinha1"))->text(), QStringLiteral("13"));

  auto relogio = AbrePagina("TfrmProgramaDataHora");
  ASSERT_EQ(window.lines.back(), kSucesso);
  relogio->findChild<nimbral::CampoData*>(QStringLiteral("dtpData"))->setDate(QDate(2031, 7, 14));
  relogio->findChild<QTimeEdit*>(QStringLiteral("dtpHora"))->setTime(QTime(10, 11, 0));
  Clica(*relogio, "btnProgramaRelogio");
  ASSERT_EQ(window.lines.back(), kSucesso);
  auto relido = AbrePagina("TfrmProgramaDataHora");
  EXPECT_EQ(relido->findChild<nimbral::CampoData*>(QStringLiteral("dtpData"))->date(),
            QDate(2031, 7, 14));
  // The printer's clock runs on: the minute it was set to is still the one it reads.
  EXPECT_EQ(relido->findChild<QTimeEdit*>(QStringLiteral("dtpHora"))->time().toString("HH:mm"),
            QStringLiteral("10:11"));
}

}  // namespace
