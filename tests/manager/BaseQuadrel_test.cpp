// dmQuadrel on a real base.fdb of the embedded engine, in a temporary program folder: first-run
// creation, the procedures' duties, credentials, a database that cannot be opened, and the
// cheque-layout import that replaces the table in one transaction.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "ManagerSupport.h"
#include "manager/database/UDMQuadrel.h"
#include "manager/pages/comandos/LayoutsCheque.h"
#include "platform/ReplaceFile.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::Layout;
using nimbral::LayoutCheque;
using nimbral::Parametros;
using nimbral::TdmQuadrel;

class BaseQuadrelTest : public testing::Test {
 protected:
  // Credentials in the environment of whoever runs the tests would change the user the base is
  // created with, so each test starts without them.
  BaseQuadrelTest() {
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
  }

  // Opens dmQuadrel on the host folder; fails the test when it does not open.
  void Abre(TdmQuadrel& modulo) {
    std::string erro;
    ASSERT_TRUE(modulo.DataModuleCreate(erro)) << erro;
  }

  // The keys are the parameter names of SALVAR_PRODUTO. The price goes in as text with a decimal
  // comma, the number of decimals as an integer.
  static Parametros Produto(const QString& codigo, const QString& descricao, int casas) {
    return {{"COD_PRODUTO", codigo},          {"DESCRICAO_PRODUTO", descricao},
            {"ALIQUOTA_PRODUTO", "T1"},       {"UNIDADE_PRODUTO", "UN"},
            {"CASASDECIMAIS_PRODUTO", casas}, {"VALORUNITARIO_PRODUTO", "1,50"}};
  }

  // Column of every row of a list, as text.
  static std::vector<std::string> Coluna(const QSqlQueryModel* lista, const char* campo) {
    std::vector<std::string> valores;
    for (int i = 0; i < lista->rowCount(); ++i) {
      valores.push_back(
          lista->record(i).value(QString::fromLatin1(campo)).toString().toStdString());
    }
    return valores;
  }

  // QCoreApplication keeps references to argc and argv, so they are declared before it and outlive
  // it. A module that is local to a test body is destroyed before any of these members, while the
  // application and the folder still exist.
  int argc = 1;
  char name[8] = "nimbral";
  char* argv[1] = {name};
  QCoreApplication application{argc, argv};
  testing_support::HostFolder host;
  manager_testing::RecordingWindow window;
};

TEST_F(BaseQuadrelTest, FirstStartCreatesTheFileAndTheNextReusesIt) {
  {
    // The inner block destroys the first module before the second one opens the same file, so the
    // product read later must come from disk.
    TdmQuadrel modulo;
    Abre(modulo);
    EXPECT_TRUE(host.Exists("host/base.fdb"));
    // An empty result means that the name is not that of a temporary, so creating the base must
    // leave none behind in the program folder.
    for (const auto& entrada : std::filesystem::directory_iterator(host.Host())) {
      EXPECT_EQ(platform::FileOfTemporary(entrada.path().filename().string()), "")
          << "temporary left: " << entrada.path();
    }
    EXPECT_TRUE(modulo.Grava("inserir produto", "SALVAR_PRODUTO", Produto("789", "Caf\u00e9", 2),
                             modulo.ibListaProdutos()));
  }
  TdmQuadrel segundo;
  Abre(segundo);
  EXPECT_EQ(Coluna(segundo.ibListaProdutos(), "DESCRICAO_PRODUTO"),
            std::vector<std::string>{"Caf\u00e9"});
  EXPECT_TRUE(window.informations.empty());
}

