// The Corbex coupon implementations: our own Biblioteca loaded from a real SARVO.INI, the real
// serial code on a pseudo-terminal, the emulated printer on the other side. Each table holds the
// exact frames one shape of export sends for its arguments.
#include "commands/CupomCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "commands/NaoFiscalCorbex.h"
#include "core/Biblioteca.h"
#include "emulator/CorbexCommands.h"
#include "emulator/Emulator.h"
#include "support/CorbexLibraryTest.h"
#include "support/NoFileGrowth.h"

namespace {

using emulator::DocumentType;
using emulator::Fault;
using sarvo::Biblioteca;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// What the printer holds before a row runs.
enum class Estado { Livre, Aberto, ComItem, ComAjusteItem, ComAjusteSubtotal, Pago, Fechado };

// One item of 10,00 at 18 %.
constexpr const char* kItem =
    R"(CodAliquota=0 CodProduto="1" NomeProduto="A" PrecoUnitario=10,00 Quantidade=1)";

// The fixture gives its base class the two overrides a table run needs: how to load the library
// and how to bring the printer to a row's Estado. Tests that do not use RunTable call Load and
// Prepare themselves, in that order, and then drive the library b against the emulated printer.
class CupomCorbexTest : public testing_support::CorbexTableTest<Estado> {
 protected:
  // With EspacamentoDocumentos=0 no paper advance follows a command. The tables compare exact
  // frames, so any other default would add an AvancaPapel to rows such as the coupon cancellation;
  // the one test about the advance loads its own text with the value 1.
  void Load(const std::string& sistema = "EspacamentoDocumentos=0\r\n") { LoadWith(sistema); }
  void LoadForTable() override { Load(); }

  // The states build on one another and the commands run in printer order, so a later state
  // includes the steps of the earlier ones. Fechado, for example, runs AbreCupomFiscal, VendeItem,
  // PagaCupom and EncerraDocumento. A new Estado has to be placed where the steps before it are
  // the ones it needs.
  void Prepare(Estado estado) override {
    PrepareModel([&](auto run) {
      if (estado == Estado::Livre) return;
      run("AbreCupomFiscal", "");
      if (estado == Estado::Aberto) return;
      run("VendeItem", kItem);
      if (estado == Estado::ComAjusteItem)
        run("AcresceItemFiscal", "Cancelar=false ValorAcrescimo=1,00");
      // Both adjustments add 1,00 to the coupon. They exist so that the cancelling commands have
      // something to cancel; with ComItem alone there would be no adjustment in place.
      if (estado == Estado::ComAjusteSubtotal) {
        run("AcresceSubtotal", "Cancelar=false ValorAcrescimo=1,00");
      }
      // The single item costs 10,00, so paying 10,00 settles the coupon exactly. Fechado shares
      // this step because the printer refuses to close an unpaid coupon, as the 8044 in the
      // failure table shows. Changing the price in kItem means changing this amount too.
      if (estado == Estado::Pago || estado == Estado::Fechado) {
        run("PagaCupom", "CodMeioPagamento=-2 Valor=10,00");
      }
      if (estado == Estado::Fechado) run("EncerraDocumento", "");
    });
  }

