// The Corbex non-fiscal implementations: our own Biblioteca loaded from a real SARVO.INI, the real
// serial code on a pseudo-terminal, the emulated printer on the other side. The tables hold the
// exact frames each implementation sends; the sequences are checked for what they report after
// scripted refusals.
#include "commands/NaoFiscalCorbex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/CupomCorbex.h"
#include "core/Biblioteca.h"
#include "emulator/CorbexCommands.h"
#include "emulator/Emulator.h"
#include "support/CorbexLibraryTest.h"

namespace {

using emulator::DocumentType;
using emulator::Fault;
using sarvo::Biblioteca;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// What the printer holds before a row runs.
enum class Estado { Livre, Recibo, ReciboComItem, ReciboComAjuste, CupomFechado, Vinculado };

// Brings the emulated printer to a named state, then lets a test call one implementation and
// compare the frames that arrive with the expected ones.
class NaoFiscalCorbexTest : public testing_support::CorbexTableTest<Estado> {
 protected:
  // The text in sistema is passed on as complete lines, so a test that adds settings has to end
  // them with CR LF.
  void Load(const std::string& sistema = "") { LoadWith(sistema, "EspacamentoDocumentos=0\r\n"); }
  void LoadForTable() override { Load(); }

  // The states build on one another. The receipt states share the opening, then add an item of
  // 10,00, then a surcharge of 1,00. The coupon states share a sale of 10,00 that is paid and
  // closed, and Vinculado also opens the linked receipt on it, naming the same means of payment,
  // code 1. A new state has to join the chain at the right step or be given its own case.
  void Prepare(Estado estado) override {
    PrepareModel([&](auto run) {
      switch (estado) {
        case Estado::Livre:
          return;
        case Estado::Recibo:
        case Estado::ReciboComItem:
        case Estado::ReciboComAjuste:
          run("AbreCupomNaoFiscal", "");
          if (estado == Estado::Recibo) return;
          run("EmiteItemNaoFiscal", "CodNaoFiscal=1 Valor=10,00");
          if (estado == Estado::ReciboComAjuste) {
            run("AcresceItemNaoFiscal", "Cancelar=false ValorAcrescimo=1,00");
          }
          return;
        case Estado::CupomFechado:
        case Estado::Vinculado:
          run("AbreCupomFiscal", "");
          run("VendeItem",
              R"(CodAliquota=0 CodProduto="1" NomeProduto="A" PrecoUnitario=10,00 Quantidade=1)");
          run("PagaCupom", "CodMeioPagamento=1 Valor=10,00");
          run("EncerraDocumento", "");
          if (estado == Estado::Vinculado) run("AbreCreditoDebito", "CodMeioPagamento=1");
          return;
      }
    });
  }