TEST_F(BaseQuadrelTest, ProceduresStoreReplaceDeleteAndClear) {
  TdmQuadrel modulo;
  Abre(modulo);
  auto* produtos = modulo.ibListaProdutos();
  // The codes go in as 2, 1, 1 and are listed as 1, 2, so the list is ordered by code. The second
  // save of code 1 replaces the row: "A" with 3 decimals becomes "A2" with 2. The test never
  // reloads the list itself; Grava must refresh the one it is given.
  ASSERT_TRUE(modulo.Grava("inserir produto", "SALVAR_PRODUTO", Produto("2", "B", 2), produtos));
  ASSERT_TRUE(modulo.Grava("inserir produto", "SALVAR_PRODUTO", Produto("1", "A", 3), produtos));
  ASSERT_TRUE(modulo.Grava("inserir produto", "SALVAR_PRODUTO", Produto("1", "A2", 2), produtos));
  EXPECT_EQ(Coluna(produtos, "COD_PRODUTO"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Coluna(produtos, "DESCRICAO_PRODUTO"), (std::vector<std::string>{"A2", "B"}));
  EXPECT_EQ(Coluna(produtos, "CASASDECIMAIS_PRODUTO"), (std::vector<std::string>{"2", "2"}));
  ASSERT_TRUE(modulo.Grava("excluir produto", "EXCLUIR_PRODUTO", {{"COD_PRODUTO", "1"}}, produtos));
  EXPECT_EQ(Coluna(produtos, "COD_PRODUTO"), std::vector<std::string>{"2"});

  auto* cheques = modulo.ibListaCheques();
  auto salva = [&](const LayoutCheque& l) {
    return modulo.Grava("salvar layout", "SALVAR_CHEQUE", nimbral::ParametrosCheque(l), cheques);
  };
  ASSERT_TRUE(salva(Layout(341, "Ita\u00fa", 10)));
  ASSERT_TRUE(salva(Layout(1, "Brasil", 20)));
  // Saving number 341 again replaces its name and its positions, so two layouts remain, ordered by
  // number.
  ASSERT_TRUE(salva(Layout(341, "Itau", 30)));
  std::vector<LayoutCheque> lidos;
  std::string erro;
  ASSERT_TRUE(nimbral::LayoutsDaLista(modulo, lidos, erro)) << erro;
  EXPECT_EQ(lidos, (std::vector<LayoutCheque>{Layout(1, "Brasil", 20), Layout(341, "Itau", 30)}));

  // INSERIR_CHEQUE refuses a number already in the table, where SALVAR_CHEQUE would replace it.
  // Only the start of the message is compared, since the rest is the error's own text.
  EXPECT_FALSE(modulo.Grava("inserir layout", "INSERIR_CHEQUE",
                            nimbral::ParametrosCheque(Layout(1, "Outro", 0)), cheques));
  ASSERT_EQ(window.informations.size(), 1u);
  EXPECT_EQ(window.informations[0].rfind("Erro ao inserir layout: ", 0), 0u)
      << window.informations[0];

  ASSERT_TRUE(modulo.Grava("limpar base", "LIMPAR_CHEQUES", {}, cheques));
  EXPECT_EQ(cheques->rowCount(), 0);
}

TEST_F(BaseQuadrelTest, TextOutsideLatin1IsRefusedNotStoredAsQuestionMark) {
  TdmQuadrel modulo;
  Abre(modulo);
  // "ç" exists in ISO8859_1 but the euro sign does not, so the whole row is refused and the
  // message names the offending character.
  EXPECT_FALSE(modulo.Grava("inserir produto", "SALVAR_PRODUTO",
                            Produto("1", "Pre\u00e7o em \u20ac", 2), modulo.ibListaProdutos()));
  ASSERT_EQ(window.informations.size(), 1u);
  EXPECT_EQ(window.informations[0],
            "Erro ao inserir produto: Caractere fora do conjunto ISO8859_1: \u20ac");
  EXPECT_EQ(modulo.ibListaProdutos()->rowCount(), 0);
}

// The owner of the tables of a new base.fdb is the user it was created with.
std::string DonoDasTabelas(const std::string& caminho) {
  std::string dono;
  {
    // A connection name of its own keeps this check apart from the module's connection. The block
    // ends the lives of the database and query objects before removeDatabase, which Qt requires.
    // If the base does not open, the owner stays empty and the comparison fails.
    QSqlDatabase base =
        QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("prova"));
    base.setDatabaseName(QString::fromStdString(caminho));
    base.setUserName(QStringLiteral("sysdba"));
    if (base.open()) {
      QSqlQuery consulta(base);
      consulta.prepare(QStringLiteral(
          "select rdb$owner_name from rdb$relations where rdb$relation_name = :tabela"));
      // The engine stores unquoted names in upper case, so the table must be asked for that way.
      // The owner column can come back padded with blanks, hence the trim on the result.
      consulta.bindValue(QStringLiteral(":tabela"), QStringLiteral("PRODUTOS"));
      if (consulta.exec() && consulta.next())
        dono = consulta.value(0).toString().trimmed().toStdString();
    }
    base.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("prova"));
  return dono;
}

TEST_F(BaseQuadrelTest, CredentialsComeFromTheEnvironmentElseFromSarvoIni) {
  struct Caso {
    const char* ini;
    const char* usuario;  // ISC_USER, nullptr when unset
    const char* dono;
  };
  // The rows cover the ini user alone, ISC_USER winning over the ini, and neither being set, which
  // falls back to SYSDBA. Owners are compared in upper case, the form in which the engine keeps
  // them.
  for (const Caso& caso :
       {Caso{"[Nimbral]\r\nUsuarioBanco=gerente\r\nSenhaBanco=x\r\n", nullptr, "GERENTE"},
        Caso{"[Nimbral]\r\nUsuarioBanco=gerente\r\n", "caixa", "CAIXA"},
        Caso{"[Sistema]\r\nPorta=COM1\r\n", nullptr, "SYSDBA"}}) {
    // The owner is fixed when the tables are created, so each round needs a new file.
    std::filesystem::remove(host.Host() + "/base.fdb");
    host.WriteIni(caso.ini);
    if (caso.usuario) setenv("ISC_USER", caso.usuario, 1);
    {
      TdmQuadrel modulo;
      Abre(modulo);
    }
    // The next round may expect no user in the environment, so the variable cannot stay set.
    unsetenv("ISC_USER");
    EXPECT_EQ(DonoDasTabelas(host.Host() + "/base.fdb"), caso.dono) << caso.ini;
  }
}