  // Counts the items in the emulator's own sale, which tells apart a frame that was sent and a
  // sale that took place. The lock lives until the function returns, so the size is read while it
  // is held.
  std::size_t ItemsSold() {
    auto lock = printer.Lock();
    return printer.Model().coupon.sale.items.size();
  }
};

// Sale frames: the tax part, then the fixed template.
std::string Venda(const std::string& imposto, const std::string& resto) {
  return "VendeItem;" + imposto + " " + resto;
}

// A blank identifier drops its parameter, but one with text keeps its leading blank. A quote
// becomes the four characters \x22, so 1"2 travels as 1\x222, where the last 2 is the caller's own
// digit. With only a name given, the separating blank still stands before NomeConsumidor, hence
// the blank after the semicolon.
TEST_F(CupomCorbexTest, OpeningFrames) {
  using sarvo::AbreCupomCorbex;
  using sarvo::AbreCupomMFDCorbex;
  // A row holds its name, the starting state, the call and the frames expected in order. Rows
  // whose call must return 0 add it as a fifth element. An empty frame list does not by itself
  // mean refusal: a zero subtotal adjustment sends nothing and needs no such element.
  RunTable({
      {"id sent as given",
       Estado::Livre,
       [](Biblioteca& b) { return AbreCupomCorbex(b, " 123.456.789-09"); },
       {"AbreCupomFiscal;IdConsumidor=\" 123.456.789-09\""}},
      {"blank id: no parameter",
       Estado::Livre,
       [](Biblioteca& b) { return AbreCupomCorbex(b, " \t"); },
       {"AbreCupomFiscal;"}},
      {"quote escaped",
       Estado::Livre,
       [](Biblioteca& b) { return AbreCupomCorbex(b, "1\"2"); },
       {"AbreCupomFiscal;IdConsumidor=\"1\\x222\""}},
      {"MFD with the three parts",
       Estado::Livre,
       [](Biblioteca& b) { return AbreCupomMFDCorbex(b, "1", "Ana \"Zeca\"", "Rua A, 1"); },
       {"AbreCupomFiscal;IdConsumidor=\"1\" NomeConsumidor=\"Ana \\x22Zeca\\x22\" "
        "EnderecoConsumidor=\"Rua A, 1\""}},
      {"MFD name only keeps its blank",
       Estado::Livre,
       [](Biblioteca& b) { return AbreCupomMFDCorbex(b, " ", "Ana", ""); },
       {"AbreCupomFiscal; NomeConsumidor=\"Ana\""}},
      {"MFD nothing",
       Estado::Livre,
       [](Biblioteca& b) { return AbreCupomMFDCorbex(b, "", "", ""); },
       {"AbreCupomFiscal;"}},
  });
}

// The length of the tax text chooses its form. One or two characters are a code, with pairs such
// as FF or II turned into negative codes whatever their case; longer text is a percentage with two
// implied decimals, so 1800 becomes 18,00 and is offered as ICMS.
TEST_F(CupomCorbexTest, SaleFrames) {
  // Builds the call for one row around a fixed product, so that a row shows only what varies. The
  // discount arguments default to empty, and the rows that leave them out therefore also check
  // that no AcresceItemFiscal frame follows the sale.
  auto vende = [](std::string aliquota, std::string tipo, std::string quantidade, int casas,
                  std::string preco, std::string tipoDesconto = "", std::string desconto = "") {
    // The captures are copies because the returned call runs after this builder has ended;
    // capturing the parameters by reference would leave it reading destroyed strings.
    return [=](Biblioteca& b) {
      return sarvo::VendeItemCorbex(b, "7891", "Leite", aliquota, tipo, quantidade, casas, preco,
                                    tipoDesconto, desconto);
    };
  };
  const std::string leite = "CodProduto=\"7891\" NomeProduto=\"Leite\" ";
  const std::string un = "Quantidade=2,000 Unidade=\"Un\"";
  // Price and discount read whole digits differently. The price has implied decimals, so 12345 is
  // 123,45 with two and 12,345 with three, while a discount of 150 means 150,00. A discount goes
  // out as a second frame, AcresceItemFiscal with a negative value, and an empty discount type is
  // treated as an amount.
  RunTable({
      {"ff",
       Estado::Aberto,
       vende("ff", "I", "0002", 2, "150"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=1,50 " + un)}},
      {"II",
       Estado::Aberto,
       vende("II", "I", "2", 2, "150"),
       {Venda("CodAliquota=-3", leite + "PrecoUnitario=1,50 " + un)}},
      {"nN",
       Estado::Aberto,
       vende("nN", "I", "2", 2, "150"),
       {Venda("CodAliquota=-4", leite + "PrecoUnitario=1,50 " + un)}},
      {"fs",
       Estado::Aberto,
       vende("fs", "I", "2", 2, "150"),
       {Venda("CodAliquota=-11", leite + "PrecoUnitario=1,50 " + un)}},
      {"IS",
       Estado::Aberto,
       vende("IS", "I", "2", 2, "150"),
       {Venda("CodAliquota=-12", leite + "PrecoUnitario=1,50 " + un)}},
      {"NS",
       Estado::Aberto,
       vende("NS", "I", "2", 2, "150"),
       {Venda("CodAliquota=-13", leite + "PrecoUnitario=1,50 " + un)}},
      {"two characters are a code",
       Estado::Aberto,
       vende("T1", "I", "2", 2, "150"),
       {Venda("CodAliquota=T1", leite + "PrecoUnitario=1,50 " + un)}},
      {"one character",
       Estado::Aberto,
       vende("0", "I", "2", 2, "150"),
       {Venda("CodAliquota=0", leite + "PrecoUnitario=1,50 " + un)}},
      {"percentage as ICMS first",
       Estado::Aberto,
       vende("1800", "I", "2", 2, "150"),
       {"VendeItem;AliquotaICMS=true PercentualAliquota=18,00 " + leite + "PrecoUnitario=1,50 " +
        un}},
      {"type F: three implied decimals",
       Estado::Aberto,
       vende("FF", "F", "2500", 2, "150"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=1,50 Quantidade=2,500 Unidade=\"F\"")}},
      {"type KG: a decimal quantity",
       Estado::Aberto,
       vende("FF", "KG", "1,5", 2, "150"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=1,50 Quantidade=1,500 Unidade=\"KG\"")}},
      {"type with blanks around I",
       Estado::Aberto,
       vende("FF", " i ", "3", 2, "150"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=1,50 Quantidade=3,000 Unidade=\"Un\"")}},
      {"three price decimals",
       Estado::Aberto,
       vende("FF", "I", "2", 3, "12345"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=12,345 " + un)}},
      {"two price decimals",
       Estado::Aberto,
       vende("FF", "I", "2", 2, "12345"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=123,45 " + un)}},
      {"percentage discount",
       Estado::Aberto,
       vende("FF", "I", "2", 2, "1000", "%", "1"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=10,00 " + un),
        "AcresceItemFiscal;Cancelar=false ValorPercentual=-1,00"}},
      {"amount discount padded to two decimals",
       Estado::Aberto,
       vende("FF", "I", "2", 2, "1000", "$", "1,5"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=10,00 " + un),
        "AcresceItemFiscal;Cancelar=false ValorAcrescimo=-1,50"}},
      {"whole discount is units",
       Estado::Aberto,
       vende("FF", "I", "2", 2, "20000", "", "150"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=200,00 " + un),
        "AcresceItemFiscal;Cancelar=false ValorAcrescimo=-150,00"}},
      {"zero discount sends nothing more",
       Estado::Aberto,
       vende("FF", "I", "2", 2, "150", "%", "0,00"),
       {Venda("CodAliquota=-2", leite + "PrecoUnitario=1,50 " + un)}},
      {"quotes escaped in code and description",
       Estado::Aberto,
       [](Biblioteca& b) {
         // Only the quote is replaced. The backslash in the description reaches the printer as
         // typed, so escaping it as well would change this frame.
         return sarvo::VendeItemCorbex(b, "7\"8", "Caf\"e \\ ok", "FF", "I", "1", 2, "100", "", "");
       },
       {Venda("CodAliquota=-2",
              "CodProduto=\"7\\x228\" NomeProduto=\"Caf\\x22e \\ ok\" PrecoUnitario=1,00 "
              "Quantidade=1,000 Unidade=\"Un\"")}},
  });
}

// The department sale differs from the plain one in its number forms and its description: price
// and quantity are decimal texts, and for units other than UN the name is expanded into a heading
// with the unit inside it.
TEST_F(CupomCorbexTest, DepartmentSaleFrames) {
  // The defaults describe a sale without adjustments, so a row names only what it tests. The
  // parameter order here is not that of the library call, which takes the tax first and the unit
  // last.
  auto vende = [](std::string unidade, std::string preco = "10,5", std::string acrescimo = "0",
                  std::string desconto = "0", std::string aliquota = "FF") {
    return [=](Biblioteca& b) {
      // The surcharge comes before the discount, and the department index stands between the
      // discount and the unit. All of these are strings, so a swapped pair compiles and shows up
      // only in the frames.
      return sarvo::VendeItemDepartamentoCorbex(b, "1", "Arroz", aliquota, preco, "2", acrescimo,
                                                desconto, "0", unidade);
    };
  };
  // Builds the expected heading: the name filled to 30 columns (Arroz has 5 letters, hence 25
  // blanks), a kind word for some units, and the unit in two places. The kind word depends on
  // case: KG gives Peso with a trailing blank, kg gives none.
  auto cabecalho = [](const std::string& tipo, const std::string& u) {
    return "Arroz" + std::string(25, ' ') + tipo + "(" + u + ")    X    Preco(R$/" + u +
           ")            Valor";
  };
  // The unit is sent exactly as the caller typed it, so un stays in lower case even though it is
  // recognised as UN for the choice of the plain description.
  auto venda = [](const std::string& nome, const std::string& u,
                  const std::string& preco = "10,500") {
    return Venda("CodAliquota=-2", "CodProduto=\"1\" NomeProduto=\"" + nome +
                                       "\" PrecoUnitario=" + preco +
                                       " Quantidade=2,000 Unidade=\"" + u + "\" CodDepartamento=0");
  };
  // A department price has no implied decimals: 1050 is sent as 1050,000, where a plain sale with
  // two decimals would read 10,50. When both adjustments are given, as in 1 and 2, a single frame
  // with -2,00 goes out and the surcharge is dropped.
  RunTable({
      {"unit UN: the plain description", Estado::Aberto, vende("un"), {venda("Arroz", "un")}},
      {"kg: no kind word", Estado::Aberto, vende("kg"), {venda(cabecalho("", "kg"), "kg")}},
      {"KG weighs", Estado::Aberto, vende("KG"), {venda(cabecalho("Peso ", "KG"), "KG")}},
      {"L", Estado::Aberto, vende("L"), {venda(cabecalho("Litro", "L"), "L")}},
      {"M", Estado::Aberto, vende("M"), {venda(cabecalho("Metro", "M"), "M")}},
      {"price padded, not reformed",
       Estado::Aberto,
       vende("UN", "1050"),
       {venda("Arroz", "UN", "1050,000")}},
      {"discount wins over surcharge",
       Estado::Aberto,
       vende("UN", "10,5", "1", "2"),
       {venda("Arroz", "UN"), "AcresceItemFiscal;Cancelar=false ValorAcrescimo=-2,00"}},
      {"surcharge alone",
       Estado::Aberto,
       vende("UN", "10,5", "1,5", "0"),
       {venda("Arroz", "UN"), "AcresceItemFiscal;Cancelar=false ValorAcrescimo=1,50"}},
      {"percentage tax",
       Estado::Aberto,
       vende("UN", "10,5", "0", "0", "1200"),
       {"VendeItem;AliquotaICMS=true PercentualAliquota=12,00 CodProduto=\"1\" "
        "NomeProduto=\"Arroz\" PrecoUnitario=10,500 Quantidade=2,000 Unidade=\"UN\" "
        "CodDepartamento=0"}},
      {"quotes of name and unit escaped after the cut",
       Estado::Aberto,
       [](Biblioteca& b) {
         // The name has 31 characters, 29 letters and two quotes. The cut to 30 keeps the first
         // quote, which is then escaped to \x22. Escaping before the cut would count four
         // characters for each quote and leave a broken sequence at the end.
         return sarvo::VendeItemDepartamentoCorbex(b, "1", std::string(29, 'x') + "\"\"", "FF", "1",
                                                   "1", "0", "0", "0", "k\"");
       },
       {Venda("CodAliquota=-2", "CodProduto=\"1\" NomeProduto=\"" + std::string(29, 'x') +
                                    "\\x22(k\\x22)    X    Preco(R$/k\\x22)            Valor\" "
                                    "PrecoUnitario=1,000 Quantidade=1,000 Unidade=\"k\\x22\" "
                                    "CodDepartamento=0")}},
  });
}

// An item adjustment reads its amount with two implied decimals, so 500 is 5,00. The value starts
// with a sign column: a minus for a discount, a blank for a surcharge, and that blank is part of
// the frame.
TEST_F(CupomCorbexTest, ItemFrames) {
  using namespace sarvo;
  // The lower-case a row fixes the rule that anything but an exact A reduces the price. The
  // cancelling call takes a flag too, but the x passed to it appears nowhere in the frame, which
  // carries just Cancelar=true and the item number.
  RunTable({
      {"percentage surcharge",
       Estado::ComItem,
       [](Biblioteca& b) { return AcrescimoDescontoItemMFDCorbex(b, "1", "A", "%", "500"); },
       {"AcresceItemFiscal;Cancelar=false NumItem=1 ValorPercentual= 5,00"}},
      {"amount discount",
       Estado::ComItem,
       [](Biblioteca& b) { return AcrescimoDescontoItemMFDCorbex(b, "1", "D", "$", "100"); },
       {"AcresceItemFiscal;Cancelar=false NumItem=1 ValorAcrescimo=-1,00"}},
      {"only an upper-case A is a surcharge",
       Estado::ComItem,
       [](Biblioteca& b) { return AcrescimoDescontoItemMFDCorbex(b, "1", "a", "", "100"); },
       {"AcresceItemFiscal;Cancelar=false NumItem=1 ValorAcrescimo=-1,00"}},
      {"cancel an item adjustment",
       Estado::ComAjusteItem,
       [](Biblioteca& b) { return CancelaAcrescimoDescontoItemMFDCorbex(b, "x", "1"); },
       {"AcresceItemFiscal;Cancelar=true NumItem=1"}},
      {"cancel the last item",
       Estado::ComItem,
       [](Biblioteca& b) { return CancelaItemAnteriorCorbex(b); },
       {"CancelaItemFiscal;"}},
      {"cancel an item by number",
       Estado::ComItem,
       [](Biblioteca& b) { return CancelaItemGenericoCorbex(b, "1"); },
       {"CancelaItemFiscal;NumItem=1"}},
  });
}

// Three calls adjust the subtotal and disagree in small ways that callers can see.
// IniciaFechamentoCupomCorbex skips a zero or empty value and writes the blank sign column, its
// MFD form writes a surcharge without that blank, and AcrescimoDescontoSubtotalMFDCorbex sends
// even a zero.
TEST_F(CupomCorbexTest, SubtotalFrames) {
  using namespace sarvo;
  // The MFD rows pass 100 and 200 so that the frame reveals which argument was used: A sends 1,00,
  // D sends -2,00, and an empty flag sends both in that order. The empty-value row can run with no
  // coupon open because nothing reaches the printer.
  RunTable({
      {"percentage surcharge",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomCorbex(b, "A", "%", "1000"); },
       {"AcresceSubtotal;Cancelar=false ValorPercentual= 10,00"}},
      {"amount discount",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomCorbex(b, "D", "$", "50"); },
       {"AcresceSubtotal;Cancelar=false ValorAcrescimo=-0,50"}},
      {"zero sends nothing",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomCorbex(b, "A", "%", "0,00"); },
       {}},
      {"empty sends nothing",
       Estado::Livre,
       [](Biblioteca& b) { return IniciaFechamentoCupomCorbex(b, "A", "%", ""); },
       {}},
      {"MFD A: surcharge only, no sign",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "A", "%", "100", "200"); },
       {"AcresceSubtotal;Cancelar=false ValorPercentual=1,00"}},
      {"MFD D: discount only",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "D", "$", "100", "200"); },
       {"AcresceSubtotal;Cancelar=false ValorAcrescimo=-2,00"}},
      {"MFD any other flag: both, surcharge first",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "", "$", "100", "200"); },
       {"AcresceSubtotal;Cancelar=false ValorAcrescimo=1,00",
        "AcresceSubtotal;Cancelar=false ValorAcrescimo=-2,00"}},
      {"MFD X: nothing",
       Estado::ComItem,
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "X", "$", "100", "200"); },
       {},
       0},
      {"subtotal MFD: zero is sent",
       Estado::ComItem,
       [](Biblioteca& b) { return AcrescimoDescontoSubtotalMFDCorbex(b, "A", "$", "0"); },
       {"AcresceSubtotal;Cancelar=false ValorAcrescimo= 0,00"}},
      {"subtotal MFD: any type but $ is a percentage",
       Estado::ComItem,
       [](Biblioteca& b) { return AcrescimoDescontoSubtotalMFDCorbex(b, "D", "%", "250"); },
       {"AcresceSubtotal;Cancelar=false ValorPercentual=-2,50"}},
      {"cancel subtotal adjustments",
       Estado::ComAjusteSubtotal,
       [](Biblioteca& b) { return CancelaAcrescimoDescontoSubtotalMFDCorbex(b, "x"); },
       {"AcresceSubtotal;Cancelar=true"}},
  });
}

