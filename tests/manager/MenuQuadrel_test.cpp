// The picture menu's table and rules.
#include "manager/main/MenuQuadrel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nimbral::ItemMenu;
using nimbral::MenuQuadrel;
using nimbral::TabelaMenu;

// Builds a menu whose predicate accepts every item, so that group selection, hotkeys and the
// repeat rule can be tested without availability getting in the way. The one test about
// availability passes its own predicate instead.
MenuQuadrel TudoDisponivel() {
  return MenuQuadrel([](const ItemMenu&) { return true; });
}

// One letter per item ties the two counts together: the nine strings hold 5+3+7+7+15+7+9+12+3 = 68
// letters. A new table row therefore needs a letter here and a new total below.
TEST(TabelaMenu, NineGroupsOf68ItemsWithTheirHotkeys) {
  const std::vector<std::string> atalhos = {
      "CDAON",   "PSQ",       "PCRFADI",      "AFRTDPH", "IFEDLAPTNVGMZRO",
      "XZMFRSG", "AVDCNSPEM", "AVIDUSCNELPM", "GIA"};
  ASSERT_EQ(TabelaMenu().size(), 9u);
  std::size_t itens = 0;
  MenuQuadrel menu = TudoDisponivel();
  for (int grupo = 1; grupo <= 9; ++grupo) {
    // Groups are numbered from 1 while the table and these arrays start at 0, hence the grupo - 1
    // below. For group 1 the call returns false because it is already current, but the menu still
    // stands in it.
    menu.SelecionaGrupo(grupo, false);
    EXPECT_EQ(menu.Atalhos(), atalhos[grupo - 1]) << "group " << grupo;
    itens += menu.Grupo().itens.size();
  }
  EXPECT_EQ(itens, 68u);
}

TEST(TabelaMenu, TheMenusHelpContextFollowsTheGroup) {
  MenuQuadrel menu = TudoDisponivel();
  // Only groups 1, 7 and 8 have a menu help context; the others give 0.
  const int esperado[] = {2, 0, 0, 0, 0, 0, 49, 59, 0};
  for (int grupo = 1; grupo <= 9; ++grupo) {
    menu.SelecionaGrupo(grupo, false);
    EXPECT_EQ(menu.ContextoAjudaMenu(), esperado[grupo - 1]) << "group " << grupo;
  }
}

TEST(TabelaMenu, SharedPagesTellTheirUseByTagCaptionAndHelp) {
  // Table indexes are one less than the group numbers: [6] is group 7 and [7] is group 8.
  const ItemMenu& descontoFiscal = TabelaMenu()[6].itens[2];
  const ItemMenu& descontoNaoFiscal = TabelaMenu()[7].itens[3];
  const ItemMenu& cancelaFiscal = TabelaMenu()[6].itens[3];
  const ItemMenu& cancelaNaoFiscal = TabelaMenu()[7].itens[6];
  EXPECT_STREQ(descontoFiscal.pagina, "TfrmAcresceItem");
  EXPECT_STREQ(descontoNaoFiscal.pagina, "TfrmAcresceItem");
  EXPECT_EQ(descontoFiscal.tag, 1);
  EXPECT_EQ(descontoNaoFiscal.tag, 0);
  EXPECT_EQ(cancelaFiscal.tag, -1);  // left at the page's own 0: fiscal
  EXPECT_EQ(cancelaNaoFiscal.tag, 1);
  EXPECT_STREQ(descontoNaoFiscal.legenda, "Desconto / Acréscimo em item não fiscal");
  EXPECT_STREQ(cancelaFiscal.legenda, "Cancelar item fiscal");
  // Subtotal, payment and closing pages take their help from the group.
  for (int item : {5, 6, 7}) EXPECT_EQ(TabelaMenu()[6].itens[item].ajuda, 50 + item);
  // The help number is a base plus the row: rows 5 to 7 of group 7 give 55 to 57, rows 9 to 11 of
  // group 8 give 69 to 71. Moving one of these rows changes the help it must carry.
  for (int item : {9, 10, 11}) EXPECT_EQ(TabelaMenu()[7].itens[item].ajuda, 60 + item);
  EXPECT_EQ(TabelaMenu()[4].itens[11].ajuda, 0);
}

TEST(TabelaMenu, SixItemsRunADirectOperationBothCancelsTheSameOne) {
  std::vector<std::string> diretas;
  for (const auto& grupo : TabelaMenu()) {
    for (const ItemMenu& item : grupo.itens) {
      // The two null tests must differ, so an item has either a page or a direct operation, never
      // both and never neither.
      EXPECT_NE(item.pagina == nullptr, item.direta == nullptr) << item.texto;
      if (item.direta) diretas.push_back(item.direta->chamada);
    }
  }
  EXPECT_THAT(diretas,
              testing::ElementsAre("ECF_AbrePortaSerial", "ECF_FechaPortaSerial",
                                   "ECF_AcionaGaveta", "ECF_CancelaCupom",
                                   "ECF_SegundaViaNaoFiscalVinculadoMFD", "ECF_CancelaCupom"));
  // Compares pointers, not names: both rows must refer to the same operation object, which the
  // list of call names above cannot show.
  EXPECT_EQ(TabelaMenu()[6].itens[4].direta, TabelaMenu()[7].itens[7].direta);
}

