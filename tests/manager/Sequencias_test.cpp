// The command-sequence tool without a screen: the split rule, the shipped catalogue against the
// command table, sequence files (round trip, what does not read back, names, folder, failed
// writes, merging, bad lines) and the run loop (passes, step mode).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/ManagerSupport.h"
#include "manager/ScriptedLibrary.h"
#include "manager/sequences/ArquivoSequencia.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/SeqComandos.h"
#include "manager/sequences/TComando.h"
#include "manager/sequences/TabelaComandos.h"
#include "manager/sequences/TrataComando.h"
#include "platform/Folders.h"
#include "support/HostFolder.h"
#include "support/NoFileGrowth.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// --- Split rule ---

struct CasoSepara {
  const char* nome;
  const char* linha;
  // The expected pieces in order, with any surrounding quotes still on them.
  std::vector<std::string> tokens;
};

class SplitRule : public testing::TestWithParam<CasoSepara> {};

// Separa cuts at parentheses, colons, semicolons and line ends. Within quotes they are ordinary
// characters, and only the kind of quote that opened a piece closes it, so the apostrophe in
// "don't" ends nothing.
TEST_P(SplitRule, GivesTheTokensOfTheLine) {
  EXPECT_EQ(nimbral::Separa(GetParam().linha, nimbral::kSeparadores), GetParam().tokens);
}

// The first case shows the layout of a catalogue line: the function name, a name and a type for
// each parameter, the return type and the count. Two parameters therefore give 1 + 2 * 2 + 2 = 7
// tokens.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitRule,
    testing::Values(
        CasoSepara{"Catalogue",
                   "Sarvo_X(A: string; var B: integer): integer; 2",
                   {"Sarvo_X", "A", "string", "var B", "integer", "integer", "2"}},
        CasoSepara{
            "DoubleQuotes", "X(A:string:\"a;b:c\";);1", {"X", "A", "string", "\"a;b:c\"", "1"}},
        CasoSepara{"SingleQuotes", "X(A:string:'a(b)';);1", {"X", "A", "string", "'a(b)'", "1"}},
        CasoSepara{
            "OtherQuoteInside", "X(A:string:'it\"s';);1", {"X", "A", "string", "'it\"s'", "1"}},
        CasoSepara{"OtherQuoteInsideDouble",
                   "X(A:string:\"don't\";);1",
                   {"X", "A", "string", "\"don't\"", "1"}},
        CasoSepara{"EmptyTokens", "X((;;:A", {"X", "A"}},      // empty tokens dropped
        CasoSepara{"Blanks", "   X  (  A  ", {"X  ", "A  "}},  // blanks before skipped, after kept
        CasoSepara{"LineEnds", "\r\n X;\n Y", {"X", "Y"}},     // CR and LF end and are skipped
        CasoSepara{"Empty", "", {}}, CasoSepara{"OnlyBlanks", "   ", {}}),
    [](const testing::TestParamInfo<CasoSepara>& info) { return std::string(info.param.nome); });

// "VAR B" splits at the blank into the output mark, in either case, and the name B. The count is
// the last token and must be a number that fits the pairs before it.
TEST(CatalogueLine, AVarNameIsAnOutputAndTheCountComesLast) {
  nimbral::TComando c;
  nimbral::GeraListaParametros(c, "Sarvo_X(A: string; VAR B: integer; var: integer): integer; 3");
  ASSERT_EQ(c.NumParametros, 3);
  EXPECT_EQ(c.Parametros[0]->Nome, "A");
  EXPECT_TRUE(c.Parametros[0]->Entrada);
  EXPECT_EQ(c.Parametros[1]->Nome, "B");
  EXPECT_FALSE(c.Parametros[1]->Entrada);
  EXPECT_EQ(c.Parametros[2]->Nome, "var");  // one piece: an input named var
  EXPECT_TRUE(c.Parametros[2]->Entrada);
  EXPECT_THROW(nimbral::GeraListaParametros(c, "Sarvo_X(A: string): integer; dois"),
               nimbral::ErroLinha);
  // One parameter, no return type and a count of 2: the tokens do not add up, so the line is
  // refused and not guessed at.
  EXPECT_THROW(nimbral::GeraListaParametros(c, "Sarvo_X(A: string); 2"), nimbral::ErroLinha);
}

// --- The catalogue ---

std::string Bin() {
  return SARVO_BIN_DIR "/";
}