// The payment means is sorted into three kinds: the word Dinheiro, matched without regard to case
// or outer blanks, becomes code -2; a numeric text is sent as a code; other text goes out quoted
// as NomeMeioPagamento. The amount has two implied decimals, so 1000 is 10,00.
TEST_F(CupomCorbexTest, PaymentFrames) {
  using namespace sarvo;
  // One hundred characters, 20 more than the additional text may carry, so the frame shows where
  // the cut falls.
  const std::string cem(100, 'a');
  // Here 81 characters put the quote exactly in position 80. The cut drops the c and keeps the
  // quote, which then grows to \x22. Done in the other order, the cut would fall inside the escape
  // sequence.
  const std::string aspasNoCorte = std::string(79, 'b') + "\"c";
  // Two rows return 0 for different reasons. The empty means is refused by the library, so no
  // frame exists; the name with a quote is sent and the failure comes afterwards, so its escaping
  // can still be checked. In a reversal, Dinheiro needs no lookup, while Cartao costs a
  // LeMeioPagamento frame that yields code 1.
  RunTable({
      {"cash in any case with blanks",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, " dinheiro ", "1000"); },
       {"PagaCupom;CodMeioPagamento=-2 Valor=10,00"}},
      {"digits are a code",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "1", "500"); },
       {"PagaCupom;CodMeioPagamento=1 Valor=5,00"}},
      {"-2 is cash",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "-2", "100"); },
       {"PagaCupom;CodMeioPagamento=-2 Valor=1,00"}},
      // An empty code would let the printer take Valor=1,00 for it: refused, nothing sent.
      {"empty means is refused",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "", "100"); },
       {},
       0},
      {"a name",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "Cartao", "100"); },
       {"PagaCupom;NomeMeioPagamento=\"Cartao\" Valor=1,00"}},
      {"a name with a quote",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "Vale\"", "100"); },
       {"PagaCupom;NomeMeioPagamento=\"Vale\\x22\" Valor=1,00"},
       0},
      {"additional text",
       Estado::ComItem,
       [](Biblioteca& b) {
         return EfetuaFormaPagamentoDescricaoFormaCorbex(b, "Cartao", "100", "Parcela 1");
       },
       {"PagaCupom;NomeMeioPagamento=\"Cartao\" Valor=1,00 TextoAdicional=\"Parcela 1\""}},
      {"additional text cut to 80",
       Estado::ComItem,
       [cem](Biblioteca& b) {
         return EfetuaFormaPagamentoDescricaoFormaCorbex(b, "1", "100", cem);
       },
       {"PagaCupom;CodMeioPagamento=1 Valor=1,00 TextoAdicional=\"" + cem.substr(0, 80) + "\""}},
      {"quote escaped after the cut",
       Estado::ComItem,
       [aspasNoCorte](Biblioteca& b) {
         return EfetuaFormaPagamentoDescricaoFormaCorbex(b, "1", "100", aspasNoCorte);
       },
       {"PagaCupom;CodMeioPagamento=1 Valor=1,00 TextoAdicional=\"" + std::string(79, 'b') +
        "\\x22\""}},
      {"MFD: instalments and description not sent",
       Estado::ComItem,
       [](Biblioteca& b) { return EfetuaFormaPagamentoMFDCorbex(b, "1", "100", "3", "desc"); },
       {"PagaCupom;CodMeioPagamento=1 Valor=1,00"}},
      {"reversal looks up a name",
       Estado::Fechado,
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "Dinheiro", "Cartao", "4,00"); },
       {"LeMeioPagamento;NomeMeioPagamento=\"Cartao\"",
        "EstornaMeioPagamento;CodMeioPagamentoOrigem=-2 CodMeioPagamentoDestino=1 Valor=4,00"}},
      {"reversal between codes",
       Estado::Fechado,
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "-2", "0", "1,00"); },
       {"EstornaMeioPagamento;CodMeioPagamentoOrigem=-2 CodMeioPagamentoDestino=0 Valor=1,00"}},
  });
}

