// The classic implementations end to end: a Biblioteca started from SARVO.INI with a classic
// model, talking to the emulator's classic role on a pseudo-terminal linked as COM1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/Classico.h"
#include "core/Biblioteca.h"
#include "emulator/Emulator.h"
#include "support/HostFolder.h"

namespace sarvo {
namespace {

using emulator::Emulator;
using emulator::Fault;
using testing_support::HostFolder;

// Runs the classic commands from the library call down to the bytes on the line and back. A
// fixture writes the configuration, links an emulated printer as COM1 and starts the library; the
// tests then call commands and compare the return value, the fields left in the Biblioteca and the
// frames the emulator received. Expected frames are given as bare command text and wrapped here as
// STX, ESC, '$', command, ETX. Registers are seeded and failures injected through the emulator,
// whose model is used under its lock. The last test has no printer at all, because its calls
// merely report.
std::string Quadro(std::string_view comando) {
  return std::string("\x02\x1B$") + std::string(comando) + "\x03";
}

// Keeps the order of the commands, because the comparison with the received frames goes element by
// element.
std::vector<std::string> Quadros(const std::vector<std::string>& comandos) {
  std::vector<std::string> quadros;
  for (const std::string& comando : comandos) quadros.push_back(Quadro(comando));
  return quadros;
}

// Members are destroyed in reverse order of declaration: first the library, then the emulator it
// talks to, then the folder through which the port was linked.
class ClassicoTest : public testing::Test {
 protected:
  // The settings and the port link must be in place before InicializaBiblioteca runs, since the
  // start-up takes the model and the port from them. The model name decides FamiliaModelo, and
  // with it field widths such as the quantity's.
  explicit ClassicoTest(const char* modelo = "SARVO_640") {
    pasta.WriteIni(std::string("[Sistema]\r\nModeloImp=") + modelo +
                   "\r\nPorta=COM1\r\nDINHEIRO=1\r\n");
    pasta.LinkPort("COM1", impressora.DevicePath());
    InicializaBiblioteca(b);
  }
  std::vector<std::string> Recebidos() const { return impressora.ReceivedFrames(); }
  std::int64_t Centavos(std::string_view registrador) {
    auto trava = impressora.Lock();
    return impressora.Model().Money(registrador).value_or(-1) / 100;
  }