// Checks the catalogue against the command table from both sides: every line must parse and have
// its row, and every parameter the row reads must exist with the right type and direction. A line
// changed without its row fails here, under the traced text of that line.
TEST(ShippedCatalogue, EveryLineParsesIsARowAndMatchesItsReads) {
  nimbral::Catalogo catalogo;
  // No value means success; otherwise GerarListas returns the error message.
  ASSERT_EQ(nimbral::GerarListas(Bin(), catalogo), std::nullopt);
  std::size_t linhas = 0;
  for (int c = 0; c < nimbral::kNumCategorias; ++c) {
    EXPECT_FALSE(catalogo.linhas[c].empty()) << nimbral::CategoriaComandos(c).arquivo;
    for (const std::string& linha : catalogo.linhas[c]) {
      SCOPED_TRACE(linha);
      ++linhas;
      nimbral::TComando comando;
      ASSERT_NO_THROW(nimbral::GeraListaParametros(comando, linha));
      const nimbral::LinhaComando* row =
          nimbral::ProcuraComando(nimbral::ChaveComando(nimbral::TiraNomeFuncao(linha)));
      ASSERT_NE(row, nullptr);
      // The table row must name the same category as the file the line came from.
      EXPECT_EQ(row->categoria, c);
      ASSERT_EQ(comando.NumParametros, static_cast<int32_t>(comando.Parametros.size()));
      for (const nimbral::Posicao& p : row->lidas) {
        // Positions in the table count from 1, hence the minus one below. This check comes first
        // so that the index stays inside the list.
        ASSERT_LE(p.parametro, comando.NumParametros);
        const nimbral::TParametro& parametro = *comando.Parametros[p.parametro - 1];
        // A parameter is read as an integer exactly when its type in the catalogue is not a text.
        EXPECT_EQ(parametro.EhTexto(), p.como != nimbral::Posicao::Inteiro) << p.parametro;
        // Only inputs are read; outputs receive their value from the call.
        EXPECT_TRUE(parametro.Entrada);
      }
    }
  }
  // The total over all categories; adding or removing a catalogue line means changing it here too.
  EXPECT_EQ(linhas, 217u);
  // Files are named in UTF-8 and hold cp1252.
  EXPECT_TRUE(std::filesystem::exists(Bin() + "FunçõesImpressãoCheque.txt"));
  // The lines must end in CR LF in the file itself.
  EXPECT_NE(manager_testing::ReadFile(Bin() + "FunçõesIntervenção.txt").find("\r\n"),
            std::string::npos);
}

// Some commands and parameters are looked up by name elsewhere, so renaming them in the catalogue
// would silently switch off what depends on them.
TEST(ShippedCatalogue, HoldsTheNamesTheDialogAndTheDispatcherLookFor) {
  nimbral::Catalogo catalogo;
  ASSERT_EQ(nimbral::GerarListas(Bin(), catalogo), std::nullopt);
  // Finds the full line of a command by exact name. nomes and linhas run in parallel, so an index
  // in one serves the other; an empty result means no category has the name.
  auto linha = [&](const std::string& nome) -> std::string {
    for (int c = 0; c < nimbral::kNumCategorias; ++c) {
      for (std::size_t i = 0; i < catalogo.nomes[c].size(); ++i) {
        if (catalogo.nomes[c][i] == nome) return catalogo.linhas[c][i];
      }
    }
    return "";
  };
  EXPECT_NE(linha("Sarvo_ProgramaProprietario"), "");
  // The name is spelled like this in the catalogue, and the comparison is exact, so a corrected
  // spelling would no longer be found.
  EXPECT_NE(linha("Sarvo_CancelaImprimessaoCheque"), "");
  const std::string venda = linha("Sarvo_VendeItem");
  nimbral::TComando comando;
  nimbral::GeraListaParametros(comando, venda);
  std::vector<std::string> nomes;
  // Compared in lower case, so only the letters of these two parameter names matter and not their
  // case.
  for (const auto& p : comando.Parametros) nomes.push_back(nimbral::Minusculas(p->Nome));
  EXPECT_THAT(nomes, testing::Contains("casasdecimais"));
  EXPECT_THAT(nomes, testing::Contains("valorunitario"));
  nimbral::TComando gaveta;
  nimbral::GeraListaParametros(gaveta, linha("Sarvo_VerificaEstadoGaveta"));
  ASSERT_EQ(gaveta.Parametros.size(), 1u);
  EXPECT_EQ(gaveta.Parametros[0]->Nome, "Estado");
}

class CatalogueLoad : public testing::Test {
 protected:
  // Every test gets its own written copy of the catalogue, which it may then damage.
  CatalogueLoad() { EXPECT_TRUE(nimbral::GravaCatalogo(pasta)); }
  testing_support::HostFolder host;
  // Declared after host, which it is built from. The closing slash is needed because file names
  // are simply appended.
  const std::string pasta = host.Host() + "/";
};