// Closing is a chain of ordinary steps: subtotal adjustment, payment, message, close. Each of the
// first two drops out when its argument is zero or empty, whereas the message frame is sent even
// with an empty text.
TEST_F(CupomCorbexTest, ClosingFrames) {
  using namespace sarvo;
  // In the second row the coupon is never paid, so the printer refuses the close and the whole
  // call returns 0 although the adjustment was sent. The short close first asks for
  // TotalDocLiquido and pays what it reads, here the 10,00 of the prepared item.
  RunTable({
      {"subtotal step skipped for zero, payment, close",
       Estado::ComItem,
       [](Biblioteca& b) {
         // The arguments are the payment means, the adjustment's flag, type and value, the amount
         // paid and the message. The adjustment 0 produces no frame, and 1000 is paid as 10,00.
         return FechaCupomCorbex(b, "Dinheiro", "A", "%", "0", "1000", "Obrigado");
       },
       {"PagaCupom;CodMeioPagamento=-2 Valor=10,00", "ImprimeTexto;TextoLivre=\"Obrigado\"",
        "EncerraDocumento;Operador=\"\""}},
      {"no means: no payment; the close's refusal is the result",
       Estado::ComItem,
       [](Biblioteca& b) { return FechaCupomCorbex(b, "", "D", "$", "100", "", ""); },
       {"AcresceSubtotal;Cancelar=false ValorAcrescimo=-1,00", "ImprimeTexto;TextoLivre=\"\"",
        "EncerraDocumento;Operador=\"\""},
       0},
      {"only the message",
       Estado::Pago,
       [](Biblioteca& b) { return FechaCupomCorbex(b, "", "", "", "", "", "Fim"); },
       {"ImprimeTexto;TextoLivre=\"Fim\"", "EncerraDocumento;Operador=\"\""}},
      {"short close pays the net total read",
       Estado::ComItem,
       [](Biblioteca& b) { return FechaCupomResumidoCorbex(b, "Dinheiro", "Volte"); },
       {"LeMoeda;NomeDadoMonetario=\"TotalDocLiquido\"",
        "PagaCupom;CodMeioPagamento=-2 Valor=10,00", "ImprimeTexto;TextoLivre=\"Volte\"",
        "EncerraDocumento;Operador=\"\""}},
      {"additional copy",
       Estado::Fechado,
       [](Biblioteca& b) { return CupomAdicionalMFDCorbex(b); },
       {"ImprimeCupomAdicional;"}},
      {"cancel with the operator, escaped",
       Estado::ComItem,
       [](Biblioteca& b) {
         // The operator is taken from the library's state, not from an argument. It is quoted
         // text, so the same escaping applies to it: Jo"ao is sent as Jo\x22ao.
         b.NomeOperador = "Jo\"ao";
         return CancelaCupomCorbex(b);
       },
       {"CancelaCupom;Operador=\"Jo\\x22ao\""}},
  });
}

// The day's ICMS total is read once per coupon: by AbreCupom, else by the first sale.
TEST_F(CupomCorbexTest, CouponICMSOpeningReadIsTakenOncePerCoupon) {
  // HabilitaICMSCupom=1 switches the reading on. The other tests in this suite leave it out of
  // their settings, and their frame lists accordingly show no extra LeMoeda before a sale.
  Load("EspacamentoDocumentos=0\r\nHabilitaICMSCupom=1\r\n");
  auto vende = [&] {
    return sarvo::VendeItemCorbex(b, "1", "A", "FF", "I", "1", 2, "100", "", "");
  };
  const std::string leICMS = "LeMoeda";

  // The plain opening takes the reading itself, directly after AbreCupomFiscal. The sale that
  // follows finds it done and sends VendeItem alone.
  EXPECT_EQ(sarvo::AbreCupomCorbex(b, ""), 1);
  EXPECT_EQ(vende(), 1);
  EXPECT_THAT(printer.ReceivedCommands(), ElementsAre("AbreCupomFiscal", leICMS, "VendeItem"));

  Prepare(Estado::Livre);
  // Clearing the flag by hand puts the library back to "not read yet" for the second half. Without
  // it the first half's reading would still count, and the first sale would have no reason to ask
  // again.
  b.CupomManiaLido = false;
  // Drops the commands of the first coupon, so the list compared below starts with the second
  // opening.
  printer.ClearReceived();
  EXPECT_EQ(sarvo::AbreCupomMFDCorbex(b, "1", "", ""), 1);
  EXPECT_EQ(vende(), 1);
  EXPECT_EQ(vende(), 1);
  // The MFD opening leaves the reading to the first sale, which takes it before its own VendeItem.
  // The second sale proves that the flag was set again, since no further LeMoeda appears.
  EXPECT_THAT(printer.ReceivedCommands(),
              ElementsAre("AbreCupomFiscal", leICMS, "VendeItem", "VendeItem"));
}