// The file number is the group padded to two digits. The highlighted picture adds "_f2" before the
// extension, and the title picture puts "titulo_" before the menu's name.
TEST(TabelaMenu, PictureFilesAreNamedAfterTheGroup) {
  EXPECT_EQ(nimbral::ImagemNormal(1), "Imagens/01 - menu_ecf.jpg");
  EXPECT_EQ(nimbral::ImagemDestacada(1), "Imagens/01 - menu_ecf_f2.jpg");
  EXPECT_EQ(nimbral::ImagemTitulo(1), "Imagens/01 - titulo_menu_ecf.jpg");
  EXPECT_EQ(nimbral::ImagemNormal(6), "Imagens/06 - menu_relatorio.jpg");
  EXPECT_EQ(nimbral::ImagemTitulo(8), "Imagens/08 - titulo_menu_cupomnaofiscal.jpg");
}

// -1 stands for nothing run yet, because 0 is a real row and would block the first item.
TEST(MenuQuadrel, StartsInGroupOneWithNothingRun) {
  MenuQuadrel menu = TudoDisponivel();
  EXPECT_EQ(menu.MenuAtual(), 1);
  EXPECT_EQ(menu.MenuUltimaOperacao(), -1);
  EXPECT_EQ(menu.ItemUltimaOperacao(), -1);
}

// False means that the group did not change, whether it is already current or out of range, as 10
// is. The second argument, which tells that an embedded page is being left, does not turn a choice
// of the current group into a change.
TEST(MenuQuadrel, ChoosingTheCurrentGroupDoesNothing) {
  MenuQuadrel menu = TudoDisponivel();
  EXPECT_FALSE(menu.SelecionaGrupo(1, false));
  EXPECT_TRUE(menu.SelecionaGrupo(5, false));
  EXPECT_EQ(menu.MenuAtual(), 5);
  EXPECT_FALSE(menu.SelecionaGrupo(5, true));
  EXPECT_FALSE(menu.SelecionaGrupo(10, false));
}

// Only the latest choice is remembered, so running row 1 is enough to free row 0 again. Rows
// outside the group give a null pointer, and -1 is among them.
TEST(MenuQuadrel, TheItemLastRunInItsGroupNeedsAnotherItemBeforeItRunsAgain) {
  MenuQuadrel menu = TudoDisponivel();
  EXPECT_EQ(menu.EscolheItem(0), &TabelaMenu()[0].itens[0]);  // Conectar
  EXPECT_EQ(menu.EscolheItem(0), nullptr);
  EXPECT_NE(menu.EscolheItem(1), nullptr);
  EXPECT_NE(menu.EscolheItem(0), nullptr);
  EXPECT_EQ(menu.MenuUltimaOperacao(), 1);
  EXPECT_EQ(menu.ItemUltimaOperacao(), 0);
  EXPECT_EQ(menu.EscolheItem(-1), nullptr);
  EXPECT_EQ(menu.EscolheItem(5), nullptr);  // past the group's rows
}

TEST(MenuQuadrel, AfterAGroupChangeTheSameIndexRuns) {
  MenuQuadrel menu = TudoDisponivel();
  menu.EscolheItem(2);
  // The kept index 2 does not block row 2 here, because the remembered group is still 1 while the
  // current one is 6. A repeat needs both group and row to match.
  menu.SelecionaGrupo(6, false);  // no page was embedded: the last item is kept
  EXPECT_EQ(menu.ItemUltimaOperacao(), 2);
  EXPECT_EQ(menu.EscolheItem(2), &TabelaMenu()[5].itens[2]);
  EXPECT_EQ(menu.MenuUltimaOperacao(), 6);
}

TEST(MenuQuadrel, LeavingAnEmbeddedPageForgetsTheLastItem) {
  MenuQuadrel menu = TudoDisponivel();
  menu.SelecionaGrupo(5, false);
  menu.EscolheItem(3);
  menu.SelecionaGrupo(6, true);
  EXPECT_EQ(menu.ItemUltimaOperacao(), -1);
  // Going back to group 5 would make row 3 a repeat again if its index had survived; it runs
  // because leaving the embedded page reset the index to -1.
  menu.SelecionaGrupo(5, false);
  EXPECT_NE(menu.EscolheItem(3), nullptr);
}

TEST(MenuQuadrel, AnItemThisBuildCannotRunIsNeverChosen) {
  // Only direct operations are available here: rows 0 and 2 of group 1 have one, row 3 opens a
  // page. A refused choice must leave the last item untouched, or it would count as run.
  MenuQuadrel menu([](const ItemMenu& item) { return item.direta != nullptr; });
  EXPECT_TRUE(menu.Disponivel(0));
  EXPECT_FALSE(menu.Disponivel(3));
  EXPECT_EQ(menu.EscolheItem(3), nullptr);
  EXPECT_EQ(menu.ItemUltimaOperacao(), -1);
  EXPECT_NE(menu.EscolheItem(2), nullptr);
}

TEST(MenuQuadrel, AltLettersFindTheirItemInTheCurrentGroup) {
  MenuQuadrel menu = TudoDisponivel();
  menu.SelecionaGrupo(2, false);
  EXPECT_EQ(menu.ItemDoAtalho('Q'), 2);
  EXPECT_STREQ(menu.Grupo().itens[2].pagina, "TfrmProgramarQVs");
  menu.SelecionaGrupo(6, false);
  EXPECT_EQ(menu.ItemDoAtalho('Z'), 1);
  EXPECT_STREQ(menu.Grupo().itens[1].pagina, "TfrmReducaoZ");
  EXPECT_EQ(menu.ItemDoAtalho('Q'), -1);
  // The null character must not match. A strchr search over the letters would find their
  // terminator and return a row past the end.
  EXPECT_EQ(menu.ItemDoAtalho('\0'), -1);
}

}  // namespace