  HostFolder pasta;
  Emulator impressora{Emulator::Role::Classic};
  Biblioteca b;
};

class Classico650Test : public ClassicoTest {
 protected:
  Classico650Test() : ClassicoTest("SARVO_650") {}
};

TEST_F(ClassicoTest, CupomCompletoNoModelo640) {
  // The frames below belong to the 640 family, so with another family the test stops here instead
  // of failing on every field.
  ASSERT_EQ(b.FamiliaModelo, FamiliaClassico640);
  EXPECT_EQ(AbreCupomClassico(b, "12345678909"), 1);
  // 2.000 units at 1.50 make 3.00. In the frame the quantity 2000 fills 6 digits (002000) and the
  // price 150 fills 11 (00000000150); then come the rate, a 15-digit discount, the unit, a
  // 13-digit code and a name padded to 20 characters.
  EXPECT_EQ(VendeItemClassico(b, "7891", "LEITE", "01", "UN", "2000", 2, "150", "$", "0"), 1);
  // 1.500 kg at 10.00 less 1.00 make 14.00, so the subtotal read next is 3.00 + 14.00 = 17.00.
  // This KG item has another frame ending: the digit before the name is 2 instead of 0, and the
  // name is padded to 38 columns and followed by a 38-column heading.
  EXPECT_EQ(VendeItemClassico(b, "42", "QUEIJO", "02", "KG", "1500", 2, "1000", "$", "100"), 1);
  EXPECT_EQ(SubTotalClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "00000000001700");
  EXPECT_EQ(IniciaFechamentoCupomClassico(b, "D", "$", "200"), 1);
  // Pays 10.00 of the 15.00 that remain after the discount of 2.00, so 5.00 is still due when the
  // coupon is closed.
  EXPECT_EQ(EfetuaFormaPagamentoClassico(b, "2", "1000"), 1);
  // Closing sends two frames: a payment with means 01, a zero amount and a last digit of 0 (the
  // explicit payment ends in 1), then the message preceded by its length in three digits, 012 for
  // the 12 characters of "Volte sempre".
  EXPECT_EQ(FechaCupomClassico(b, "1", "", "", "", "", "Volte sempre"), 1);

  const std::string zeros15(15, '0');
  EXPECT_EQ(Recebidos(),
            Quadros({"10",
                     "11-002000"
                     "00000000150"
                     "T01&" +
                         zeros15 +
                         "UN"
                         "0000000007891"
                         "0"
                         "LEITE" +
                         std::string(15, ' '),
                     "11-001500"
                     "00000001000"
                     "T02&000000000000100"
                     "KG"
                     "0000000000042"
                     "2"
                     "QUEIJO" +
                         std::string(32, ' ') + "Peso (KG) X Preco(R$/KG)         Valor",
                     "34M96", "06&000000000000200",
                     "0702000000000001000"
                     "1",
                     "0701" + zeros15 + "0", "08S012Volte sempre"}));
  auto trava = impressora.Lock();
  EXPECT_EQ(impressora.Model().Document(), emulator::DocumentType::None);
  EXPECT_EQ(impressora.Model().Integer("TipoUltimoDocEmitido"), 3);
  // 17.00 - 2.00 = 15.00: the 10.00 paid explicitly plus the 5.00 that the zero-amount payment
  // settled.
  EXPECT_EQ(impressora.Model().Money("TotalDocValorPago"), emulator::MoneyFromCents(1500));
}

TEST_F(ClassicoTest, RecusaDaImpressoraChegaComNumeroEMensagem) {
  // No coupon is open, so the refusal comes from the printer: the number in its reply becomes
  // UltimoErro and selects the text in MensagemErro.
  EXPECT_EQ(VendeItemClassico(b, "1", "PAO", "01", "UN", "1000", 2, "100", "$", "0"), 0);
  EXPECT_EQ(b.UltimoErro, 22);
  // Accented letters are written as single bytes in hexadecimal, so the comparison does not depend
  // on the encoding of the source.
  EXPECT_EQ(b.MensagemErro, "Necess\xE1rio abrir cupom fiscal");
  EXPECT_EQ(CancelaCupomClassico(b), 0);
  EXPECT_EQ(b.UltimoErro, 32);
  EXPECT_EQ(b.MensagemErro, "O  cupom anterior n\xE3o pode ser cancelado");
  // A refusal leaves ACK at 6 and both status bytes at zero, so these three fields do not reveal
  // it; the return value and UltimoErro do.
  EXPECT_EQ(b.ACK, 6);
  EXPECT_EQ(b.ST1, 0);
  EXPECT_EQ(b.ST2, 0);
}

TEST_F(ClassicoTest, QuantidadeLongaNoModelo640NaoEnviaNada) {
  // Seven digits do not fit the 6-digit quantity of this family, and the library refuses by itself
  // with -6. The 650 test below sends the same quantity successfully.
  EXPECT_EQ(VendeItemClassico(b, "1", "PAO", "01", "UN", "1234567", 2, "100", "$", "0"), 0);
  EXPECT_EQ(b.UltimoErro, -6);
  EXPECT_EQ(b.MensagemErro, "Quantidade inv\xE1lida");
  EXPECT_TRUE(Recebidos().empty());
}

struct CasoRecusa {
  // Also becomes the suffix of the test name, so it must be unique and hold just letters, digits
  // or underscores.
  const char* nome;
  // A plain function pointer is enough because the lambdas in the table capture nothing; the
  // library arrives as an argument.
  int32_t (*chamada)(Biblioteca&);
  std::string mensagem;
};

// Each call passes one number too long for its field; the rest fits.
const CasoRecusa kRecusas[] = {
    {"VendeItemPreco",
     [](Biblioteca& b) {
       // 12 digits for a price field of 11.
       return VendeItemClassico(b, "1", "PAO", "01", "UN", "1", 2, "123456789012", "$", "0");
     },
     "Valor invalido: PrecoUnitario"},
    {"VendeItemDesconto",
     [](Biblioteca& b) {
       // 16 digits for a discount field of 15; the amounts of the payment, closing, cash-in and
       // cash-out cases below are one digit too long in the same way.
       return VendeItemClassico(b, "1", "PAO", "01", "UN", "1", 2, "1", "$", "1000000000000000");
     },
     "Valor invalido: Desconto"},
    {"VendeItemCodigo",
     [](Biblioteca& b) {
       // 14 digits for a code field of 13.
       return VendeItemClassico(b, "17891234567890", "PAO", "01", "UN", "1", 2, "1", "$", "0");
     },
     "Valor invalido: Codigo"},
    {"VendeItemAliquota",
     [](Biblioteca& b) {
       // Four digits where the rate is an index of two, as in T01; a percentage such as 18.00 is
       // not accepted in its place.
       return VendeItemClassico(b, "1", "PAO", "1800", "UN", "1", 2, "1", "$", "0");
     },
     "Valor invalido: Aliquota"},
    {"CancelaItem", [](Biblioteca& b) { return CancelaItemGenericoClassico(b, "1001"); },
     "Valor invalido: Item"},
    {"LeituraMFData",
     [](Biblioteca& b) { return LeituraMemoriaFiscalDataClassico(b, "010224", "2902202400", "C"); },
     "Valor invalido: DataFinal"},
    {"LeituraMFReducao",
     [](Biblioteca& b) { return LeituraMemoriaFiscalReducaoClassico(b, "10001", "10002", "C"); },
     "Valor invalido: ReducaoInicial"},
    {"IniciaFechamento",
     [](Biblioteca& b) { return IniciaFechamentoCupomClassico(b, "D", "$", "1000000000000000"); },
     "Valor invalido: ValorAcrescimoDesconto"},
    {"EfetuaFormaPagamentoValor",
     [](Biblioteca& b) { return EfetuaFormaPagamentoClassico(b, "2", "1000000000000000"); },
     "Valor invalido: ValorFormaPagamento"},
    {"EfetuaFormaPagamentoNumero",
     [](Biblioteca& b) { return EfetuaFormaPagamentoClassico(b, "100", "1000"); },
     "Valor invalido: FormaPagamento"},
    {"FechaCupomMeio",
     [](Biblioteca& b) { return FechaCupomClassico(b, "100", "", "", "", "", "Obrigado"); },
     "Valor invalido: FormaPagamento"},
    {"FechaCupomMensagem",
     [](Biblioteca& b) {
       // The length goes before the text in three digits, as in 08S012, and 1000 needs four.
       return FechaCupomClassico(b, "1", "", "", "", "", std::string(1000, 'm'));
     },
     "Tamanho invalido: Mensagem"},
    {"SuprimentoValor",
     [](Biblioteca& b) { return SuprimentoClassico(b, "1000000000000000", "3"); },
     "Valor invalido: Valor"},
    {"SuprimentoMeio", [](Biblioteca& b) { return SuprimentoClassico(b, "2500", "100"); },
     "Valor invalido: FormaPagamento"},
    {"SangriaValor", [](Biblioteca& b) { return SangriaClassico(b, "1000000000000000"); },
     "Valor invalido: Valor"},
};

// ClassicoTest is already a gtest fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base. Every table row gets its own emulator and library.
class RecusaClassicoTest : public ClassicoTest, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaClassicoTest, NumeroQueNaoCabeNoCampoNaoEnviaNada) {
  // Leftovers of an earlier refusal, which the call must replace: if either field kept its old
  // value, the caller would read the wrong reason.
  b.UltimoErro = 22;
  b.MensagemErro = "anterior";
  EXPECT_EQ(GetParam().chamada(b), 0);
  EXPECT_EQ(b.UltimoErro, -6);
  EXPECT_EQ(b.MensagemErro, GetParam().mensagem);
  EXPECT_TRUE(Recebidos().empty());
}

INSTANTIATE_TEST_SUITE_P(Tabela, RecusaClassicoTest, testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

// The classic frames carry the caller's digits as they stand: a number with a sign, a letter or
// a separator is refused naming its parameter, nothing sent.
TEST_F(ClassicoTest, NumeroDoChamadorQueNaoEhDigitoNaoEnviaNada) {
  // Unlike the table above, these cases share one library and one emulator, so the frame list has
  // to stay empty through the whole loop.
  struct Caso {
    const char* nome;
    int32_t (*chamada)(Biblioteca&);
    const char* campo;
  };
  const Caso casos[] = {
      {"quantidade com virgula",
       [](Biblioteca& b) {
         return VendeItemClassico(b, "1", "PAO", "01", "UN", "1,5", 2, "100", "$", "0");
       },
       "Quantidade"},
      {"quantidade negativa",
       [](Biblioteca& b) {
         return VendeItemClassico(b, "1", "PAO", "01", "UN", "-1", 2, "100", "$", "0");
       },
       "Quantidade"},
      {"quantidade com letra",
       [](Biblioteca& b) {
         // The second character is the letter O, not a zero.
         return VendeItemClassico(b, "1", "PAO", "01", "UN", "1O", 2, "100", "$", "0");
       },
       "Quantidade"},
      {"preco negativo",
       [](Biblioteca& b) {
         return VendeItemClassico(b, "1", "PAO", "01", "UN", "1", 2, "-100", "$", "0");
       },
       "PrecoUnitario"},
      {"pagamento com ponto",
       [](Biblioteca& b) { return EfetuaFormaPagamentoClassico(b, "2", "10.00"); }, "Valor"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Cleared on each turn so that a case cannot pass on the number and text left by the one
    // before it.
    b.UltimoErro = 0;
    b.MensagemErro.clear();
    EXPECT_EQ(caso.chamada(b), 0);
    EXPECT_EQ(b.UltimoErro, -7);
    // The name is not always the one used when the number is too long: the payment amount is
    // "Valor" here but "ValorFormaPagamento" in the length refusals. The number differs too, -7
    // against -6.
    EXPECT_EQ(b.MensagemErro, std::string("Parametro invalido: ") + caso.campo);
    EXPECT_TRUE(Recebidos().empty());
  }
}

TEST_F(Classico650Test, CupomComConsumidorEQuantidadeDeSeteDigitos) {
  ASSERT_EQ(b.FamiliaModelo, FamiliaClassico650);
  // The opening frame carries the document padded to 28 characters (11 digits and 17 spaces); the
  // name and address given here do not appear in it.
  EXPECT_EQ(AbreCupomMFDClassico(b, "12345678909", "Ana", "Rua A"), 1);
  // The 7-digit quantity goes out whole after an H, in a frame that otherwise has the fields of
  // the 640 sale.
  EXPECT_EQ(VendeItemClassico(b, "1", "PAO", "01", "UN", "1234567", 3, "12", "$", "0"), 1);
  // The library does not check the state first: the line is sent, and the refusal is the
  // printer's. This family pads text lines to 48 columns (5 + 43), while the 640 tests show 40 (5
  // + 35).
  EXPECT_EQ(UsaComprovanteNaoFiscalVinculadoClassico(b, "linha"), 0);  // no linked receipt open
  EXPECT_EQ(Recebidos(), Quadros({"1012345678909" + std::string(17, ' '),
                                  "11H1234567"
                                  "00000000012"
                                  "T01&" +
                                      std::string(15, '0') +
                                      "UN"
                                      "0000000000001"
                                      "0"
                                      "PAO" +
                                      std::string(17, ' '),
                                  "260linha" + std::string(43, ' ')}));
}

TEST_F(ClassicoTest, LeiturasDeRegistradoresEStatus) {
  {
    // Held just for this block, so the lock is released before the readings that need the emulator
    // to answer.
    auto trava = impressora.Lock();
    emulator::PrinterModel& modelo = impressora.Model();
    modelo.SetInteger("COO", 321);
    modelo.SetInteger("CRZ", 12);
    modelo.SetMoney("GT", emulator::MoneyFromCents(123456789012345));
    modelo.SetMoney("TotalDiaVendaBruta", emulator::MoneyFromCents(500000));
    modelo.SetMoney("TotalDiaCancelamentosICMS", emulator::MoneyFromCents(1500));
    modelo.SetMoney("TotalDiaDescontos", emulator::MoneyFromCents(250));
    // Sixteen rates of four digits: 18.00, 0, 7.00 and thirteen more zeros.
    modelo.SetText("AliquotasClassico", "1800000007000000" + std::string(48, '0'));
    // Hexadecimal A000 is 1010 0000 0000 0000, read from the highest bit: the first and third
    // rates are marked.
    modelo.SetText("TributacaoClassico", "A000");
    modelo.SetClock(emulator::DateTime{{5, 3, 2024}, {14, 7, 9}});
    // Stored under the index 12, the same value given to CRZ above.
    modelo.SetDate("DataReducao[12]", emulator::Date{4, 3, 2024});
  }
  EXPECT_EQ(NumeroCupomClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "000321");
  EXPECT_EQ(NumeroReducoesClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "0012");
  EXPECT_EQ(GrandeTotalClassico(b), 1);
  // 15 digits padded to 18; the value exceeds 32 bits, so a narrower conversion on the way would
  // show here.
  EXPECT_EQ(b.ValorRetorno, "000123456789012345");
  EXPECT_EQ(VendaLiquidaClassico(b), 1);
  // 5000.00 - 15.00 - 2.50 = 4982.50, returned in cents without padding.
  EXPECT_EQ(b.ValorRetorno, "498250");
  EXPECT_EQ(RetornoAliquotasClassico(b), 1);
  std::string resto;
  for (int k = 0; k < 12; ++k) resto += "-0000";
  // Marked rates start with S, and a zero rate with a dash, which gives 2 x 2 entries plus the 12
  // in resto.
  EXPECT_EQ(b.ValorRetorno, "S1800-0000S0700-0000" + resto);
  EXPECT_EQ(DataHoraImpressoraClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "050324");
  EXPECT_EQ(b.ValorRetorno2, "140709");
  EXPECT_EQ(DataHoraReducaoClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "040324");
  // The reduction has a date but no time, so the second result is emptied rather than keeping the
  // 140709 of the previous call.
  EXPECT_EQ(b.ValorRetorno2, "");
  EXPECT_EQ(VerificaFormasPagamentoClassico(b), 1);
  // Sixteen names of 16 characters; the 13 unused ones come back as blanks, so a name can be found
  // by its position.
  EXPECT_EQ(b.ValorRetorno,
            "Dinheiro        Cheque          Cartao          " + std::string(13 * 16, ' '));

  int32_t flags = -1, gaveta = -1;
  EXPECT_EQ(AbreCupomClassico(b, ""), 1);
  EXPECT_EQ(FlagsFiscaisClassico(b, &flags), 1);
  // Bits 01 and 80 of the first status byte, which are remapped to 1 and 32.
  EXPECT_EQ(flags, 1 + 32);
  EXPECT_EQ(VerificaEstadoGavetaClassico(b, &gaveta), 1);
  EXPECT_EQ(gaveta, 0);
  EXPECT_EQ(AcionaGavetaClassico(b), 1);
  EXPECT_EQ(VerificaEstadoGavetaClassico(b, &gaveta), 1);
  EXPECT_EQ(gaveta, 1);
  EXPECT_EQ(VerificaModoOperacaoClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "1");
  EXPECT_EQ(VerificaSensorPoucoPapelMFDClassico(b), 1);
  EXPECT_EQ(b.ValorRetorno, "0");
}

TEST_F(ClassicoTest, LeiturasQueFalhamDeixamOValorDaFalha) {
  // The count picks which matching command fails, starting from this call: two names are read,
  // then the third is refused.
  impressora.AddFault("34M", 3, Fault::Error("57"));
  EXPECT_EQ(VerificaFormasPagamentoClassico(b), 0);
  // The names already read are kept, and the reading stops without asking for the other thirteen.
  EXPECT_EQ(b.ValorRetorno, "Dinheiro        Cheque          ");
  EXPECT_EQ(Recebidos(), Quadros({"34M50", "34M51", "34M52"}));

  impressora.ClearReceived();
  impressora.AddFault("34M", 2, Fault::Error("57"));  // the cancellations register
  EXPECT_EQ(VendaLiquidaClassico(b), 0);
  // A failed reading leaves "000", not a partial result, and the discounts register is no longer
  // asked for.
  EXPECT_EQ(b.ValorRetorno, "000");
  EXPECT_EQ(Recebidos(), Quadros({"34M40", "34M38"}));

  int32_t flags = -1;
  impressora.AddFault("32", 1, Fault::Error("43"));
  EXPECT_EQ(FlagsFiscaisClassico(b, &flags), 0);
  // The output is written even on failure, so the caller's -1 does not survive.
  EXPECT_EQ(flags, 0);

  // A refused status read cannot tell the printer's error: it must not pass off an earlier one.
  EXPECT_EQ(VendeItemClassico(b, "1", "PAO", "01", "UN", "1000", 2, "100", "$", "0"), 0);
  // Makes sure there is an earlier error to be confused with; without it the check of -1 below
  // would prove little.
  ASSERT_EQ(b.UltimoErro, 22);
  impressora.AddFault("30", 1, Fault::Error("43"));
  EXPECT_EQ(RetornoAliquotasClassico(b), 0);
  EXPECT_EQ(b.UltimoErro, -1);
  EXPECT_EQ(b.MensagemErro, "Falha de comunica\xE7\xE3o");
  EXPECT_EQ(b.ValorRetorno, "");
}

TEST_F(ClassicoTest, SuprimentoFechaSempreEDevolveAPrimeiraFalha) {
  // A cash-in is three frames: 22 opens, 23 carries the means and a 15-digit amount, 21 closes.
  // The cash-out has the same shape, with means 01.
  EXPECT_EQ(SuprimentoClassico(b, "2500", "3"), 1);
  EXPECT_EQ(SangriaClassico(b, "1000"), 1);
  EXPECT_EQ(Recebidos(), Quadros({"22", "2303000000000002500%0000", "21", "22",
                                  "2301000000000001000%0000", "21"}));

  impressora.ClearReceived();
  impressora.AddFault("23", 1, Fault::Error("56"));
  EXPECT_EQ(SuprimentoClassico(b, "2500", "3"), 0);
  // The close is sent although the amount was refused; otherwise the document would stay open in
  // the printer.
  EXPECT_EQ(Recebidos(), Quadros({"22", "2303000000000002500%0000", "21"}));
  // The close succeeded, yet the caller learns why the cash-in failed.
  EXPECT_EQ(b.UltimoErro, 56);
  EXPECT_EQ(b.MensagemErro, "Ultrapassou valor do pagamento");

  impressora.ClearReceived();
  {
    auto trava = impressora.Lock();
    // With a fiscal coupon open, the opening 22 is refused. The amount is then skipped but 21
    // still goes out, and the error reported is that of the opening.
    impressora.Model().OpenDocument(emulator::DocumentType::FiscalCoupon);
  }
  EXPECT_EQ(SangriaClassico(b, "1000"), 0);
  EXPECT_EQ(Recebidos(), Quadros({"22", "21"}));
  EXPECT_EQ(b.UltimoErro, 23);
}

TEST_F(ClassicoTest, AutenticacaoSegueNoEstadoDeCheque) {
  EXPECT_EQ(AutenticacaoClassico(b), 1);
  // Error 44 on the first frame is tolerated and the second is still sent; error 45 stops the
  // sequence. That makes 2 + 2 + 1 frames in the final list.
  impressora.AddFault("01", 1, Fault::Error("44"));
  EXPECT_EQ(AutenticacaoClassico(b), 1);
  impressora.AddFault("01", 1, Fault::Error("45"));
  EXPECT_EQ(AutenticacaoClassico(b), 0);
  EXPECT_EQ(b.UltimoErro, 45);
  EXPECT_EQ(Recebidos(), Quadros({"01000", "03     ", "01000", "03     ", "01000"}));
}

TEST_F(ClassicoTest, RelatoriosEDocumentosNaoFiscais) {
  EXPECT_EQ(LeituraXClassico(b), 1);
  // The 8-digit date loses its century, 01022024 becoming 010224, so both forms give the same
  // 6-digit field.
  EXPECT_EQ(LeituraMemoriaFiscalDataClassico(b, "01022024", "290224", "C"), 1);
  EXPECT_EQ(LeituraMemoriaFiscalReducaoClassico(b, "1", "12", "S"), 1);
  EXPECT_EQ(AbreRelatorioGerencialMFDClassico(b, "3"), 1);
  EXPECT_EQ(RelatorioGerencialClassico(b, "Linha"), 1);
  EXPECT_EQ(FechaRelatorioGerencialClassico(b), 1);
  // The opening frame is a bare 20: the means, amount and number given here are not part of it.
  // The report opened above must be closed first.
  EXPECT_EQ(AbreComprovanteNaoFiscalVinculadoClassico(b, "2", "1000", "12"), 1);
  EXPECT_EQ(UsaComprovanteNaoFiscalVinculadoClassico(b, "Via do cliente"), 1);
  EXPECT_EQ(FechaComprovanteNaoFiscalVinculadoClassico(b), 1);
  EXPECT_EQ(ReducaoZClassico(b, "", ""), 1);
  EXPECT_EQ(Recebidos(), Quadros({"150", "17010224290224", "1800010012", "151",
                                  "260Linha" + std::string(35, ' '), "21", "20",
                                  "260Via do cliente" + std::string(26, ' '), "21", "160"}));
}

TEST(ClassicoRelatos, ExportacoesSemComandoClassicoSoRelatam) {
  // Neither configuration nor port is set up, so these calls must return without an exchange; the
  // family is set by hand.
  Biblioteca b;
  b.FamiliaModelo = FamiliaClassico650;
  b.ValorRetorno = "anterior";
  b.ACK = 1;
  b.ST1 = 2;
  b.ST2 = 3;

  // Whatever arguments it is given.
  EXPECT_EQ(NumeroLojaClassico(b, std::string("1000"), std::string("Dinheiro")), 0);
  EXPECT_EQ(b.UltimoErro, -3);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado:Sarvo_NumeroLoja");
  EXPECT_EQ(b.ValorRetorno, "");
  // The -3 report leaves the status bytes alone, unlike the -2 report below, which overwrites ACK,
  // ST1 and ST2 with 6, 4 and 1.
  EXPECT_EQ(b.ST1, 2);

  EXPECT_EQ(AcrescimoDescontoSubtotalMFDClassico(b), 0);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado:Sarvo_AcrescimoDescontoSubTotalMFD");
  EXPECT_EQ(DadosUltimaReducaoClassico(b), 0);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado:Dados Ultima Reducao");
  // This one leaves eight blanks instead of an empty result.
  EXPECT_EQ(b.ValorRetorno, std::string(8, ' '));

  EXPECT_EQ(TotalDocTrocoClassico(b), 0);
  EXPECT_EQ(b.UltimoErro, -2);
  EXPECT_EQ(b.MensagemErro, "Comando Inexistente para este modelo:SARVO650_TotalDocTroco");
  EXPECT_EQ(b.ACK, 6);
  EXPECT_EQ(b.ST1, 4);
  EXPECT_EQ(b.ST2, 1);
  EXPECT_EQ(TotalDiaTrocoClassico(b), 0);
  EXPECT_EQ(b.MensagemErro, "Comando Inexistente para este modelo:Sarvo_TotalDiaTroco");
}

}  // namespace
}  // namespace sarvo