// The paper advance follows only a command that went through.
TEST_F(CupomCorbexTest, AdvanceOnlyAfterSuccess) {
  using namespace sarvo;
  Load("EspacamentoDocumentos=1\r\n");
  // One command with two starting states: aceita, where the printer carries it out, and recusa,
  // where it turns it down. The same call runs in both, so only the printer's answer can explain a
  // difference in what is sent.
  struct Linha {
    const char* nome;
    Estado aceita, recusa;
    std::function<int32_t(Biblioteca&)> chamada;
    std::string comando;
  };
  const std::vector<Linha> linhas = {
      {"cancel", Estado::ComItem, Estado::Livre, CancelaCupomCorbex, "CancelaCupom"},
      {"copy", Estado::Fechado, Estado::Livre, CupomAdicionalMFDCorbex, "ImprimeCupomAdicional"},
      {"reversal", Estado::Fechado, Estado::Livre,
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "-2", "1", "1,00"); },
       "EstornaMeioPagamento"},
  };
  // The accepted run must end in AvancaPapel and the refused run must stop after the command
  // itself. Checking the refused command's name as well shows that it really reached the printer
  // and was not stopped earlier by the library.
  for (const Linha& linha : linhas) {
    SCOPED_TRACE(linha.nome);
    Prepare(linha.aceita);
    printer.ClearReceived();
    EXPECT_EQ(linha.chamada(b), 1);
    EXPECT_THAT(printer.ReceivedCommands(), ElementsAre(linha.comando, "AvancaPapel"));
    Prepare(linha.recusa);
    printer.ClearReceived();
    EXPECT_EQ(linha.chamada(b), 0);
    EXPECT_THAT(printer.ReceivedCommands(), ElementsAre(linha.comando));
  }
}

// Values that travel without quotes could rewrite the command: refused before anything is sent.
TEST_F(CupomCorbexTest, UnquotedValuesAcceptOnlyDigitsLettersCommaAndPoint) {
  using namespace sarvo;
  // Here campo is the parameter name expected at the end of the error message, so a row also
  // checks that the right argument was blamed, not just that something was refused.
  struct Linha {
    const char* nome;
    std::function<int32_t(Biblioteca&)> chamada;
    const char* campo;
  };
  const std::vector<Linha> linhas = {
      {"item number with ;", [](Biblioteca& b) { return CancelaItemGenericoCorbex(b, "1;2"); },
       "NumItem"},
      {"item number with a blank",
       [](Biblioteca& b) {
         // Sent unchanged, this text would put a second Cancelar=true into the frame behind
         // NumItem=1. A blank separates parameters, which is why it cannot be accepted inside an
         // unquoted value.
         return AcrescimoDescontoItemMFDCorbex(b, "1 Cancelar=true", "A", "$", "1");
       },
       "NumItem"},
      {"item number with a quote",
       [](Biblioteca& b) { return CancelaAcrescimoDescontoItemMFDCorbex(b, "A", "\"1\""); },
       "NumItem"},
      {"tax code with a quote",
       [](Biblioteca& b) { return VendeItemCorbex(b, "1", "A", "T\"", "I", "1", 2, "1", "", ""); },
       "CodAliquota"},
      {"department tax code with a blank",
       [](Biblioteca& b) {
         // Even a leading blank counts as invalid in a tax code. This is stricter than the numeric
         // arguments, where outer blanks are ignored, as in the price " 0150 ".
         return VendeItemDepartamentoCorbex(b, "1", "A", " 1", "1", "1", "0", "0", "0", "UN");
       },
       "CodAliquota"},
      {"department price",
       [](Biblioteca& b) {
         // The text would become PrecoUnitario=1 followed by an extra Quantidade=9. The quantity
         // passed separately is valid, so the error must name the price.
         return VendeItemDepartamentoCorbex(b, "1", "A", "FF", "1 Quantidade=9", "1", "0", "0", "0",
                                            "UN");
       },
       "PrecoUnitario"},
      {"department index",
       [](Biblioteca& b) {
         return VendeItemDepartamentoCorbex(b, "1", "A", "FF", "1", "1", "0", "0", "0;", "UN");
       },
       "CodDepartamento"},
      {"reversal amount",
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "-2", "0", "10,00 Valor=99"); },
       "Valor"},
      // An empty value leaves "Name=" and the printer reads the next parameter as its value.
      {"empty tax code",
       [](Biblioteca& b) { return VendeItemCorbex(b, "1", "A", "", "I", "1", 2, "1", "", ""); },
       "CodAliquota"},
      {"empty item number", [](Biblioteca& b) { return CancelaItemGenericoCorbex(b, ""); },
       "NumItem"},
      {"empty item number of an adjustment",
       [](Biblioteca& b) { return AcrescimoDescontoItemMFDCorbex(b, "", "A", "$", "1"); },
       "NumItem"},
      {"empty department",
       [](Biblioteca& b) {
         return VendeItemDepartamentoCorbex(b, "1", "A", "FF", "1", "1", "0", "0", "", "UN");
       },
       "CodDepartamento"},
      {"empty payment means",
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "", "100"); }, "CodMeioPagamento"},
  };
  Load();
  // One preparation serves the whole loop because no row reaches the printer, so the coupon does
  // not change. A row that sent a frame would need its own Prepare, as in the next test.
  Prepare(Estado::ComItem);
  printer.ClearReceived();
  for (const Linha& linha : linhas) {
    SCOPED_TRACE(linha.nome);
    // The error code survives from one call to the next. Resetting it makes sure that the -7 below
    // was set by this row and not left by the one before.
    b.UltimoErro = 0;
    EXPECT_EQ(linha.chamada(b), 0);
    EXPECT_EQ(b.UltimoErro, -7);
    EXPECT_EQ(b.MensagemErro, std::string("Parametro invalido: ") + linha.campo);
    EXPECT_THAT(Sent(), IsEmpty());
  }
  // Letters and separators pass.
  EXPECT_EQ(CancelaItemGenericoCorbex(b, "A1.5,"), 0);  // the printer refuses it
  EXPECT_THAT(Sent(), ElementsAre("CancelaItemFiscal;NumItem=A1.5,"));
}