// The load stops at the first file that fails, returns its name in the message and leaves filled
// what it had read by then.
TEST_F(CatalogueLoad, AMissingFileStopsTheLoadAndKeepsTheEarlierCategories) {
  // Load order: cheques, initialisation, authentication, coupon, ...
  std::filesystem::remove(pasta + "FunçõesCupomFiscal.txt");
  nimbral::Catalogo catalogo;
  std::optional<std::string> erro = nimbral::GerarListas(pasta, catalogo);
  ASSERT_TRUE(erro.has_value());
  EXPECT_THAT(*erro, testing::HasSubstr("FunçõesCupomFiscal.txt"));
  // The order of loading is not the order of the indexes: 0, 1 and 8 come before the coupon, which
  // is 2, and the drawer, 6, comes after it.
  EXPECT_FALSE(catalogo.nomes[0].empty());
  EXPECT_FALSE(catalogo.nomes[1].empty());
  EXPECT_FALSE(catalogo.nomes[8].empty());
  EXPECT_TRUE(catalogo.nomes[2].empty());
  EXPECT_TRUE(catalogo.nomes[6].empty());
}

// The name exists but cannot be read as a file, so a test for existence alone would not do. The
// message names the file without its folder.
TEST_F(CatalogueLoad, AFileThatIsAFolderIsUnreadable) {
  std::filesystem::remove(pasta + "FunçõesCupomFiscal.txt");
  std::filesystem::create_directory(pasta + "FunçõesCupomFiscal.txt");
  nimbral::Catalogo catalogo;
  std::optional<std::string> erro = nimbral::GerarListas(pasta, catalogo);
  ASSERT_TRUE(erro.has_value());
  EXPECT_EQ(*erro, "Não foi possível ler o arquivo FunçõesCupomFiscal.txt");
  EXPECT_TRUE(catalogo.nomes[2].empty());
}

TEST_F(CatalogueLoad, ABlankLineStopsTheLoad) {
  // One good line, then a line of two blanks. The blank one has no tokens and so no function name.
  host.Write("host/FunçõesGaveta.txt", "Sarvo_AcionaGaveta(): integer; 0\r\n  \r\n");
  nimbral::Catalogo catalogo;
  ASSERT_TRUE(nimbral::GerarListas(pasta, catalogo).has_value());
  // The line before the blank one is kept, so a category can be left partly loaded.
  EXPECT_THAT(catalogo.nomes[6], ElementsAre("Sarvo_AcionaGaveta"));
  EXPECT_FALSE(catalogo.nomes[2].empty());  // coupon came before the drawer
  EXPECT_TRUE(catalogo.nomes[7].empty());   // MFD after it
}

// --- Sequence files ---

std::unique_ptr<nimbral::TParametro> Param(const char* nome, const char* tipo, bool entrada,
                                           bool preenchido, const char* texto = "",
                                           int32_t inteiro = 0) {
  // Both values can be given, but only the one that matches the type counts: ValorTexto for texts,
  // ValorInteiro for integers.
  auto p = std::make_unique<nimbral::TParametro>();
  p->Nome = nome;
  p->Tipo = tipo;
  p->Entrada = entrada;
  p->Preenchido = preenchido;
  p->ValorTexto = texto;
  p->ValorInteiro = inteiro;
  return p;
}

// Writes five parameters, one for each form, and reads them back. Types are written trimmed and in
// lower case, an unfilled output and an unfilled input each get their own marker, and the line
// closes with the count. The markers are what lets Entrada and Preenchido survive the trip.
TEST(SequenceLine, WritesNameTypesValuesAndMarkers) {
  nimbral::TComando c;
  c.Nome = "Sarvo_X";
  // The blanks and the capital are deliberate: " String " must be written as string.
  c.Parametros.push_back(Param("A", " String ", true, true, "abc"));
  c.Parametros.push_back(Param("B", "integer", false, false));
  c.Parametros.push_back(Param("C", "integer", true, false));
  c.Parametros.push_back(Param("D", "Integer", true, true, "", -5));
  c.Parametros.push_back(Param("E", "PChar", true, true, "São Paulo"));
  c.NumParametros = 5;
  const std::string linha = nimbral::LinhaSequencia(c);
  EXPECT_EQ(linha,
            "Sarvo_X(A:string:abc;B:integer:!!!Variável de retorno de dados;"
            "C:integer:!!!ParametroNaoPreenchido;D:integer:-5;E:pchar:São Paulo;);5");

  std::unique_ptr<nimbral::TComando> lido = nimbral::LeLinhaSequencia(linha);
  EXPECT_EQ(lido->Nome, "Sarvo_X");
  ASSERT_EQ(lido->NumParametros, 5);
  ASSERT_EQ(lido->Parametros.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& a = *c.Parametros[i];
    const auto& b = *lido->Parametros[i];
    EXPECT_EQ(b.Nome, a.Nome);
    // Compared in normal form, because the original spelling of the type is not kept in the file.
    EXPECT_EQ(b.TipoMinusculo(), a.TipoMinusculo());
    EXPECT_EQ(b.Preenchido, a.Preenchido) << a.Nome;
    EXPECT_EQ(b.Entrada, a.Entrada) << a.Nome;
    // An integer parameter carries no text after reading, so an empty text is expected for it.
    EXPECT_EQ(b.ValorTexto, a.EhTexto() ? a.ValorTexto : "") << a.Nome;
    EXPECT_EQ(b.ValorInteiro, a.ValorInteiro) << a.Nome;
  }

  // Without parameters only the empty parentheses and a count of 0 remain, and that reads back
  // too.
  nimbral::TComando semParametros;
  semParametros.Nome = "Sarvo_LeituraX";
  EXPECT_EQ(nimbral::LinhaSequencia(semParametros), "Sarvo_LeituraX();0");
  EXPECT_EQ(nimbral::LeLinhaSequencia("Sarvo_LeituraX();0")->NumParametros, 0);
}