  // Reads the counter from the model under the printer's lock and not by a command, so no extra
  // frame shows up in Sent().
  std::int64_t Coo() {
    auto lock = printer.Lock();
    return printer.Model().Count("COO");
  }
};

TEST_F(NaoFiscalCorbexTest, LinkedReceiptFrames) {
  using namespace sarvo;
  // Captures by copy, because the returned function runs after the three parameters are gone.
  auto abre = [](std::string meio, std::string valor, std::string coo) {
    return
        [=](Biblioteca& b) { return AbreComprovanteNaoFiscalVinculadoCorbex(b, meio, valor, coo); };
  };
  // The last number of a row is the expected result. A row that ends in 0 but lists a frame
  // expects the frame to go out and the call to fail; one with an empty list expects a refusal
  // before sending. Amounts come in as cents, so "1000" is 10,00. An optional part brings its own
  // blank in front, which is why a value alone leaves one right after the semicolon. A quote
  // inside a text is sent as \x22, so it cannot end the quoted field.
  RunTable({
      {"code, value and COO with blanks around =",
       Estado::CupomFechado,
       abre("1", "1000", "1"),
       {"AbreCreditoDebito;CodMeioPagamento=1 Valor = 10,00 COO = 1"}},
      {"-2 is a code",
       Estado::CupomFechado,
       abre("-2", "", ""),
       {"AbreCreditoDebito;CodMeioPagamento=-2"},
       0},
      {"a name, quotes escaped",
       Estado::CupomFechado,
       abre("Car\"tao", "", ""),
       {"AbreCreditoDebito;NomeMeioPagamento=\"Car\\x22tao\""},
       0},
      {"DINHEIRO stays a name",
       Estado::CupomFechado,
       abre("DINHEIRO", "", ""),
       {"AbreCreditoDebito;NomeMeioPagamento=\"DINHEIRO\""},
       0},
      {"only a value: starts with the blank",
       Estado::CupomFechado,
       abre("", "500", ""),
       {"AbreCreditoDebito; Valor = 5,00"}},
      {"MFD sends no consumer",
       Estado::CupomFechado,
       [](Biblioteca& b) {
         return AbreComprovanteNaoFiscalVinculadoMFDCorbex(b, "Cartao", "", "", "1", "Ana", "Rua");
       },
       {"AbreCreditoDebito;NomeMeioPagamento=\"Cartao\""}},
      {"a COO that could change the frame: nothing sent",
       Estado::CupomFechado,
       abre("1", "1000", "1 Valor=0"),
       {},
       0},
      {"line of text",
       Estado::Vinculado,
       [](Biblioteca& b) { return UsaComprovanteNaoFiscalVinculadoCorbex(b, "via \"loja\""); },
       {"ImprimeTexto;TextoLivre=\"via \\x22loja\\x22\""}},
      {"close with an empty closing text",
       Estado::Vinculado,
       [](Biblioteca& b) { return FechaComprovanteNaoFiscalVinculadoCorbex(b); },
       {"ImprimeTexto;TextoLivre=\"\"", "EncerraDocumento;Operador=\"\""}},
  });
}

TEST_F(NaoFiscalCorbexTest, VoucherReversalReprintAndCopy) {
  using namespace sarvo;
  Load();
  Prepare(Estado::Vinculado);
  ASSERT_EQ(FechaComprovanteNaoFiscalVinculadoCorbex(b), 1);
  // Taken after the linked receipt is closed, so it is the number that the reversal is expected to
  // read and send back.
  const std::string coo = std::to_string(Coo());
  // Sent() hands over the frames received so far and starts afresh. The result is dropped here so
  // that the next check sees only the reversal.
  Sent();

  // The reversal asks the printer for the COO first and builds its command from the answer. The
  // consumer's data is accepted but does not appear in the frame.
  EXPECT_EQ(EstornoNaoFiscalVinculadoMFDCorbex(b, "1", "Ana", "Rua"), 1) << b.MensagemErro;
  EXPECT_THAT(Sent(),
              ElementsAre("LeInteiro;NomeInteiro=\"COO\"", "EstornaCreditoDebito;COO=" + coo));

  EXPECT_EQ(ReimpressaoNaoFiscalVinculadoMFDCorbex(b), 1);
  EXPECT_THAT(Sent(), ElementsAre("ReimprimeViaCreditoDebito;"));
  EXPECT_EQ(SegundaViaNaoFiscalVinculadoMFDCorbex(b), 1);
  EXPECT_THAT(Sent(), ElementsAre("EmiteViaCreditoDebito;"));
}

TEST_F(NaoFiscalCorbexTest, ReversalWhoseCooReadFailsSendsNothingMore) {
  Load();
  // With the number refused there is nothing to reverse, so the call has to stop after the read
  // and keep the printer's own code, 8003.
  printer.AddFault("LeInteiro", 1, Fault::Error("8003", "ErroX", "sem COO"));
  EXPECT_EQ(sarvo::EstornoNaoFiscalVinculadoMFDCorbex(b, "", "", ""), 0);
  EXPECT_EQ(b.UltimoErro, 8003);
  EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"COO\""));
}