// Every amount, quantity, percentage and count read from the caller's text follows one reading:
// a sign, a letter, a second separator, a separator in a whole count, a separator that is not
// where the implied decimals start, or more decimals than a decimal number carries is refused
// before anything is sent; the forms given keep working.
TEST_F(CupomCorbexTest, CallerNumbersAreSentInTheirFormOrRefused) {
  using namespace sarvo;
  // An empty quadros makes the row a refusal and brings campo into play. An accepted row leaves
  // campo at its default, as there is no message to compare.
  struct Linha {
    const char* nome;
    std::function<int32_t(Biblioteca&)> chamada;
    std::vector<std::string> quadros;  // empty: refused
    const char* campo = "";
  };
  // Fixes two price decimals and the discount type $, so a row varies just the texts under test.
  // With those settings the price 100 is 1,00 while a discount would be read in whole units.
  auto vende = [](std::string tipo, std::string quantidade, std::string preco,
                  std::string desconto = "", std::string aliquota = "FF") {
    return [=](Biblioteca& b) {
      return VendeItemCorbex(b, "1", "A", aliquota, tipo, quantidade, 2, preco, "$", desconto);
    };
  };
  // The arguments are price, quantity, surcharge, discount and department index. The index belongs
  // here because it must be a whole number, although it is not an amount: the letter A is refused.
  auto departamento = [](std::string preco, std::string quantidade, std::string acrescimo,
                         std::string desconto, std::string indice = "0") {
    return [=](Biblioteca& b) {
      return VendeItemDepartamentoCorbex(b, "1", "A", "FF", preco, quantidade, acrescimo, desconto,
                                         indice, "UN");
    };
  };
  const std::string item = "VendeItem;CodAliquota=-2 CodProduto=\"1\" NomeProduto=\"A\" ";
  // Where two decimals are implied, 0150 and 4.50 are both clear, but 1,0 is refused because one
  // written decimal fits neither reading. Type F follows the same rule with three: 1,500 passes,
  // 1,5 does not. KG takes a true decimal, so 1,5 passes there, and 1.000,5 fails on its second
  // separator.
  const std::vector<Linha> linhas = {
      // Sent: the forms the system has always read.
      {"leading zeros and blanks around",
       vende("I", " 0002 ", " 0150 "),
       {item + "PrecoUnitario=1,50 Quantidade=2,000 Unidade=\"Un\""}},
      {"decimal quantity with a comma",
       vende("KG", "1,5", "100"),
       {item + "PrecoUnitario=1,00 Quantidade=1,500 Unidade=\"KG\""}},
      {"decimal quantity with a point",
       vende("KG", "1.25", "100"),
       {item + "PrecoUnitario=1,00 Quantidade=1,250 Unidade=\"KG\""}},
      {"quantity with implied decimals",
       vende("F", "1500", "100"),
       {item + "PrecoUnitario=1,00 Quantidade=1,500 Unidade=\"F\""}},
      {"department price and quantity with decimals",
       departamento("10,5", "2", "0", "0,5"),
       {"VendeItem;CodAliquota=-2 CodProduto=\"1\" NomeProduto=\"A\" PrecoUnitario=10,500 "
        "Quantidade=2,000 Unidade=\"UN\" CodDepartamento=0",
        "AcresceItemFiscal;Cancelar=false ValorAcrescimo=-0,50"}},
      {"payment with leading zeros",
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "-2", "00100"); },
       {"PagaCupom;CodMeioPagamento=-2 Valor=1,00"}},
      {"payment with its two decimals written",
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "-2", "1234,50"); },
       {"PagaCupom;CodMeioPagamento=-2 Valor=1234,50"}},
      {"price with its two decimals written",
       vende("I", "1", "4.50"),
       {item + "PrecoUnitario=4,50 Quantidade=1,000 Unidade=\"Un\""}},
      {"percentage with its two decimals written",
       vende("I", "1", "100", "", "18,00"),
       {"VendeItem;AliquotaICMS=true PercentualAliquota=18,00 CodProduto=\"1\" "
        "NomeProduto=\"A\" PrecoUnitario=1,00 Quantidade=1,000 Unidade=\"Un\""}},
      {"implied decimals of a quantity written",
       vende("F", "1,500", "100"),
       {item + "PrecoUnitario=1,00 Quantidade=1,500 Unidade=\"F\""}},
      // Refused: nothing sent, -7 naming the parameter.
      {"negative price", vende("I", "1", "-100"), {}, "PrecoUnitario"},
      {"price with one decimal where two are implied", vende("I", "1", "1,0"), {}, "PrecoUnitario"},
      {"whole units with a separator", vende("I", "1,5", "100"), {}, "Quantidade"},
      {"implied decimals with a separator", vende("F", "1,5", "100"), {}, "Quantidade"},
      {"quantity with a second separator", vende("KG", "1.000,5", "100"), {}, "Quantidade"},
      {"quantity with a letter", vende("KG", "1e3", "100"), {}, "Quantidade"},
      {"quantity with a blank inside", vende("KG", "1 5", "100"), {}, "Quantidade"},
      {"quantity with more decimals than it carries",
       vende("KG", "1,2345", "100"),
       {},
       "Quantidade"},
      {"negative discount", vende("I", "1", "100", "-5"), {}, "Desconto"},
      {"discount with three decimals", vende("I", "1", "100", "1,555"), {}, "Desconto"},
      {"percentage with one decimal", vende("I", "1", "100", "", "18,5"), {}, "PercentualAliquota"},
      {"percentage with a letter", vende("I", "1", "100", "", "T01"), {}, "PercentualAliquota"},
      {"department surcharge with a sign", departamento("1", "1", "+1", "0"), {}, "Acrescimo"},
      {"department index with a letter",
       departamento("1", "1", "0", "0", "A"),
       {},
       "CodDepartamento"},
      {"item adjustment with a sign",
       [](Biblioteca& b) { return AcrescimoDescontoItemMFDCorbex(b, "1", "A", "$", "-100"); },
       {},
       "Valor"},
      {"subtotal with a separator",
       [](Biblioteca& b) { return IniciaFechamentoCupomCorbex(b, "D", "$", "1,5"); },
       {},
       "Valor"},
      {"subtotal discount with a sign",
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "D", "$", "0", "-1"); },
       {},
       "Desconto"},
      {"subtotal adjustment with a letter",
       [](Biblioteca& b) { return AcrescimoDescontoSubtotalMFDCorbex(b, "A", "$", "1O0"); },
       {},
       "Valor"},
      {"payment with a sign",
       [](Biblioteca& b) { return EfetuaFormaPagamentoCorbex(b, "-2", "-1000"); },
       {},
       "Valor"},
      {"instalment count with a separator",
       [](Biblioteca& b) { return EfetuaFormaPagamentoMFDCorbex(b, "-2", "1000", "1,5", ""); },
       {},
       "Parcelas"},
      {"instalment count with a sign",
       [](Biblioteca& b) { return EfetuaFormaPagamentoMFDCorbex(b, "-2", "1000", "-3", ""); },
       {},
       "Parcelas"},
      {"closing amount paid with three decimals",
       [](Biblioteca& b) { return FechaCupomCorbex(b, "-2", "A", "$", "0", "10,000", ""); },
       {},
       "ValorPago"},
      {"reversal with a second separator",
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "-2", "1", "1.000,00"); },
       {},
       "Valor"},
      {"cash withdrawal with a sign",
       [](Biblioteca& b) { return SangriaCorbex(b, "-100"); },
       {},
       "Valor"},
      {"non-fiscal item with a separator",
       [](Biblioteca& b) { return EfetuaRecebimentoNaoFiscalMFDCorbex(b, "1", "1,5"); },
       {},
       "Valor"},
  };
  Load();
  for (const Linha& linha : linhas) {
    SCOPED_TRACE(linha.nome);
    // Accepted rows sell, adjust or pay, so the coupon must be rebuilt for each row. ComItem suits
    // them all: it allows another sale as well as a payment.
    Prepare(Estado::ComItem);
    printer.ClearReceived();
    b.UltimoErro = 0;
    b.MensagemErro.clear();
    // The expected result follows from the frame list, so a row cannot claim both a refusal and a
    // frame. On a mismatch the output includes the library's own error text.
    EXPECT_EQ(linha.chamada(b), linha.quadros.empty() ? 0 : 1)
        << b.UltimoErro << " " << b.MensagemErro;
    // For calls that send several frames this also checks that every number is read before the
    // first one goes out. A discount of -5 must not leave the item sold, and a bad amount paid
    // must not let the message or the close through.
    EXPECT_THAT(Sent(), ElementsAreArray(linha.quadros));
    if (linha.quadros.empty()) {
      EXPECT_EQ(b.UltimoErro, -7);
      // The name reported is that of the argument, which need not occur in a frame: the
      // adjustments are called Desconto or Acrescimo, and the instalment count is checked as
      // Parcelas even though it is never sent.
      EXPECT_EQ(b.MensagemErro, std::string("Parametro invalido: ") + linha.campo);
    }
  }
}