TEST(SequenceLine, WhatDoesNotReadBackAsWritten) {
  // A separator outside quotes cuts the value; the rest of the line shifts.
  EXPECT_EQ(nimbral::LeLinhaSequencia("X(A:string:a:b;);1")->Parametros[0]->ValorTexto, "a");
  // Leading blanks are lost; a quoted value reads back whole, quotes included.
  EXPECT_EQ(nimbral::LeLinhaSequencia("X(A:string:  ab;);1")->Parametros[0]->ValorTexto, "ab");
  EXPECT_EQ(nimbral::LeLinhaSequencia("X(A:string:\"a;b\";);1")->Parametros[0]->ValorTexto,
            "\"a;b\"");
  // A saved output reads back as an input with its value.
  nimbral::TComando c;
  c.Nome = "X";
  // The output is marked as filled, as the dialog leaves it after saving. Its value is then
  // written in place of the marker, and without the marker nothing in the line tells it from an
  // input.
  c.Parametros.push_back(Param("B", "string", false, true, "Variável de retorno de dados"));
  c.Parametros.push_back(Param("N", "integer", false, true, "", 0));
  c.NumParametros = 2;
  auto lido = nimbral::LeLinhaSequencia(nimbral::LinhaSequencia(c));
  EXPECT_TRUE(lido->Parametros[0]->Entrada);
  EXPECT_TRUE(lido->Parametros[0]->Preenchido);
  EXPECT_EQ(lido->Parametros[0]->ValorTexto, "Variável de retorno de dados");
  EXPECT_TRUE(lido->Parametros[1]->Entrada);
  EXPECT_TRUE(lido->Parametros[1]->Preenchido);
}

// Password parameters are written with the marker of an unfilled input even when they hold a
// value, whether text or integer. The value stays out of the file, and after opening the parameter
// counts as not filled in.
TEST(SequenceLine, APasswordIsSavedAsNotFilledInAndAskedForAgain) {
  nimbral::TComando c;
  c.Nome = "Sarvo_ProgramaProprietario";
  c.Parametros.push_back(Param("Cnpj", "string", true, true, "11222333000181"));
  c.Parametros.push_back(Param("Senha", "string", true, true, "segredo"));
  c.Parametros.push_back(Param("SenhaParceiro", "integer", true, true, "", 1234));
  c.NumParametros = 3;
  const std::string linha = nimbral::LinhaSequencia(c);
  EXPECT_EQ(
      linha,
      "Sarvo_ProgramaProprietario(Cnpj:string:11222333000181;"
      "Senha:string:!!!ParametroNaoPreenchido;SenhaParceiro:integer:!!!ParametroNaoPreenchido;);3");
  // Looks for the values anywhere in the line, not only in their own places.
  EXPECT_EQ(linha.find("segredo"), std::string::npos);
  EXPECT_EQ(linha.find("1234"), std::string::npos);
  auto lido = nimbral::LeLinhaSequencia(linha);
  EXPECT_TRUE(lido->Parametros[0]->Preenchido);
  // The marker reads back as unfilled, unlike the CNPJ, which keeps its value.
  EXPECT_FALSE(lido->Parametros[1]->Preenchido);
  EXPECT_FALSE(lido->Parametros[2]->Preenchido);
}

TEST(SequenceLine, BadLinesAreErrors) {
  // In turn: a text where an integer belongs, a count that is no number, a parameter without its
  // value, and an empty line with no name at all.
  for (const char* linha : {"X(A:integer:abc;);1", "X(A:string:a;);dois", "X(A:string;);1", ""}) {
    EXPECT_THROW(nimbral::LeLinhaSequencia(linha), nimbral::ErroLinha) << linha;
  }
}