TEST_F(NaoFiscalCorbexTest, ReceiptStepFrames) {
  using namespace sarvo;
  // The open call takes id, name and address, but the frame has the address before the name. A
  // surcharge ignores the item number it is given ("7" is not sent), while cancelling one sends
  // it. A percentage of "1000" becomes " 10,00" with a blank in front, and a discount goes out in
  // the surcharge field with a minus sign: "100" with D is -1,00. Codes that would add a second
  // field or end the frame are refused unsent.
  RunTable({
      {"open: the three consumer parameters always, in this order",
       Estado::Livre,
       [](Biblioteca& b) { return AbreRecebimentoNaoFiscalMFDCorbex(b, "", "", ""); },
       {"AbreCupomNaoFiscal;IdConsumidor=\"\" EnderecoConsumidor=\"\" NomeConsumidor=\"\""}},
      {"open with texts escaped",
       Estado::Livre,
       [](Biblioteca& b) { return AbreRecebimentoNaoFiscalMFDCorbex(b, "1", "A\"B", "Rua"); },
       {"AbreCupomNaoFiscal;IdConsumidor=\"1\" EnderecoConsumidor=\"Rua\" "
        "NomeConsumidor=\"A\\x22B\""}},
      {"item: code as given, value amount-2",
       Estado::Recibo,
       [](Biblioteca& b) { return EfetuaRecebimentoNaoFiscalMFDCorbex(b, "01", "1234"); },
       {"EmiteItemNaoFiscal;CodNaoFiscal=01 Valor=12,34"}},
      {"item code that could change the frame",
       Estado::Recibo,
       [](Biblioteca& b) { return EfetuaRecebimentoNaoFiscalMFDCorbex(b, "1 Valor=1", "1234"); },
       {},
       0},
      {"item surcharge by percentage, no item number",
       Estado::ReciboComItem,
       [](Biblioteca& b) { return AcrescimoItemNaoFiscalMFDCorbex(b, "7", "A", "%", "1000"); },
       {"AcresceItemNaoFiscal;Cancelar=false ValorPercentual= 10,00"}},
      {"item discount by amount",
       Estado::ReciboComItem,
       [](Biblioteca& b) { return AcrescimoItemNaoFiscalMFDCorbex(b, "1", "D", "$", "100"); },
       {"AcresceItemNaoFiscal;Cancelar=false ValorAcrescimo=-1,00"}},
      {"cancel an item adjustment",
       Estado::ReciboComAjuste,
       [](Biblioteca& b) { return CancelaAcrescimoNaoFiscalMFDCorbex(b, "1", "A"); },
       {"AcresceItemNaoFiscal;Cancelar=true NumItem=1"}},
      {"cancel an item",
       Estado::ReciboComItem,
       [](Biblioteca& b) { return CancelaItemNaoFiscalMFDCorbex(b, "1"); },
       {"CancelaItemNaoFiscal;NumItem=1"}},
      {"cancel an item with a bad number",
       Estado::ReciboComItem,
       [](Biblioteca& b) { return CancelaItemNaoFiscalMFDCorbex(b, "1;"); },
       {},
       0},
      {"close: message, then the close without text",
       Estado::ReciboComItem,
       [](Biblioteca& b) {
         // The item has not been paid in this state, and the printer refuses to close an unpaid
         // receipt, so the row pays the full 10,00 first. That is why its frames begin with
         // PagaCupom.
         sarvo::EfetuaFormaPagamentoCorbex(b, "-2", "1000");
         return FechaRecebimentoNaoFiscalMFDCorbex(b, "Obrigado");
       },
       {"PagaCupom;CodMeioPagamento=-2 Valor=10,00", "ImprimeTexto;TextoLivre=\"Obrigado\"",
        "EncerraDocumento;Operador=\"\""}},
      {"cancel: the coupon cancel",
       Estado::ReciboComItem,
       [](Biblioteca& b) { return CancelaRecebimentoNaoFiscalMFDCorbex(b, "1", "2", "3"); },
       {"CancelaCupom;Operador=\"\""}},
  });
}

TEST_F(NaoFiscalCorbexTest, CloseIsSentAfterARefusedMessage) {
  Load();
  Prepare(Estado::ReciboComItem);
  ASSERT_EQ(sarvo::EfetuaFormaPagamentoCorbex(b, "-2", "1000"), 1);
  // Drops the frames up to the payment, so that the list below holds the message and the close
  // alone.
  Sent();
  printer.AddFault("ImprimeTexto", 1, Fault::Error("8010"));
  // The result is that of the close: the refused message does not stop the call or turn its result
  // into 0.
  EXPECT_EQ(sarvo::FechaRecebimentoNaoFiscalMFDCorbex(b, "x"), 1);
  EXPECT_THAT(Sent(),
              ElementsAre("ImprimeTexto;TextoLivre=\"x\"", "EncerraDocumento;Operador=\"\""));
}

