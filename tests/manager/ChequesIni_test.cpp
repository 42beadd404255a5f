// Cheques.ini: the bytes the export writes, the positional reading of the import, the file's
// folder, and the library printing a cheque from the exported positions.
#include "manager/pages/comandos/ChequesIni.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagerSupport.h"
#include "manager/pages/kit/ArquivoTexto.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::Layout;
using nimbral::LayoutCheque;

// Runs the import on a list that already holds a marker layout, so callers can tell a list that
// was replaced, even by nothing, from one left untouched. The error text is handed over only when
// asked for.
std::vector<LayoutCheque> Le(const std::vector<std::string>& linhas, std::string* erro = nullptr) {
  std::vector<LayoutCheque> layouts = {Layout(999, "intocado", 0)};
  std::string motivo;
  bool lido = nimbral::LeLinhasChequesIni(linhas, layouts, motivo);
  if (erro) *erro = motivo;
  // Checked on every import in these tests: success comes with an empty reason and failure with a
  // reason, never a mixture.
  EXPECT_EQ(lido, motivo.empty()) << motivo;
  return layouts;
}

// Eighteen lines are the header, the bank's name, fifteen positions and a closing line. Layout
// numbers the positions upwards from its last argument, so a base of 100 gives 100 to 114 and each
// key shows which position it took.
TEST(ChequesIni, ExportWritesEighteenLinesPerBankInCp1252) {
  testing_support::HostFolder host;
  std::string erro;
  ASSERT_TRUE(nimbral::GravaLinhas(
      nimbral::CaminhoChequesIni(),
      nimbral::LinhasChequesIni({Layout(1, "Brasil", 100), Layout(341, "Ita\u00fa", 0)}), erro))
      << erro;
  // The closing line of a block holds one space and is not empty. The accented letter is the
  // single byte FA, and position 0 is written out like any other.
  EXPECT_EQ(host.Read("host/CHEQUES.INI"),
            "[1]\r\nNomeBanco=Brasil\r\nHPosAno=100\r\nHPosCidade=101\r\nHPosDia=102\r\n"
            "HPosExtensoLinha1=103\r\nHPosExtensoLinha2=104\r\nHPosFavorecido=105\r\n"
            "HPosMes=106\r\nHPosMsgLinha1=107\r\nHPosValor=108\r\nVPosCidade=109\r\n"
            "VPosExtensoLinha1=110\r\nVPosExtensoLinha2=111\r\nVPosFavorecido=112\r\n"
            "VPosMsgLinha1=113\r\nVPosValor=114\r\n \r\n"
            "[341]\r\nNomeBanco=Ita\xFA\r\nHPosAno=0\r\nHPosCidade=1\r\nHPosDia=2\r\n"
            "HPosExtensoLinha1=3\r\nHPosExtensoLinha2=4\r\nHPosFavorecido=5\r\n"
            "HPosMes=6\r\nHPosMsgLinha1=7\r\nHPosValor=8\r\nVPosCidade=9\r\n"
            "VPosExtensoLinha1=10\r\nVPosExtensoLinha2=11\r\nVPosFavorecido=12\r\n"
            "VPosMsgLinha1=13\r\nVPosValor=14\r\n \r\n");
}

// The library's folder, whatever case the name has there; a new file is CHEQUES.INI.
TEST(ChequesIni, FileLivesInTheProgramFolderFoundWithoutRegardToCase) {
  testing_support::HostFolder host;
  EXPECT_EQ(nimbral::CaminhoChequesIni(), host.Host() + "/CHEQUES.INI");
  // Creates the file under another spelling, which the path must now follow.
  host.Write("host/Cheques.ini", "[1]\r\n");
  EXPECT_EQ(nimbral::CaminhoChequesIni(), host.Host() + "/Cheques.ini");
  std::string erro;
  // Writing goes to the file that is already there and replaces its content. On a system whose
  // file names depend on case, a fixed name would leave two files side by side.
  ASSERT_TRUE(nimbral::GravaLinhas(nimbral::CaminhoChequesIni(), {"x"}, erro));
  EXPECT_EQ(host.Read("host/Cheques.ini"), "x\r\n");
  EXPECT_FALSE(host.Exists("host/CHEQUES.INI"));
  EXPECT_FALSE(host.Exists("cwd/Cheques.ini"));
}

TEST(ChequesIni, ExportThenImportGivesTheSameLayouts) {
  testing_support::HostFolder host;
  // Includes an accented name, which must survive the change to cp1252 and back, an empty name,
  // and positions of four digits.
  std::vector<LayoutCheque> layouts = {Layout(1, "Brasil", 100), Layout(341, "Ita\u00fa", 0),
                                       Layout(399, "", 3000)};
  std::string erro;
  ASSERT_TRUE(
      nimbral::GravaLinhas(nimbral::CaminhoChequesIni(), nimbral::LinhasChequesIni(layouts), erro));
  auto linhas = nimbral::LeLinhas(nimbral::CaminhoChequesIni());
  // Stops here if the file could not be read, since the next line uses the result.
  ASSERT_TRUE(linhas);
  EXPECT_EQ(Le(*linhas), layouts);
}