// A percentage the printer holds only as service tax is sold on the second try.
TEST_F(CupomCorbexTest, PercentageRefusedWith8005IsSentOnceMoreAsServiceTax) {
  Load();
  const std::string resto =
      "CodProduto=\"1\" NomeProduto=\"A\" PrecoUnitario=1,00 Quantidade=1,000 Unidade=\"Un\"";
  auto vende = [&](const std::string& aliquota) {
    return sarvo::VendeItemCorbex(b, "1", "A", aliquota, "I", "1", 2, "100", "", "");
  };

  Prepare(Estado::Aberto);
  // 500 is 5,00 %. The first try with AliquotaICMS=true is refused with 8005, and the second
  // differs only in that flag being false. The call reports success because the last answer
  // counts.
  EXPECT_EQ(vende("500"), 1);
  EXPECT_THAT(Sent(), ElementsAre("VendeItem;AliquotaICMS=true PercentualAliquota=5,00 " + resto,
                                  "VendeItem;AliquotaICMS=false PercentualAliquota=5,00 " + resto));
  // Two VendeItem frames went out but one item was sold, so the retry does not charge the customer
  // twice.
  EXPECT_EQ(ItemsSold(), 1u);

  // Neither kind programmed: the second refusal is the result.
  EXPECT_EQ(vende("2500"), 0);
  EXPECT_EQ(b.UltimoErro, 8005);
  EXPECT_THAT(Sent(),
              ElementsAre("VendeItem;AliquotaICMS=true PercentualAliquota=25,00 " + resto,
                          "VendeItem;AliquotaICMS=false PercentualAliquota=25,00 " + resto));

  // Another refusal, or a code form, is not tried again.
  printer.AddFault("VendeItem", 1, Fault::Error("8041"));
  EXPECT_EQ(vende("1800"), 0);
  EXPECT_EQ(b.UltimoErro, 8041);
  EXPECT_THAT(Sent(), ElementsAre("VendeItem;AliquotaICMS=true PercentualAliquota=18,00 " + resto));
  // T9 fails with the same 8005, yet is sent once. A code has no ICMS flag to switch, so the error
  // number alone does not decide on a second try; the tax must also have been given as a
  // percentage.
  EXPECT_EQ(vende("T9"), 0);
  EXPECT_EQ(b.UltimoErro, 8005);
  EXPECT_THAT(Sent(), ElementsAre("VendeItem;CodAliquota=T9 " + resto));
}

TEST_F(CupomCorbexTest, HandOverFilesAreWrittenAndConsumed) {
  Load();
  // Identifying the consumer sends no frame. The three texts wait in ID.TXT, one per line, until a
  // close uses them.
  EXPECT_EQ(sarvo::IdentificaConsumidorCorbex(b, "123", "Ana", "Rua 1"), 1);
  EXPECT_EQ(host.Read("cwd/ID.TXT"), "123\r\nAna\r\nRua 1\r\n");
  EXPECT_EQ(sarvo::AumentaDescricaoItemCorbex(b, "antes"), 1);
  // The second call replaces the first text instead of adding to it. The quote is stored raw, as
  // escaping is done when the text enters a frame.
  EXPECT_EQ(sarvo::AumentaDescricaoItemCorbex(b, "Caf\"e"), 1);
  EXPECT_EQ(host.Read("cwd/AUMENTA.TXT"), "Caf\"e\r\n");
  EXPECT_THAT(Sent(), IsEmpty());

  // The department sale leaves it; the next sale takes it, lines joined by a raw line feed.
  host.Write("cwd/AUMENTA.TXT", "Caf\"e\r\nsegunda\\n\r\n");
  Prepare(Estado::Aberto);
  printer.ClearReceived();
  EXPECT_EQ(sarvo::VendeItemDepartamentoCorbex(b, "1", "A", "FF", "1", "1", "0", "0", "0", "UN"),
            1);
  EXPECT_TRUE(host.Exists("cwd/AUMENTA.TXT"));
  // Reading the frames also discards them, so this call throws away those of the department sale
  // and the next check sees the following sale alone.
  Sent();
  EXPECT_EQ(sarvo::VendeItemCorbex(b, "1", "ignorada", "FF", "I", "1", 2, "100", "", ""), 1);
  // The file's text replaces the description argument. The line end between the two lines becomes
  // a single line feed and the last one is dropped, while the backslash and n typed in the second
  // line remain two ordinary characters.
  EXPECT_THAT(Sent(), ElementsAre("VendeItem;CodAliquota=-2 CodProduto=\"1\" "
                                  "NomeProduto=\"Caf\\x22e\nsegunda\\n\" PrecoUnitario=1,00 "
                                  "Quantidade=1,000 Unidade=\"Un\""));
  EXPECT_FALSE(host.Exists("cwd/AUMENTA.TXT"));

  // A file that cannot be written is reported by its real path.
  std::filesystem::remove(host.Cwd() + "/ID.TXT");
  // A directory under the file's name makes the write fail whatever the permissions of the user
  // running the test.
  std::filesystem::create_directory(host.Cwd() + "/ID.TXT");
  EXPECT_EQ(sarvo::IdentificaConsumidorCorbex(b, "1", "", ""), 0);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_EQ(b.MensagemErro, "Erro ao gravar " + host.Cwd() + "/ID.TXT");
}

TEST_F(CupomCorbexTest, AHandOverFileThatCannotBeWrittenWholeKeepsTheEarlierOne) {
  Load();
  ASSERT_EQ(sarvo::IdentificaConsumidorCorbex(b, "123", "Ana", "Rua 1"), 1);
  // Files may not grow past 8 bytes: the next write fails half way, as on a full disk.
  {
    // The limit is held for this one call by the enclosing block, so the checks that follow run
    // without it. The new content needs 25 bytes, well over the 8 allowed, and is certain to be
    // cut off.
    testing_support::NoFileGrowth limite(8);
    EXPECT_EQ(sarvo::IdentificaConsumidorCorbex(b, "456", "Beatriz", "Avenida 2"), 0);
  }
  EXPECT_EQ(b.UltimoErro, -8);
  // The earlier content must survive in full. Writing straight over the file would already have
  // destroyed it when the failure appeared.
  EXPECT_EQ(host.Read("cwd/ID.TXT"), "123\r\nAna\r\nRua 1\r\n");
  // One entry means that ID.TXT is alone in the working directory. The count relies on nothing
  // else being placed there, so a test setup that adds a file would have to change this number.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.Cwd()),
                          std::filesystem::directory_iterator()),
            1)
      << "a temporary file was left behind";
}

// A row describes one failure: how it is provoked, the call, and what must remain afterwards. The
// fields are filled by position, so a new one has to be added to each row, and prepara may be null
// when the prepared state alone causes the failure.
struct Falha {
  const char* nome;
  Estado estado;
  std::function<void(emulator::Emulator&, Biblioteca&)> prepara;
  std::function<int32_t(Biblioteca&)> chamada;
  int32_t resultado;
  int32_t ultimoErro;
  std::vector<std::string> comandos;
  bool aumentaFica, idFica;  // AUMENTA.TXT and ID.TXT after the call (both written before)
};