// Cash movements and the one-step receipt: every frame, and the first counted failure.
struct Sequencia {
  // Shown by SCOPED_TRACE, so a failed check names its row.
  const char* nome;
  std::function<int32_t(Biblioteca&)> chamada;
  const char* comandoFalho;  // refused once with the code below (nullptr: none)
  // The complete list in order of sending, including the steps after a refused one.
  std::vector<std::string> quadros;
  int32_t resultado;
  int32_t erro = 0;  // UltimoErro afterwards
  // Kept as text because a code such as "00" would lose its form as a number.
  const char* codigoFalha = "8099";
};

TEST_F(NaoFiscalCorbexTest, SequencesRunEveryStepAndReportTheFirstCountedFailure) {
  using namespace sarvo;
  // The semicolon is sent even when the command has no parameters.
  const std::string abre = "AbreCupomNaoFiscal;";
  const std::string fecha = "EncerraDocumento;Operador=\"\"";
  // A means that is empty, blank or "dinheiro" becomes code -2 in a cash-in, while "0" is sent as
  // the code 0. The one-step receipt has no such default: an empty means leaves out the PagaCupom
  // frame, and the error seen at the end is 8044 from the close. A refused step does not end a
  // sequence. In the last row the refusal code "00" leaves UltimoErro at 0 although the call
  // fails, so callers must judge by the result and not by UltimoErro.
  const std::vector<Sequencia> casos = {
      {"cash-out of 10,00 under SANGRIA 1",
       [](Biblioteca& b) { return SangriaCorbex(b, "1000"); },
       nullptr,
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=1 Valor=10,00",
        "PagaCupom;CodMeioPagamento=-2 Valor=10,00", fecha},
       1},
      {"cash-in under SUPRIMENTO 0 with a means code",
       [](Biblioteca& b) { return SuprimentoCorbex(b, "500", "0"); },
       nullptr,
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=0 Valor=5,00",
        "PagaCupom;CodMeioPagamento=0 Valor=5,00", fecha},
       1},
      {"cash-in with a blank means pays cash",
       [](Biblioteca& b) { return SuprimentoCorbex(b, "500", " \t"); },
       nullptr,
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=0 Valor=5,00",
        "PagaCupom;CodMeioPagamento=-2 Valor=5,00", fecha},
       1},
      {"cash-in with dinheiro pays cash",
       [](Biblioteca& b) { return SuprimentoCorbex(b, "500", "dinheiro"); },
       nullptr,
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=0 Valor=5,00",
        "PagaCupom;CodMeioPagamento=-2 Valor=5,00", fecha},
       1},
      {"cash-in whose open is refused: every step still sent, the open reported",
       [](Biblioteca& b) { return SuprimentoCorbex(b, "500", ""); },
       "AbreCupomNaoFiscal",
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=0 Valor=5,00",
        "PagaCupom;CodMeioPagamento=-2 Valor=5,00", fecha},
       0,
       8099},
      {"cash-in whose payment is refused counts it",
       [](Biblioteca& b) { return SuprimentoCorbex(b, "500", ""); },
       "PagaCupom",
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=0 Valor=5,00",
        "PagaCupom;CodMeioPagamento=-2 Valor=5,00", fecha},
       0,
       8099},
      {"one-step receipt: an empty means is refused unsent",
       [](Biblioteca& b) { return RecebimentoNaoFiscalCorbex(b, "1", "250", ""); },
       nullptr,
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=1 Valor=2,50", fecha},
       0,
       8044},  // then the printer refuses the close of the unpaid receipt
      {"cash-out whose close is refused with a code that reads as 0 still fails",
       [](Biblioteca& b) { return SangriaCorbex(b, "1000"); },
       "EncerraDocumento",
       {abre, "EmiteItemNaoFiscal;CodNaoFiscal=1 Valor=10,00",
        "PagaCupom;CodMeioPagamento=-2 Valor=10,00", fecha},
       0,
       0,
       "00"},
  };
  // Loaded once for all rows. The two settings supply the CodNaoFiscal seen in the frames: 1 for a
  // cash-out and 0 for a cash-in.
  Load("SANGRIA=1\r\nSUPRIMENTO=0\r\n");
  for (const Sequencia& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The rows share one printer, and a row whose close is refused can leave its receipt open, so
    // each one is brought back to Livre first.
    Prepare(Estado::Livre);
    // A refusal that the previous row did not use up would otherwise strike in this one.
    printer.ClearFaults();
    if (caso.comandoFalho) {
      printer.AddFault(caso.comandoFalho, 1,
                       Fault::Error(caso.codigoFalha, "ErroTeste", "recusado"));
    }
    // Comes after the preparation, so that the frames compared are those of the call alone.
    printer.ClearReceived();
    EXPECT_EQ(caso.chamada(b), caso.resultado);
    EXPECT_THAT(Sent(), ElementsAreArray(caso.quadros));
    EXPECT_EQ(b.UltimoErro, caso.erro) << b.MensagemErro;
    // The printer's text is checked only where the scripted refusal decides the result.
    if (caso.comandoFalho && caso.resultado == 0) {
      EXPECT_THAT(b.MensagemErro, HasSubstr("recusado"));
    }
  }
}