class SequenceTool : public testing::Test {
 protected:
  // The catalogue must be written and loaded before any command can be added, since Adiciona picks
  // from the loaded lists.
  SequenceTool() {
    std::filesystem::create_directory(host.Host() + "/Sequencias");
    EXPECT_TRUE(nimbral::GravaCatalogo(platform::HostProgramFolder()));
    EXPECT_TRUE(tool.CarregaCatalogo());
    // Stands in for the parameter dialog and only notes for which command it was called, leaving
    // the command untouched.
    tool.EditaParametros = [this](nimbral::TComando& c) { editados.push_back(c.Nome); };
  }
  std::string Seq(const std::string& nome) { return host.Read("host/Sequencias/" + nome); }
  // Adds the catalogue's command of that name.
  void Adiciona(const std::string& nome) {
    // The tool adds by category and index, so the name is looked up through all categories first.
    // The first match is added and ends the search.
    for (int c = 0; c < nimbral::kNumCategorias; ++c) {
      const auto& nomes = tool.catalogo().nomes[c];
      for (std::size_t i = 0; i < nomes.size(); ++i) {
        if (nomes[i] == nome) {
          ASSERT_TRUE(tool.Adiciona(c, static_cast<int>(i)));
          return;
        }
      }
    }
    // Reached only when no category holds the name, so a typing error in a test shows up at once.
    FAIL() << nome;
  }

  // host comes before tool, because tool asks for the program folder while it is being built.
  testing_support::HostFolder host;
  manager_testing::RecordingWindow janela;
  manager_testing::ScriptedLibrary sarvo;
  nimbral::SeqComandos tool{platform::HostProgramFolder()};
  std::vector<std::string> editados;
};

// A command with parameters opens the editing hook at once; one without shows a message and leaves
// the hook alone. Both are added to the sequence.
TEST_F(SequenceTool, AddingSaysNoParametersOrOpensTheDialog) {
  Adiciona("Sarvo_LeituraX");
  EXPECT_THAT(janela.informations, ElementsAre("Esse comando não possui parâmetros!"));
  Adiciona("Sarvo_AbreCupom");
  EXPECT_THAT(editados, ElementsAre("Sarvo_AbreCupom"));
  EXPECT_EQ(tool.Sequencia()[1]->NumParametros, 1);
  // An index past the end of the category is refused, and the sequence keeps its two commands.
  EXPECT_FALSE(tool.Adiciona(2, 100000));
  EXPECT_EQ(tool.Sequencia().size(), 2u);
}

// The name is trimmed and .seq is appended unless it is already there. The ending is compared with
// case, so "maiusc.SEQ" gets a second one.
TEST_F(SequenceTool, NamesOfTheSavedFile) {
  Adiciona("Sarvo_LeituraX");
  struct {
    std::string digitado, arquivo;
  } casos[] = {{"teste", "teste.seq"},
               {"outro.seq", "outro.seq"},
               {"maiusc.SEQ", "maiusc.SEQ.seq"},
               {"  blanks  ", "blanks.seq"}};
  for (auto& caso : casos) {
    // A copy in a variable, because Salva takes the name by reference and changes it.
    std::string nome = caso.digitado;
    EXPECT_TRUE(tool.Salva(nome)) << caso.digitado;
    EXPECT_EQ(Seq(caso.arquivo), "Sarvo_LeituraX();0\r\n") << caso.arquivo;
  }
  // The saved files come back sorted by name and not in the order they were written.
  EXPECT_THAT(tool.SequenciasSalvas(),
              ElementsAre("blanks.seq", "maiusc.SEQ.seq", "outro.seq", "teste.seq"));

  janela.informations.clear();
  std::string brancos = "   ";
  EXPECT_FALSE(tool.Salva(brancos));
  // The caller's text has been trimmed to nothing, which is the case the message is about.
  EXPECT_EQ(brancos, "");
  EXPECT_THAT(janela.informations, ElementsAre("Digite o nome da sequência!"));
}

// Path separators of both kinds, an absolute path, a tab and ".." are refused with an error before
// anything is written.
TEST_F(SequenceTool, ANameThatCouldLeaveTheFolderIsRefusedAndNothingIsWritten) {
  Adiciona("Sarvo_LeituraX");
  for (std::string nome : {"../x", "..\\x", "/tmp/x", "a\\b", "a\tb", ".."}) {
    janela.errors.clear();
    EXPECT_FALSE(tool.Salva(nome)) << nome;
    EXPECT_THAT(janela.errors, ElementsAre("Nimbral: Nome de sequência inválido!")) << nome;
  }
  // Where "../x" would have landed from the Sequencias folder, with and without the extension.
  EXPECT_FALSE(host.Exists("host/x.seq"));
  EXPECT_FALSE(host.Exists("host/x"));
  EXPECT_THAT(tool.SequenciasSalvas(), IsEmpty());
}