TEST_F(BaseQuadrelTest, AnUnreadableFileLeavesTheModuleClosedAndEachUseSaysSo) {
  // The name is in upper case on purpose: the module must find the file whatever its case.
  // Otherwise it would create a new base.fdb beside it and open without an error.
  host.Write("host/BASE.FDB", "isto nao e uma base de dados");
  TdmQuadrel modulo;
  std::string erro;
  EXPECT_FALSE(modulo.DataModuleCreate(erro));
  EXPECT_FALSE(erro.empty());
  EXPECT_FALSE(modulo.Aberta());
  EXPECT_EQ(host.Read("host/BASE.FDB"), "isto nao e uma base de dados");
  EXPECT_FALSE(modulo.Grava("inserir produto", "SALVAR_PRODUTO", Produto("1", "A", 2),
                            modulo.ibListaProdutos()));
  ASSERT_EQ(window.informations.size(), 1u);
  // The reason given when opening failed is repeated on later use, after the name of the action
  // that was tried.
  EXPECT_EQ(window.informations[0], "Erro ao inserir produto: " + erro);
}

// A base.fdb that cannot be created (the program's folder is gone) is said with the engine's
// text, and SIGTERM/SIGINT end the program again.
TEST_F(BaseQuadrelTest, ABaseThatCannotBeCreatedIsSaidAndTheSignalsEndTheProgramAgain) {
  std::filesystem::remove_all(host.Host());
  // Both signals start out ignored, so the default handlers found afterwards can only have been
  // set by DataModuleCreate, even though it failed.
  std::signal(SIGTERM, SIG_IGN);
  std::signal(SIGINT, SIG_IGN);
  TdmQuadrel modulo;
  std::string erro;
  EXPECT_FALSE(modulo.DataModuleCreate(erro));
  EXPECT_FALSE(erro.empty());
  EXPECT_FALSE(modulo.Aberta());
  EXPECT_FALSE(host.Exists("host/base.fdb"));
  // std::signal returns the handler that was in place before the call, so this reads the state
  // while setting it.
  EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL);
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
  const std::string aviso = nimbral::AvisoBaseIndisponivel(erro);
  EXPECT_THAT(aviso, testing::StartsWith("Não foi possível abrir nem criar a base de dados"));
  EXPECT_THAT(aviso, testing::EndsWith("Detalhe: " + erro));
}

// The import's replacement: all or nothing.
TEST_F(BaseQuadrelTest, ReplacingTheLayoutsKeepsTheTableWhenAnInsertFails) {
  TdmQuadrel modulo;
  Abre(modulo);
  std::string erro;
  // This layout is the one that must survive both failed replacements below.
  ASSERT_TRUE(nimbral::SubstituiLayouts(modulo, {Layout(237, "Bradesco", 1)}, erro)) << erro;
  // The first list fails only at its second insert, on the repeated number 1, when the old rows
  // are already deleted and one new row is in, so only a rollback brings 237 back. The second list
  // fails on a character outside ISO8859_1.
  for (const std::vector<LayoutCheque>& ruins :
       {std::vector<LayoutCheque>{Layout(1, "A", 0), Layout(1, "B", 0)},
        std::vector<LayoutCheque>{Layout(2, "Euro \u20ac", 0)}}) {
    EXPECT_FALSE(nimbral::SubstituiLayouts(modulo, ruins, erro));
    EXPECT_FALSE(erro.empty());
    std::vector<LayoutCheque> lidos;
    ASSERT_TRUE(nimbral::LayoutsDaLista(modulo, lidos, erro)) << erro;
    EXPECT_EQ(lidos, std::vector<LayoutCheque>{Layout(237, "Bradesco", 1)});
  }
  // A count of 2 shows that 237 is gone: a good list replaces the table instead of adding to it.
  // It also shows that the module still works after the two failures.
  ASSERT_TRUE(nimbral::SubstituiLayouts(modulo, {Layout(2, "B", 5), Layout(1, "A", 3)}, erro));
  EXPECT_EQ(modulo.ibListaCheques()->rowCount(), 2);
}

}  // namespace