TEST_F(NaoFiscalCorbexTest, TheFirstFailureIsReportedOverLaterOnes) {
  Load();
  // With the open refused no receipt exists, so the later steps are refused as well. The first
  // code and its message have to survive them, both in ErroSequencia and in what the caller sees.
  printer.AddFault("AbreCupomNaoFiscal", 1, Fault::Error("8099", "ErroTeste", "primeiro"));
  EXPECT_EQ(sarvo::SangriaCorbex(b, "1000"), 0);
  EXPECT_EQ(b.UltimoErro, 8099);
  EXPECT_THAT(b.MensagemErro, HasSubstr("primeiro"));
  EXPECT_EQ(b.ErroSequencia, 8099);
}

// A cash-in counts a refused payment and reports 8099. A cash-out does not count it: the call
// fails because the receipt is still unpaid when the close arrives, and the code reported is that
// of the close.
TEST_F(NaoFiscalCorbexTest, RefusedCashOutPaymentShowsOnlyThroughTheClose) {
  Load();
  printer.AddFault("PagaCupom", 1, Fault::Error("8099", "ErroTeste", "pagamento"));
  EXPECT_EQ(sarvo::SangriaCorbex(b, "1000"), 0);
  EXPECT_EQ(b.UltimoErro, 8044);  // the unpaid receipt's close
}

TEST_F(NaoFiscalCorbexTest, OneStepReceiptWithARefusedPaymentAndAGoodCloseSucceeds) {
  Load();
  printer.AddFault("PagaCupom", 1, Fault::Error("8099"));
  // The scripted reply makes the close succeed although the receipt is unpaid. This separates the
  // two steps: with the close accepted, the refused payment alone neither changes the result nor
  // enters ErroSequencia.
  printer.AddFault("EncerraDocumento", 1, Fault::CustomReply("0", ""));
  EXPECT_EQ(sarvo::RecebimentoNaoFiscalCorbex(b, "1", "250", "-2"), 1);
  EXPECT_EQ(b.ErroSequencia, 0);
}

TEST_F(NaoFiscalCorbexTest, SequenceStartsWithTheFirstFailureCleared) {
  Load();
  // Leftovers of an earlier sequence. As the first failure wins, a value that was not cleared at
  // the start would be reported for a movement that went well.
  b.ErroSequencia = 5;
  b.MensagemErroSequencia = "antiga";
  EXPECT_EQ(sarvo::SangriaCorbex(b, "1000"), 1);
  EXPECT_EQ(b.ErroSequencia, 0);
  EXPECT_THAT(b.MensagemErroSequencia, IsEmpty());
}

TEST_F(NaoFiscalCorbexTest, UnsafeTotalizerSettingRefusesTheWholeMovement) {
  // Put into the frame as it stands, this setting would add a second Valor to EmiteItemNaoFiscal.
  // The check comes before the first step, so not even AbreCupomNaoFiscal is sent and no receipt
  // is left open.
  Load("SANGRIA=1 Valor=99\r\n");
  EXPECT_EQ(sarvo::SangriaCorbex(b, "1000"), 0);
  EXPECT_EQ(b.UltimoErro, -7);
  EXPECT_EQ(b.MensagemErro, "Parametro invalido: CodNaoFiscal");
  EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