TEST_F(SequenceTool, AFailedWriteKeepsWhatWasThere) {
  Adiciona("Sarvo_LeituraX");
  std::string nome = "teste";
  ASSERT_TRUE(tool.Salva(nome));
  // The sequence now has two lines, so a completed or partial second save would differ from the
  // one-line file checked below.
  Adiciona("Sarvo_LeituraX");
  // A write that fails (no file may grow) leaves the old file whole.
  {
    // The limit holds only while this object lives, so the block ends before the file is read.
    testing_support::NoFileGrowth semEspaco;
    EXPECT_FALSE(tool.Salva(nome));
  }
  EXPECT_EQ(Seq("teste.seq"), "Sarvo_LeituraX();0\r\n");
}

// A fresh install has no Sequencias folder: the first save makes it, and the sequence opens again.
TEST_F(SequenceTool, TheFirstSaveCreatesTheFolder) {
  // Undoes what the fixture's constructor created. Listing must then give an empty list and not an
  // error.
  std::filesystem::remove_all(host.Host() + "/Sequencias");
  EXPECT_THAT(tool.SequenciasSalvas(), IsEmpty());
  Adiciona("Sarvo_LeituraX");
  std::string nome = "teste";
  ASSERT_TRUE(tool.Salva(nome));
  EXPECT_THAT(janela.errors, IsEmpty());
  EXPECT_EQ(Seq("teste.seq"), "Sarvo_LeituraX();0\r\n");
  EXPECT_THAT(tool.SequenciasSalvas(), ElementsAre("teste.seq"));
  // Emptied first, so that opening has nothing to merge with and the single command must come from
  // the file.
  tool.Limpa();
  EXPECT_TRUE(tool.Abre("teste.seq"));
  EXPECT_EQ(tool.Sequencia().size(), 1u);
}

// With an empty sequence the file is simply loaded. Otherwise yes appends the file's commands, 2 +
// 2 = 4, and no replaces the four by the file's two.
TEST_F(SequenceTool, OpeningAsksToMergeOnlyWhenTheSequenceHoldsCommands) {
  host.Write("host/Sequencias/a.seq",
             "Sarvo_LeituraX();0\r\nSarvo_AbreCupom(Cpf:string:123;);1\r\n");
  EXPECT_TRUE(tool.Abre("a.seq"));
  EXPECT_THAT(janela.questions, IsEmpty());
  ASSERT_EQ(tool.Sequencia().size(), 2u);

  // The answers are used up in order, one for each question.
  janela.answers = {true};
  EXPECT_TRUE(tool.Abre("a.seq"));
  EXPECT_THAT(janela.questions, ElementsAre("Nimbral: Deseja mesclar comandos?"));
  EXPECT_EQ(tool.Sequencia().size(), 4u);

  janela.answers = {false};
  EXPECT_TRUE(tool.Abre("a.seq"));
  EXPECT_EQ(tool.Sequencia().size(), 2u);
  EXPECT_EQ(tool.Sequencia()[1]->Parametros[0]->ValorTexto, "123");
}

// What counts as a change to save when the tool is left.
TEST_F(SequenceTool, EveryEditButAnUntouchedDialogMarksTheSequenceChanged) {
  host.Write("host/Sequencias/a.seq",
             "Sarvo_LeituraX();0\r\nSarvo_AbreCupom(Cpf:string:123;);1\r\n");
  EXPECT_FALSE(tool.Alterada());
  ASSERT_TRUE(tool.Abre("a.seq"));
  EXPECT_FALSE(tool.Alterada());
  // The fixture's hook does not touch the command, so calling the editor alone must not count as a
  // change.
  tool.Parametros(1);  // the dialog closed with nothing changed
  EXPECT_FALSE(tool.Alterada());
  // From here on the hook acts like a user who changed a value.
  tool.EditaParametros = [](nimbral::TComando& c) { c.Parametros[0]->ValorTexto = "456"; };
  tool.Parametros(1);
  EXPECT_TRUE(tool.Alterada());

  std::string nome = "b";
  ASSERT_TRUE(tool.Salva(nome));
  EXPECT_FALSE(tool.Alterada());
  EXPECT_TRUE(tool.Move(0, +1));
  EXPECT_TRUE(tool.Alterada());
  // An empty sequence has nothing to save, so clearing also removes the mark left by the move.
  tool.Limpa();
  EXPECT_FALSE(tool.Alterada());
  Adiciona("Sarvo_LeituraX");
  EXPECT_TRUE(tool.Alterada());
  janela.answers = {true};
  ASSERT_TRUE(tool.Abre("a.seq"));  // merged: a sequence no file holds
  EXPECT_TRUE(tool.Alterada());
}