TEST_F(CupomCorbexTest, FailuresReportTheStepThatFailedAndLeaveTheFilesAsDocumented) {
  using namespace sarvo;
  // Makes a preparation step that plants an error on the given occurrence of a command. The
  // library argument is ignored; it is there because other rows change the library instead of the
  // printer.
  auto falhaEm = [](const char* comando, int ocorrencia, const char* codigo) {
    return [=](emulator::Emulator& p, Biblioteca&) {
      p.AddFault(comando, ocorrencia, Fault::Error(codigo));
    };
  };
  // One item of 10,00 with a discount of 1,00, so a full run takes two frames. That lets the rows
  // fail either the sale or the discount with the same call.
  auto vende = [](Biblioteca& b) {
    return VendeItemCorbex(b, "1", "A", "FF", "I", "1", 2, "1000", "$", "1");
  };
  // The sales remove AUMENTA.TXT in every row, even when busy or refused. ID.TXT goes just in the
  // row that reaches the close, where IdentificaConsumidor is sent before EncerraDocumento. There
  // the refused payment's 8014 gives way to the close's 8044, whereas the short close stops at its
  // first failure and keeps both files.
  const std::vector<Falha> falhas = {
      {"refused sale still consumes AUMENTA.TXT",
       Estado::Aberto,
       falhaEm("VendeItem", 1, "8041"),
       vende,
       0,
       8041,
       {"VendeItem"},
       false,
       true},
      {"refused discount leaves the item sold",
       Estado::Aberto,
       falhaEm("AcresceItemFiscal", 1, "8043"),
       vende,
       0,
       8043,
       {"VendeItem", "AcresceItemFiscal"},
       false,
       true},
      {"busy: nothing sent, AUMENTA.TXT consumed",
       Estado::Aberto,
       [](emulator::Emulator&, Biblioteca& b) { b.Ocupado = true; },
       vende,
       0,
       -1,
       {},
       false,
       true},
      {"refused payment: the close still runs and gives the result",
       Estado::ComItem,
       falhaEm("PagaCupom", 1, "8014"),
       [](Biblioteca& b) { return FechaCupomCorbex(b, "Dinheiro", "", "", "", "1000", "T"); },
       0,
       8044,
       {"PagaCupom", "ImprimeTexto", "IdentificaConsumidor", "EncerraDocumento"},
       true,
       false},
      {"short close: refused read stops it",
       Estado::ComItem,
       falhaEm("LeMoeda", 1, "8003"),
       [](Biblioteca& b) { return FechaCupomResumidoCorbex(b, "Dinheiro", "T"); },
       0,
       8003,
       {"LeMoeda"},
       true,
       true},
      {"short close: refused payment stops it",
       Estado::ComItem,
       falhaEm("PagaCupom", 1, "8014"),
       [](Biblioteca& b) { return FechaCupomResumidoCorbex(b, "Dinheiro", "T"); },
       0,
       8014,
       {"LeMoeda", "PagaCupom"},
       true,
       true},
      {"MFD subtotal: refused surcharge skips the discount",
       Estado::ComItem,
       falhaEm("AcresceSubtotal", 1, "8043"),
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "", "$", "100", "100"); },
       0,
       8043,
       {"AcresceSubtotal"},
       true,
       true},
      {"reversal: unknown name keeps the lookup's error",
       Estado::Fechado,
       nullptr,
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "Vale", "Cartao", "1,00"); },
       0,
       8014,
       {"LeMeioPagamento"},
       true,
       true},
      {"reversal: an empty means is refused with its reason",
       Estado::Fechado,
       [](emulator::Emulator&, Biblioteca& b) { b.UltimoErro = 77; },
       [](Biblioteca& b) { return EstornoFormasPagamentoCorbex(b, "-2", "", "1,00"); },
       0,
       -7,
       {},
       true,
       true},
      {"opening: the ICMS reading's failure is the result",
       Estado::Livre,
       [](emulator::Emulator& p, Biblioteca& b) {
         // The coupon has already been opened when the reading fails, yet the call returns 0. A
         // caller that sees this failure cannot conclude that no coupon is open.
         b.HabilitaICMSCupom = true;
         p.AddFault("LeMoeda", 1, Fault::Error("8003"));
       },
       [](Biblioteca& b) { return AbreCupomCorbex(b, ""); },
       0,
       8003,
       {"AbreCupomFiscal", "LeMoeda"},
       true,
       true},
      {"sale: the ICMS reading's failure sells nothing",
       Estado::Aberto,
       [](emulator::Emulator& p, Biblioteca& b) {
         b.HabilitaICMSCupom = true;
         // Marks the reading as still to be taken, which makes the sale attempt it first. As it
         // fails, VendeItem is missing from the expected list, but AUMENTA.TXT is consumed all the
         // same.
         b.CupomManiaLido = false;
         p.AddFault("LeMoeda", 1, Fault::Error("8003"));
       },
       vende,
       0,
       8003,
       {"LeMoeda"},
       false,
       true},
      {"subtotal MFD with X",
       Estado::ComItem,
       nullptr,
       [](Biblioteca& b) { return IniciaFechamentoCupomMFDCorbex(b, "X", "%", "1", "1"); },
       0,
       -2,
       {},
       true,
       true},
  };
  Load();
  for (const Falha& falha : falhas) {
    SCOPED_TRACE(falha.nome);
    Prepare(falha.estado);
    printer.ClearReceived();
    // A planted fault that its row did not use up would otherwise strike a later one. The ICMS
    // switch is put back for the same reason, as two rows turn it on.
    printer.ClearFaults();
    b.HabilitaICMSCupom = false;
    // Both files are written anew because the previous row may have consumed them. Their presence
    // after the call then depends on this row alone.
    host.Write("cwd/AUMENTA.TXT", "longa\r\n");
    host.Write("cwd/ID.TXT", "1\r\n");
    // Runs last, after the printer state is built and the faults are cleared, so neither of those
    // steps can use up or erase what the row plants.
    if (falha.prepara) falha.prepara(printer, b);
    EXPECT_EQ(falha.chamada(b), falha.resultado);
    // The busy row sets this flag itself. Left on, it would make the following rows fail with -1
    // before they sent anything.
    b.Ocupado = false;
    EXPECT_EQ(b.UltimoErro, falha.ultimoErro) << b.MensagemErro;
    EXPECT_THAT(printer.ReceivedCommands(), ElementsAreArray(falha.comandos));
    EXPECT_EQ(host.Exists("cwd/AUMENTA.TXT"), falha.aumentaFica);
    EXPECT_EQ(host.Exists("cwd/ID.TXT"), falha.idFica);
  }
}

TEST_F(CupomCorbexTest, RefusedDiscountLeavesTheItemSoldAndXReportsTheMissingCommand) {
  Load();
  Prepare(Estado::Aberto);
  printer.AddFault("AcresceItemFiscal", 1, Fault::Error("8043"));
  EXPECT_EQ(sarvo::VendeItemCorbex(b, "1", "A", "FF", "I", "1", 2, "1000", "$", "1"), 0);
  // The call returned 0, but the item is on the coupon at its full price. A caller that simply
  // repeats the sale after this error would sell it twice.
  EXPECT_EQ(ItemsSold(), 1u);

  // With X the library refuses the call on its own, and no printer answer is involved. It still
  // fills in a message and both status values, so callers that look at ST1 and ST2 see a failure
  // as well.
  EXPECT_EQ(sarvo::IniciaFechamentoCupomMFDCorbex(b, "X", "%", "1", "1"), 0);
  EXPECT_EQ(
      b.MensagemErro,
      "Comando Inexistente para este modelo:IniciaFechamentoCupomMFD com Desconto e Acrescimo");
  EXPECT_EQ(b.ST1, 4);
  EXPECT_EQ(b.ST2, 1);
}

// The one test that waits for a real time-out (TimeOutComandos has a floor of 5 seconds).
TEST_F(CupomCorbexTest, NoAnswerIsAFailedSaleThatStillConsumedAumentaTxt) {
  Load();
  Prepare(Estado::Aberto);
  host.Write("cwd/AUMENTA.TXT", "longa\r\n");
  // The printer takes the command and stays silent, so the library has to run into its time-out
  // instead of receiving an error code.
  printer.AddFault("VendeItem", 1, Fault::Silent());
  EXPECT_EQ(sarvo::VendeItemCorbex(b, "1", "A", "FF", "I", "1", 2, "100", "", ""), 0);
  // The same -1 is reported when the library is busy. The code alone therefore does not say
  // whether a frame was sent.
  EXPECT_EQ(b.UltimoErro, -1);
  // The two accented letters are single bytes in Latin-1, not UTF-8. Saving them as UTF-8 text in
  // this literal would make the comparison fail.
  EXPECT_EQ(b.MensagemErro, "Falha de comunica\xE7\xE3o");
  // The description file is gone although no answer ever came, so a repeated sale would use the
  // description argument unless the caller writes the file again.
  EXPECT_FALSE(host.Exists("cwd/AUMENTA.TXT"));
  EXPECT_EQ(ItemsSold(), 0u);
}

}  // namespace