TEST(ChequesIni, ImportReadsBlocksByPosition) {
  std::vector<std::string> bloco = nimbral::LinhasChequesIni({Layout(237, "Bradesco", 10)});
  std::vector<std::string> trocado = bloco;
  // Each line keeps its own key and value and only changes places. As the import goes by place,
  // the first position becomes 11 and the second 10, which the expected layout mirrors.
  std::swap(trocado[2], trocado[3]);  // HPosAno and HPosCidade lines swapped
  LayoutCheque trocados = Layout(237, "Bradesco", 10);
  std::swap(trocados.posicoes[0], trocados.posicoes[1]);

  // Lines before the first bank header, with a section name that is not a number, must be skipped
  // without shifting the block that follows.
  std::vector<std::string> opcional = {"[Opcional]", "Cidade=Recife"};
  opcional.insert(opcional.end(), bloco.begin(), bloco.end());

  // Leaves 17 lines. The closing line carries no value, so its absence at the end of the file is
  // accepted.
  std::vector<std::string> semBrancoFinal(bloco.begin(), bloco.end() - 1);

  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    std::vector<LayoutCheque> esperado;
  };
  // The last two rows expect an empty list, which means success with the marker layout gone. A
  // header with no line after it is ignored, unlike a block that has begun and then breaks off.
  for (const Caso& caso : {
           Caso{"header on the first line", bloco, {Layout(237, "Bradesco", 10)}},
           Caso{"block without its blank line", semBrancoFinal, {Layout(237, "Bradesco", 10)}},
           Caso{"[Opcional] passed over", opcional, {Layout(237, "Bradesco", 10)}},
           Caso{"swapped lines swap values", trocado, {trocados}},
           Caso{"header on the last line", {"x", "[237]"}, {}},
           Caso{"empty file", {}, {}},
       }) {
    EXPECT_EQ(Le(caso.linhas), caso.esperado) << caso.nome;
  }
}

TEST(ChequesIni, ABadFileGivesNothing) {
  std::vector<std::string> bom = nimbral::LinhasChequesIni({Layout(1, "A", 0)});
  std::vector<std::string> letras = bom;
  // The value is a digit followed by the letter O, so reading only the leading digits would
  // wrongly accept it as 1.
  letras[5] = "HPosExtensoLinha1=1O";
  std::vector<std::string> vazio = bom;
  vazio[16] = "VPosMsgLinha1=";
  // Sixteen lines stop just before the last position, one line fewer than the shortest block that
  // is accepted.
  std::vector<std::string> curto(bom.begin(), bom.begin() + 16);
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    const char* erro;
  };
  for (const Caso& caso :
       {Caso{"letter in a position", letras, "'1O' não é um valor inteiro válido"},
        Caso{"empty position", vazio, "'' não é um valor inteiro válido"},
        Caso{"block cut short", curto, "Layout do banco 1 incompleto no fim do arquivo"}}) {
    // A good block comes before each bad one, so the check also shows that layouts already read
    // are dropped when a later one fails.
    std::vector<std::string> linhas = bom;
    linhas.insert(linhas.end(), caso.linhas.begin(), caso.linhas.end());
    std::string erro;
    EXPECT_EQ(Le(linhas, &erro), std::vector<LayoutCheque>{Layout(999, "intocado", 0)})
        << caso.nome;
    EXPECT_EQ(erro, caso.erro) << caso.nome;
  }
}

// A missing file is reported through the empty result, which callers must test before using the
// lines.
TEST(ChequesIni, MissingFileCannotBeRead) {
  testing_support::HostFolder host;
  EXPECT_FALSE(nimbral::LeLinhas(nimbral::CaminhoChequesIni()));
}

// The library prints from the file the export wrote, reading it by key name.
TEST(ChequesIni, TheLibraryPrintsWithTheExportedPositions) {
  testing_support::HostFolder host;
  std::string erro;
  // The export has to come before the printing, because the library takes the positions from this
  // file.
  ASSERT_TRUE(nimbral::GravaLinhas(nimbral::CaminhoChequesIni(),
                                   nimbral::LinhasChequesIni({Layout(237, "Bradesco", 50)}), erro));
  // The positions from HPosCidade=51 to VPosValor=64 are the base of 50 plus each one's place in
  // the block. Only this part of the frame is compared, so whatever surrounds it does not matter.
  EXPECT_THAT(manager_testing::FrameDoCheque(host),
              testing::HasSubstr("ImprimeCheque;Cidade=\"Recife\" Data=#05/03/2024# "
                                 "Favorecido=\"Fulano\" Valor=150,00 HPosAno=10 HPosCidade=51 "
                                 "HPosDia=52 HPosExtensoLinha1=53 HPosExtensoLinha2=54 "
                                 "HPosFavorecido=55 HPosMes=56 HPosMsgLinha1=57 HPosValor=58 "
                                 "VPosCidade=59 VPosExtensoLinha1=60 VPosExtensoLinha2=61 "
                                 "VPosFavorecido=62 VPosMsgLinha1=63 VPosValor=64;"));
}

}  // namespace