// Leaving with a changed sequence: Sim saves (and a failed save stays), Não leaves, Cancelar stays.
TEST_F(SequenceTool, LeavingAChangedSequenceAsksToSaveIt) {
  using R = nimbral::Janela::Resposta;
  // Sai returns whether leaving may go on. Its second argument is an output that tells whether
  // saving was chosen; it starts as true here so that the reset to false can be seen.
  std::string nome = "c";
  bool salvando = true;
  EXPECT_TRUE(tool.Sai(nome, salvando));  // unchanged: no question
  EXPECT_FALSE(salvando);
  EXPECT_THAT(janela.questions, IsEmpty());

  Adiciona("Sarvo_LeituraX");
  janela.threeWayAnswer = R::Cancelar;
  EXPECT_FALSE(tool.Sai(nome, salvando));
  EXPECT_THAT(janela.questions, ElementsAre("Nimbral: Salvar alterações?"));
  janela.threeWayAnswer = R::Nao;
  // Leaving without saving succeeds and writes no file; the sequence stays changed, which the next
  // step relies on.
  EXPECT_TRUE(tool.Sai(nome, salvando));
  EXPECT_FALSE(host.Exists("host/Sequencias/c.seq"));

  janela.threeWayAnswer = R::Sim;
  std::string vazio;
  // Saving was chosen but fails for lack of a name, so leaving is refused while salvando reports
  // the attempt.
  EXPECT_FALSE(tool.Sai(vazio, salvando));
  EXPECT_TRUE(salvando);
  EXPECT_THAT(janela.informations, testing::Contains("Digite o nome da sequência!"));
  EXPECT_TRUE(tool.Sai(nome, salvando));
  EXPECT_EQ(Seq("c.seq"), "Sarvo_LeituraX();0\r\n");
  EXPECT_FALSE(tool.Alterada());
}

// Lines are added as they are read: the first is kept, the second has a parameter without a value
// and stops the reading, and the good third line is never reached.
TEST_F(SequenceTool, ABadLineInTheMiddleStopsTheReadingAndKeepsTheLinesBefore) {
  host.Write("host/Sequencias/b.seq",
             "Sarvo_LeituraX();0\r\nSarvo_AbreCupom(Cpf:string;);1\r\nSarvo_LeituraX();0\r\n");
  EXPECT_FALSE(tool.Abre("b.seq"));
  EXPECT_EQ(janela.errors.size(), 1u);
  EXPECT_EQ(tool.Sequencia().size(), 1u);
  // A file that cannot be read asks nothing and changes nothing.
  EXPECT_FALSE(tool.Abre("falta.seq"));
  EXPECT_THAT(janela.questions, IsEmpty());
  EXPECT_EQ(tool.Sequencia().size(), 1u);
}

// The first answer is no and must leave the file in place; the second is yes and removes it. The
// caption differs from the one the merge question uses.
TEST_F(SequenceTool, DeletingAsksUnderItsOwnCaption) {
  host.Write("host/Sequencias/c.seq", "Sarvo_LeituraX();0\r\n");
  janela.answers = {false, true};
  EXPECT_FALSE(tool.Exclui("c.seq"));
  EXPECT_TRUE(host.Exists("host/Sequencias/c.seq"));
  EXPECT_TRUE(tool.Exclui("c.seq"));
  EXPECT_FALSE(host.Exists("host/Sequencias/c.seq"));
  EXPECT_THAT(janela.questions,
              ElementsAre("Quadrel Sarvo: Deseja realmente excluir a sequência?",
                          "Quadrel Sarvo: Deseja realmente excluir a sequência?"));
}

// Move takes an index and a direction. A step past either end returns false, and a valid one swaps
// the two neighbours.
TEST_F(SequenceTool, MovingStopsAtTheEnds) {
  Adiciona("Sarvo_LeituraX");
  Adiciona("Sarvo_AcionaGaveta");
  EXPECT_FALSE(tool.Move(0, -1));
  EXPECT_FALSE(tool.Move(1, +1));
  EXPECT_TRUE(tool.Move(1, -1));
  EXPECT_EQ(tool.Sequencia()[0]->Nome, "Sarvo_AcionaGaveta");
}

// --- The run ---

TEST_F(SequenceTool, PassesFromTheCountText) {
  // One command only, so the number of calls equals the number of passes.
  Adiciona("Sarvo_LeituraX");
  struct {
    const char* texto;
    // A text that is no number counts as one pass, while zero and negative numbers are taken as
    // they are and run none.
    std::size_t chamadas;
  } casos[] = {{"abc", 1}, {"0", 0}, {"-2", 0}, {"3", 3}};
  for (auto& caso : casos) {
    sarvo.calls.clear();
    tool.Executa(caso.texto, false);
    EXPECT_EQ(sarvo.calls.size(), caso.chamadas) << caso.texto;
  }
  // Every run must have closed the operation it opened, including those with no pass.
  EXPECT_EQ(janela.operations, 0);

  // The largest count runs pass after pass (here ended by an error in the third pass).
  sarvo.calls.clear();
  int selecoes = 0;
  // The callback is called before each command. Throwing on the third selection therefore leaves
  // two commands called, and Executa ends the run itself without passing the error on.
  tool.Executa("2147483647", false, [&](int) {
    if (++selecoes == 3) throw nimbral::ErroExecucao("fim");
  });
  EXPECT_EQ(sarvo.calls.size(), 2u);
  EXPECT_FALSE(tool.Executando());
}

// The first command of the first pass runs unasked. The no before the second ends only that pass;
// the second pass then asks before all three commands, which makes 1 + 3 = 4 questions.
TEST_F(SequenceTool, StepModeAsksBeforeEachCommandButTheVeryFirstAndNoEndsThePass) {
  Adiciona("Sarvo_LeituraX");
  Adiciona("Sarvo_AcionaGaveta");
  Adiciona("Sarvo_CancelaCupom");
  janela.answers = {false, true, true, true};
  std::vector<int> selecionados;
  tool.Executa("2", true, [&](int i) { selecionados.push_back(i); });
  EXPECT_EQ(janela.questions.size(), 4u);
  // The refused command does not appear, so selection follows the answer: 0 from the first pass,
  // then 0, 1 and 2.
  EXPECT_THAT(selecionados, ElementsAre(0, 0, 1, 2));
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_LeituraX()", "Sarvo_LeituraX()",
                                       "Sarvo_AcionaGaveta()", "Sarvo_CancelaCupom()"));
}

// "Parar" during a command ends the run once that command has returned; the next run is whole.
TEST_F(SequenceTool, StopEndsTheRunAfterTheCurrentCommand) {
  Adiciona("Sarvo_LeituraX");
  Adiciona("Sarvo_AcionaGaveta");
  // The stop arrives while the library call is still running, the moment a click on the button
  // would come.
  sarvo.duringCall = [&](const std::string&) { tool.Para(); };
  tool.Executa("3", false);
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_LeituraX()"));
  EXPECT_FALSE(tool.Executando());
  EXPECT_EQ(janela.lines.back(), "<- Operação interrompida no passe 1 de 3, após Sarvo_LeituraX");
  // Without the hook the same tool must run all 3 passes of 2 commands, so the earlier stop
  // request may not linger.
  sarvo.duringCall = nullptr;
  sarvo.calls.clear();
  janela.lines.clear();
  tool.Executa("3", false);
  EXPECT_EQ(sarvo.calls.size(), 6u);
  EXPECT_THAT(janela.lines, testing::Not(testing::Contains(testing::HasSubstr("interrompida"))));
  EXPECT_EQ(janela.operations, 0);
}

// A run stopped mid-pass may leave a document open: the log names the pass and the command.
TEST_F(SequenceTool, AStoppedRunNamesThePassAndTheCommandItStoppedAfter) {
  Adiciona("Sarvo_LeituraX");
  Adiciona("Sarvo_AcionaGaveta");
  Adiciona("Sarvo_CancelaCupom");
  int chamadas = 0;
  sarvo.duringCall = [&](const std::string&) {
    // With three commands a pass, the fifth call is the second command of the second pass (5 = 3 +
    // 2), and the message must say so.
    if (++chamadas == 5) tool.Para();
  };
  tool.Executa("4", false);
  EXPECT_EQ(sarvo.calls.size(), 5u);
  EXPECT_EQ(janela.lines.back(),
            "<- Operação interrompida no passe 2 de 4, após Sarvo_AcionaGaveta");
}

// The second command opens without complaint but fails when it is run, before it reaches the
// library. That ends the whole run and not just the pass: neither the third command nor the second
// pass is called.
TEST_F(SequenceTool, AnErrorWhileRunningEndsTheRunWithItsMessage) {
  host.Write("host/Sequencias/d.seq",
             "Sarvo_LeituraX();0\r\nSarvo_Suprimento(Valor:string:1,00;);1\r\n"
             "Sarvo_AcionaGaveta();0\r\n");
  ASSERT_TRUE(tool.Abre("d.seq"));
  tool.Executa("2", false);
  EXPECT_THAT(sarvo.calls, ElementsAre("Sarvo_LeituraX()"));
  EXPECT_EQ(janela.errors.size(), 1u);
  // The error must leave the tool ready for another run, with its operation closed.
  EXPECT_FALSE(tool.Executando());
  EXPECT_EQ(janela.operations, 0);
}

}  // namespace
