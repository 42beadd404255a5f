// The detail-tape conversion on short hand-written tapes (storage mode: DETALHE.TXT and the rates
// in RFDTEMP, the ISSQN-discount reading from the emulator), the failures of its printer steps,
// and the line helpers it reads the tape with.
#include "files/ConverteMFD.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "emulator/TapeScenario.h"
#include "files/ArquivoRFD.h"
#include "records/LinhasMFD.h"
#include "records/Texto.h"
#include "support/CorbexLibraryTest.h"
#include "support/RfdDeriver.h"
#include "support/TextLines.h"

namespace {

using namespace sarvo;
using emulator::Fault;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing_support::RecordFields;

// --- Tape lines as the printer prints them, rendered as text (cp1252) ---------------------------

std::string Z6(int n) {
  // Left-pads to the six digits the tape uses for its counters, so 11 becomes 000011.
  return CompletaZeros(std::to_string(n), 6);
}

// left, blanks, right ending at column 48.
std::string Row(const std::string& left, const std::string& right) {
  // TOTAL R$ and 21,90 take 13 columns, so 35 blanks go between them. When the two texts fill the
  // line or overflow it, one blank still parts them and the line runs past 48; without that test
  // the unsigned subtraction would wrap to a huge count.
  const std::size_t usado = left.size() + right.size();
  return left + std::string(usado < 48 ? 48 - usado : 1, ' ') + right;
}

const std::string kTracos(48, '-');

std::vector<std::string> Cabecalho() {
  // Name and address must stay the first two entries: BlankHeaderIsTakenFromAnXReading erases
  // exactly those two to leave a header that starts at its CNPJ: line.
  return {"LOJA DO TESTE", "RUA A, 10", "CNPJ:11.222.333/0001-81", "IE:123", kTracos};
}

// The header followed by the line that opens a document. With a four-character label such as CCF:
// or GNF: that line is exactly 48 columns wide: 19 for date and time, 3 blanks, 10 for the first
// counter, 6 blanks and 10 for the COO.
std::vector<std::string> Documento(const std::string& dataHora, const char* rotulo, int numero,
                                   int coo) {
  std::vector<std::string> linhas = Cabecalho();
  linhas.push_back(dataHora + "   " + rotulo + Z6(numero) + "      COO:" + Z6(coo));
  return linhas;
}

// Footer variant 1 (SARVO KYT banner): the date and time on the BR line.
std::vector<std::string> Rodape(const std::string& dataHora,
                                const std::string& banner = "SARVO      SARVO KYT          ECF-IF",
                                const std::string& versao = "01.00.08") {
  // The version decides where the date and time stand, the banner does not. Version 01.00.00 gives
  // four lines with the date at the end of FAB:, and other versions give five with the date on the
  // BR line before FAB:. Tests that trim a footer count on the five-line form.
  std::vector<std::string> linhas = {kTracos, Row("VERS\xC3O:" + versao, "ECF:007 LJ:0001"),
                                     banner};
  if (versao != "01.00.00") {
    linhas.push_back("BR" + std::string(26, ' ') + dataHora);
    // The serial takes 20 columns after FAB: and the letter comes right after them, hence the 8
    // blanks behind the 12 characters. In the 01.00.00 line below that same column is blank.
    linhas.push_back("FAB:SV0123456789        A");
  } else {
    linhas.push_back("FAB:SV0123456789         " + std::string(2, ' ') + dataHora);
  }
  return linhas;
}

// Appends a copy of b. The two must be different vectors, because inserting a vector's own range
// into itself is undefined.
void Junta(std::vector<std::string>& a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

// A coupon: its lines between the title and the footer.
std::vector<std::string> Cupom(const std::string& dataHora, int ccf, int coo,
                               const std::vector<std::string>& corpo) {
  // The same date and time go to the title line and to the footer, so a coupon from here cannot
  // tell which of the two the conversion read. The tests about footer dates build their documents
  // from Documento and Rodape with different times instead.
  std::vector<std::string> linhas = Documento(dataHora, "CCF:", ccf, coo);
  linhas.push_back("                  CUPOM FISCAL");
  linhas.push_back("ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM");
  Junta(linhas, corpo);
  Junta(linhas, Rodape(dataHora));
  return linhas;
}

const std::string kKYT = "SARVO      SARVO KYT          ECF-IF";
const std::string kR4 = "SARVO      R4                    ECF-IF";

// A Z with the lines given after its counters; movimento empty leaves the movement line out.
std::vector<std::string> Reducao(const std::string& dataHora, int coo,
                                 const std::vector<std::string>& totais,
                                 const std::string& movimento = "05/03/2024",
                                 const std::string& banner = kKYT,
                                 const std::string& versao = "01.00.08") {
  std::vector<std::string> linhas = Documento(dataHora, "GNF:", 9, coo);
  linhas.push_back("                  REDU\xC7\xC3O  Z");
  if (!movimento.empty()) linhas.push_back(Row("MOVIMENTO DO DIA:", movimento));
  linhas.push_back("CONTADORES");
  // The literal is broken after \xCD because a hex escape takes in each hex digit that follows,
  // and the C of the next letters is one. Joined up, the escape would no longer be a single byte.
  linhas.push_back(
      Row("CONTADOR DE REIN\xCD"
          "CIO DE OPERA\xC7\xC3O:",
          "000002"));
  // Split for the same reason: the E after \xD5 would be read as part of the escape.
  linhas.push_back(
      Row("CONTADOR DE REDU\xC7\xD5"
          "ES:",
          "000005"));
  linhas.push_back("TOTALIZADORES");
  linhas.push_back(Row("VENDA BRUTA DI\xC1RIA:", "30,00"));
  linhas.push_back(Row("TOTALIZADOR GERAL:", "1.234,56"));
  // The caller's lines follow the general total and precede the footer, so they fall inside the
  // Z's totalizers, and any new section heading must come with them.
  Junta(linhas, totais);
  Junta(linhas, Rodape(dataHora, banner, versao));
  return linhas;
}

// A rate line "T00=18,00" or "T18,00%" with the slot's total at 16-30.
std::string Aliquota(const std::string& esquerda, const std::string& valor) {
  // The left part is padded or cut to 15 columns and the value is right-aligned in the next 15.
  // The value must not exceed 15 characters, since the unsigned subtraction would wrap.
  std::string linha = esquerda;
  linha.resize(15, ' ');
  return linha + std::string(15 - valor.size(), ' ') + valor;
}

// Items 001 to 999 and then 000, as the printer numbers the 1,000th.
std::vector<std::string> MilItens() {
  // The description carries the full number, P1 to P1000, because the three-digit item number
  // alone cannot show that the item printed as 000 is the thousandth. The total line is 1,000
  // times 1,00.
  std::vector<std::string> linhas;
  for (int n = 1; n <= 1000; ++n) {
    linhas.push_back(CompletaZeros(std::to_string(n % 1000), 3) + " 9 P" + std::to_string(n) +
                     std::string(24, ' ') + "1UN T00 1,00\xB0");
  }
  linhas.push_back(Row("TOTAL R$", "1.000,00"));
  return linhas;
}

const std::string kDia = "05/03/2024 08:01:00";
const std::string kZ = "05/03/2024 22:00:00";

// --- The conversion in storage mode ------------------------------------------------------------

struct Resultado {
  int32_t resultado = 0;
  std::vector<std::string> linhas;  // of the final file
  sarvo::Biblioteca* b = nullptr;

  // The fields of the lines with that record code, in file order.
  std::vector<std::vector<std::string>> Campos(const std::string& codigo) const {
    // Field 0 is the record code, so the indexes in the checks count from there. An unknown or
    // absent code gives an empty list, which is why the checks assert the size before they index.
    std::vector<std::vector<std::string>> campos;
    for (const std::string& linha : testing_support::LinesStartingWith(linhas, codigo)) {
      campos.push_back(RecordFields(linha));
    }
    return campos;
  }
};

class ConverteMFDTest : public testing_support::CorbexLibraryTest {
 protected:
  // The folder named by PathRFD is made up front, and storage mode is switched on so that the tape
  // comes from RFDTEMP and not from a download.
  void SetUp() override {
    LoadWith("PathRFD=C:\\RFD\\\r\nLMFAutomatico=0\r\n");
    std::filesystem::create_directories(host.Host() + "/RFD");
    b.ModoStorage = true;
  }

  // Converts Z 5 from the tape (and the rate slots of ALQ_0005.TXT when not empty).
  Resultado Converte(const std::vector<std::string>& fita, const std::string& aliquotas = "") {
    // Must come before the two writes, so that a case in a table starts from its own tape and
    // rates and not from what the case before it left behind.
    ApagaArquivosRFD(b);
    std::string texto;
    for (const std::string& linha : fita) texto += linha + "\r\n";
    host.Write("host/RFDTEMP/DETALHE.TXT", texto);
    // Each slot is five characters, a letter and four digits, in slot order from 0: T0000T1200
    // leaves slot 0 without a rate and puts 12,00 in slot 1. An empty argument writes no rates
    // file at all.
    if (!aliquotas.empty()) host.Write("host/RFDTEMP/ALQ_0005.TXT", aliquotas + "\r\n");
    Resultado r;
    r.b = &b;
    r.resultado = ConverteMFD(b, "5");
    for (const auto& entrada : std::filesystem::directory_iterator(host.Host() + "/RFDTEMP")) {
      const std::string nome = entrada.path().filename().string();
      // The final file is found by its two-letter prefix, as rfind at position 0 matches only at
      // the start of the name. With no such file linhas stays empty, and that is how the tests
      // detect a run that produced nothing.
      if (nome.rfind("SR", 0) == 0 || nome.rfind("QV", 0) == 0) {
        r.linhas = testing_support::CrLfLines(host.Read("host/RFDTEMP/" + nome));
      }
    }
    return r;
  }
};

TEST_F(ConverteMFDTest, EdgeCasesOfTheTape) {
  // Each case is a tape, its rate slots and a check of the records. All of them must convert with
  // result 1, including the tapes with broken or ignored lines, because their Z is complete.
  struct Caso {
    const char* nome;
    std::vector<std::string> fita;
    std::string aliquotas;
    std::function<void(const Resultado&)> confere;
  };
  auto fita = [](std::initializer_list<std::vector<std::string>> partes) {
    std::vector<std::string> linhas;
    for (const auto& parte : partes) Junta(linhas, parte);
    return linhas;
  };
  // Item 001 with the degree sign (0xB0 in cp1252) that ends an item line. The line helper refuses
  // the same text without that sign, so dropping it would turn the item into an ordinary line.
  const std::string umaLinha = "001 789 ARROZ" + std::string(20, ' ') + "1KG T00 21,90\xB0";
  const std::vector<Caso> casos = {
      {"lines before the first COO only feed the header",
       fita({{"LOJA DO TESTE", "RUA A, 10", "001 9 FALSO 1UN T00 1,00\xB0", "CNPJ:1"},
             Cupom(kDia, 1, 11, {umaLinha, Row("TOTAL R$", "21,90"), Row("Dinheiro", "21,90")}),
             Reducao(kZ, 12, {})}),
       "T1800",
       [](const Resultado& r) {
         // The name is the first header line, and the lines after it up to CNPJ: form the address,
         // each padded to 48 columns. The line shaped like an item therefore lands in the address.
         EXPECT_EQ(r.b->RFD.imagens.e02.nome, "LOJA DO TESTE");
         EXPECT_EQ(r.b->RFD.imagens.e02.endereco,
                   CompletaEspacos("RUA A, 10", 48) +
                       CompletaEspacos("001 9 FALSO 1UN T00 1,00\xB0", 48));
         // One item, and it is ARROZ: the false item 001 in the header neither became a record nor
         // used up the number 001.
         ASSERT_THAT(r.Campos("E15"), SizeIs(1));
         EXPECT_EQ(r.Campos("E15")[0][9], CompletaEspacos("ARROZ", 100));
         // The item line says only T00; the rate comes from slot 0 of the rates file, giving 00
         // followed by T1800.
         EXPECT_EQ(r.Campos("E15")[0][16], "00T1800");
         // Amounts are stored in cents without a separator, here 21,90 in 13 digits.
         EXPECT_EQ(r.Campos("E21")[0][9], "0000000002190");
       }},
      {"a cancellation right after a coupon marks it and has no records of its own",
       fita({Cupom(kDia, 1, 11, {umaLinha, Row("TOTAL R$", "21,90"), Row("Dinheiro", "21,90")}),
             Documento("05/03/2024 08:02:00", "CCF:", 1, 12),
             {"                  CUPOM FISCAL", "                  CANCELAMENTO",
              Row("COO:", "000011")},
             Rodape("05/03/2024 08:02:00"), Reducao(kZ, 13, {})}),
       "",
       [](const Resultado& r) {
         // The cancellation document repeats CCF 1 under its own COO 12, yet only one coupon
         // record may result, with its cancelled flag turned to S.
         ASSERT_THAT(r.Campos("E14"), SizeIs(1));
         EXPECT_EQ(r.Campos("E14")[0][14], "S");
         EXPECT_EQ(r.Campos("E15")[0][17], "N") << "the coupon is cancelled, not its item";
         EXPECT_THAT(r.Campos("E16"), SizeIs(1)) << "only the Z's";
       }},
      {"a cancellation after no coupon writes no ghost of the last one",
       fita({Cupom(kDia, 1, 11, {umaLinha, Row("TOTAL R$", "21,90"), Row("Dinheiro", "21,90")}),
             Documento("05/03/2024 08:02:00", "GNF:", 2, 12), {"                  LEITURA  X"},
             Rodape("05/03/2024 08:02:00"), Documento("05/03/2024 08:03:00", "CCF:", 1, 13),
             {"                  CUPOM FISCAL", "                  CANCELAMENTO"},
             Rodape("05/03/2024 08:03:00"), Reducao(kZ, 14, {})}),
       "",
       [](const Resultado& r) {
         // The X reading in between breaks the link: the coupon with COO 11 stays not cancelled,
         // and the cancellation document must not write that coupon's data a second time. The two
         // E16 are the X reading and the Z.
         ASSERT_THAT(r.Campos("E14"), SizeIs(1));
         EXPECT_EQ(r.Campos("E14")[0][6], "000011");
         EXPECT_EQ(r.Campos("E14")[0][14], "N");
         EXPECT_THAT(r.Campos("E16"), SizeIs(2));
       }},
      {"an item line of 002 while 001 is expected is no item",
       fita({Cupom(kDia, 1, 11,
                   {"002 789 ARROZ" + std::string(20, ' ') + "1KG T00 21,90\xB0", umaLinha,
                    Row("TOTAL R$", "21,90")}),
             Reducao(kZ, 12, {})}),
       "",
       [](const Resultado& r) {
         // Items are accepted only in sequence. The line numbered 002 is passed over and the
         // following 001 is taken, so one record results, not two.
         ASSERT_THAT(r.Campos("E15"), SizeIs(1));
         EXPECT_EQ(r.Campos("E15")[0][7], "001");
       }},
      {"an item discount lowers the item's net total; the next item starts cleared",
       fita({Cupom(kDia, 1, 11,
                   {umaLinha, Row("item cancelado:001", "-21,90"), "002 5 SAL 1UN T00 3,00\xB0",
                    Row("desconto item 002", "-0,50"), "003 6 OVO 1UN T00 2,00\xB0",
                    Row("SUBTOTAL R$", "26,90"), Row("DESCONTO", "-1,00"),
                    Row("acr\x82scimo", "+0,40"), Row("TOTAL R$", "26,30"),
                    Row("Dinheiro", "30,00"), Row("TROCO", "3,70"), kTracos,
                    "CNPJ/CPF consumidor: 123.456.789-09", "NOME: ANA"}),
             Reducao(kZ, 12, {})}),
       "",
       [](const Resultado& r) {
         // Item 002 costs 3,00 less 0,50, hence 250 cents net. Item 003 has no discount line, and
         // its zero discount and N flag show that neither the 0,50 of item 002 nor the
         // cancellation of item 001 carried over.
         const auto itens = r.Campos("E15");
         ASSERT_THAT(itens, SizeIs(3));
         EXPECT_EQ(itens[0][17], "S");
         EXPECT_EQ(itens[1][13], "00000050");
         EXPECT_EQ(itens[1][15], "00000000000250");
         EXPECT_EQ(itens[2][13], "00000000");
         EXPECT_EQ(itens[2][15], "00000000000200");
         EXPECT_EQ(itens[2][17], "N");
         const auto cupom = r.Campos("E14");
         ASSERT_THAT(cupom, SizeIs(1));
         EXPECT_EQ(cupom[0][7], "20240305") << "the coupon's own date";
         // 26,90 is the printed subtotal; less 1,00 and plus 0,40 it gives the net 26,30 of the
         // next check.
         EXPECT_EQ(cupom[0][8], "00000000002690");
         EXPECT_EQ(cupom[0][13], "00000000002630");
         EXPECT_EQ(cupom[0][17], CompletaEspacos("ANA", 40));
         // The punctuation of the consumer's number is dropped and the 11 digits are zero-filled
         // to 14, the width a CNPJ needs.
         EXPECT_EQ(cupom[0][18], "00012345678909");
         EXPECT_THAT(r.Campos("E21"), SizeIs(1)) << "TROCO is no payment";
       }},
      {"condensed and two-line items, and an item partly cancelled",
       fita({Cupom(kDia, 1, 11,
                   {"001 123 DETERGENTE" + std::string(18, ' ') + "3UNx2,333 T01 A 7,00\xB0",
                    "002 4567 REFRIGERANTE COLA", "1,500L X 4,99 F1" + std::string(24, ' ') + "7,48\xB0",
                    "cancelamento item:", "002", "0,500" + std::string(33, ' ') + "-2,49",
                    Row("TOTAL R$", "14,48")}),
             Reducao(kZ, 12, {})}),
       "T0000T1200",
       [](const Resultado& r) {
         const auto itens = r.Campos("E15");
         ASSERT_THAT(itens, SizeIs(2));
         // Fields from the product code on. The second item takes two tape lines: code and name on
         // the first, quantity, price and total on the second. P marks the partial cancellation,
         // followed by 0,500 as thousandths and 2,49 as cents. The last two fields are the
         // decimals of the quantity (3) and of the unit price (2).
         EXPECT_THAT(std::vector<std::string>(itens[1].begin() + 8, itens[1].end()),
                     ElementsAre(CompletaEspacos("4567", 14),
                                 CompletaEspacos("REFRIGERANTE COLA", 100), "0001500", "L  ",
                                 "00000499", "00000000", "00000000", "00000000000748",
                                 "F1     ", "P", "0000500", "0000000000249", "0000000000000",
                                 "T", "3", "2"));
         // The quantity and price are glued together as 3UNx2,333, and the price has three
         // decimals, hence the final 3. The A printed before the total is kept: 3 times 2,333 is
         // 6,999, printed as 7,00. The other item has no A and gets T: 1,500 times 4,99 is 7,485,
         // printed as 7,48.
         EXPECT_EQ(itens[0][16] + itens[0][21] + itens[0][23], "01T1200A3");
       }},
      {"a Z without its movement line takes the first coupon's date",
       fita({Cupom("04/03/2024 23:59:00", 1, 11, {umaLinha, Row("TOTAL R$", "21,90")}),
             Reducao(kZ, 12, {}, "")}),
       "",
       [](const Resultado& r) {
         ASSERT_THAT(r.Campos("E12"), SizeIs(1));
         // The coupon is dated 04/03 and the Z 05/03, so the expected value can only have come
         // from the coupon.
         EXPECT_EQ(r.Campos("E12")[0][8], "20240304");
       }},
      {"Z totalizers: FS1= gives none; % lines numbered from 01 when slot 0 is empty",
       fita({Reducao(kZ, 12,
                     {Aliquota("T18,00%", "10,00"), Aliquota("S05,00%", "2,00"),
                      Aliquota("FS1=", "3,00"), Row("ISENTO ICMS:", "4,00"),
                      Row("N\xC3O INCID\xD2NCIA ICMS:", "5,00"), Row("ACR\xC9SCIMO ICMS:", "0,60")})}),
       "T0000",
       [](const Resultado& r) {
         // Lines with a percent sign carry no slot number, so the numbers are given in tape order,
         // and the empty slot 0 moves the start to 01. The surcharge comes out ahead of I1 and N1
         // although the tape prints it last. Each expected name and amount are adjacent literals
         // that join into one string, so the list has five elements.
         std::vector<std::string> nomes;
         for (const auto& campos : r.Campos("E13")) nomes.push_back(campos[6] + campos[7]);
         EXPECT_THAT(nomes, ElementsAre("01T1800" "0000000001000", "02S0500" "0000000000200",
                                        "AT     " "0000000000060", "I1     " "0000000000400",
                                        "N1     " "0000000000500"));
       }},
      {"% lines numbered from 00 when slot 0 holds a rate",
       fita({Reducao(kZ, 12, {Aliquota("T18,00%", "10,00")})}), "T1800",
       [](const Resultado& r) {
         ASSERT_THAT(r.Campos("E13"), SizeIs(1));
         // The counterpart of the case above: the same kind of line gets 00 because the rates file
         // has a rate in slot 0.
         EXPECT_EQ(r.Campos("E13")[0][6], "00T1800");
       }},
      {"the R4 footer dates a document from the line before FAB:",
       fita({Documento("05/03/2024 08:02:00", "GNF:", 2, 12), {"                  LEITURA  X"},
             Rodape("05/03/2024 08:07:30", kR4),
             Reducao(kZ, 13, {}, "05/03/2024", kR4)}),
       "",
       [](const Resultado& r) {
         const auto outros = r.Campos("E16");
         ASSERT_THAT(outros, SizeIs(2));
         EXPECT_EQ(outros[0][10], "LX");
         // The title line says 08:02:00 and the footer 08:07:30. The different times prove that
         // the record takes the footer's.
         EXPECT_EQ(outros[0][11] + outros[0][12], "20240305080730");
       }},
      {"version 01.00.00 dates a document from its FAB: line",
       fita({Documento("05/03/2024 08:02:00", "GNF:", 2, 12), {"                  LEITURA  X"},
             Rodape("05/03/2024 08:09:10", kKYT, "01.00.00"),
             Reducao(kZ, 13, {}, "05/03/2024", kKYT, "01.00.00")}),
       "",
       [](const Resultado& r) {
         const auto outros = r.Campos("E16");
         ASSERT_THAT(outros, SizeIs(2));
         // Here the date stands at the end of the FAB: line itself, and 08:09:10 again differs
         // from the title's 08:02:00.
         EXPECT_EQ(outros[0][11] + outros[0][12], "20240305080910");
       }},
      {"a partial cancellation cut short by the tape's end is ignored",
       fita({Reducao(kZ, 12, {}), Documento(kDia, "CCF:", 1, 13),
             {"                  CUPOM FISCAL", "ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM",
              umaLinha, "cancelamento item:", "001"}}),
       "",
       [](const Resultado& r) {
         // The tape ends where the cancelled quantity and value should follow. The Z came earlier
         // and is complete, so the run still succeeds, and the open coupon leaves neither a coupon
         // record nor an item.
         EXPECT_EQ(r.resultado, 1);
         EXPECT_THAT(r.Campos("E14"), IsEmpty());
         EXPECT_THAT(r.Campos("E15"), IsEmpty()) << "no item without its coupon";
         EXPECT_THAT(r.Campos("E12"), SizeIs(1));
       }},
      {"a coupon without its footer before a whole coupon and the Z is dropped with its items",
       fita({Documento(kDia, "CCF:", 1, 11),
             {"                  CUPOM FISCAL", "ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM",
              umaLinha, "002" + umaLinha.substr(3)},
             Cupom(kDia, 2, 12, {"001 55 PILHA" + std::string(21, ' ') + "1UN T00 5,00\xB0"}),
             Reducao(kZ, 13, {})}),
       "",
       [](const Resultado& r) {
         // The cut coupon had reached item 002. The whole coupon starts again at 001, so its item
         // is accepted only if both the pending items and the expected number were reset.
         EXPECT_EQ(r.resultado, 1);
         const auto cupons = r.Campos("E14");
         ASSERT_THAT(cupons, SizeIs(1));
         const auto itens = r.Campos("E15");
         ASSERT_THAT(itens, SizeIs(1)) << "no item without its coupon";
         EXPECT_EQ(itens[0][5], "000012");  // the whole coupon's COO
         EXPECT_EQ(itens[0][9], CompletaEspacos("PILHA", 100));
         EXPECT_THAT(r.Campos("E12"), SizeIs(1));
       }},
      {"a coupon of 1,000 items: each stored, the field keeps three digits",
       fita({Cupom(kDia, 1, 11, MilItens()), Reducao(kZ, 12, {})}), "",
       [](const Resultado& r) {
         const auto itens = r.Campos("E15");
         ASSERT_THAT(itens, SizeIs(1000));
         // Keyed by the three-digit number: 1,000 distinct keys mean that no number repeats, and
         // the key 000 holds the thousandth item.
         std::map<std::string, std::string> descricoes;
         for (const auto& campos : itens) descricoes[campos[7]] = campos[9];
         EXPECT_THAT(descricoes, SizeIs(1000));
         EXPECT_EQ(descricoes["999"], CompletaEspacos("P999", 100));
         EXPECT_EQ(descricoes["000"], CompletaEspacos("P1000", 100));
         EXPECT_THAT(r.Campos("E14"), SizeIs(1));
       }},
      {"control bytes of a description become blanks",
       fita({Cupom(kDia, 1, 11, {"001 789 AR\x01ROZ\x1A" + std::string(18, ' ') + "1KG T00 21,90\xB0"}),
             Reducao(kZ, 12, {})}),
       "",
       [](const Resultado& r) {
         ASSERT_THAT(r.Campos("E15"), SizeIs(1));
         // The 0x01 inside the word turns into one blank, while the 0x1A at the end merges into
         // the padding of the field.
         EXPECT_EQ(r.Campos("E15")[0][9], CompletaEspacos("AR ROZ", 100));
       }},
      {"DEL and the bytes cp1252 leaves undefined become blanks too",
       fita({Cupom(kDia, 1, 11,
                   {"001 789 A\x7F"
                    "B\x81"
                    "C\x8D"
                    "D\x8F"
                    "E\x90"
                    "F\x9D"
                    "G\xC7" +
                    std::string(11, ' ') + "1KG T00 21,90\xB0"}),
             Reducao(kZ, 12, {})}),
       "",
       [](const Resultado& r) {
         ASSERT_THAT(r.Campos("E15"), SizeIs(1));
         // 0xC7 is a defined cp1252 letter and must survive next to the blanked bytes. The tape
         // literal is split after each escape because letters such as B to F would otherwise be
         // read as more hex digits.
         EXPECT_EQ(r.Campos("E15")[0][9], CompletaEspacos("A B C D E F G\xC7", 100));
       }},
  };
  // The checks return nothing, so a failed ASSERT inside one leaves only that check and the loop
  // goes on with the next case. The trace names the case in the failure output.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado r = Converte(caso.fita, caso.aliquotas);
    EXPECT_EQ(r.resultado, 1) << b.UltimoErro << " " << b.MensagemErro;
    caso.confere(r);
  }
}

// The per-document files carry no date, so the MFD type works in any year; the TDM name holds the
// years 2000 to 2035 only.
TEST_F(ConverteMFDTest, AMovementDateOf2036) {
  const std::string dia = "05/03/2036 08:01:00", z = "05/03/2036 22:00:00";
  const std::vector<std::string> fita = [&] {
    std::vector<std::string> linhas =
        Cupom(dia, 1, 11, {"001 789 ARROZ" + std::string(20, ' ') + "1KG T00 21,90\xB0"});
    Junta(linhas, Reducao(z, 12, {}, "05/03/2036"));
    return linhas;
  }();
  // The same tape is converted twice, and only the file type changes between the runs.
  b.ArquivoTDM = false;
  EXPECT_EQ(Converte(fita).resultado, 1) << b.MensagemErro;
  std::vector<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(host.Host() + "/RFD")) {
    nomes.push_back(entrada.path().filename().string());
  }
  ASSERT_THAT(nomes, SizeIs(1));
  EXPECT_THAT(nomes[0], testing::HasSubstr("_20360305_"));
  // Removed so that the empty folder checked at the end speaks for the TDM run alone.
  std::filesystem::remove(host.Host() + "/RFD/" + nomes[0]);

  b.ArquivoTDM = true;
  // The refused year must fail the run before any file reaches the output folder.
  EXPECT_EQ(Converte(fita).resultado, 0);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_THAT(b.MensagemErro, testing::StartsWith("Ano de movimento 2036 "));
  EXPECT_TRUE(std::filesystem::is_empty(host.Host() + "/RFD"));
}

// A coupon the tape cut before its footer is dropped with its items whatever document follows
// it: no E14 (not even one of 0,00) and no E15 of it, the next document's records kept.
TEST_F(ConverteMFDTest, ACutCouponIsDroppedWhateverDocumentFollows) {
  const std::string arroz = "001 789 ARROZ" + std::string(20, ' ') + "1KG T00 21,90\xB0";
  const std::string feijao = "001 790 FEIJAO" + std::string(19, ' ') + "1KG T00 8,10\xB0";
  const std::string hora = "05/03/2024 08:02:00";
  // Builds a complete document and the Z after it. The Z adds its own E16, which is why the
  // readings and the voucher expect two of them while the coupon and the bare Z expect one.
  auto documento = [&](const char* rotulo, const char* titulo) {
    std::vector<std::string> linhas = Documento(hora, rotulo, 2, 12);
    linhas.push_back(std::string(18, ' ') + titulo);
    Junta(linhas, Rodape(hora));
    Junta(linhas, Reducao(kZ, 13, {}));
    return linhas;
  };
  std::vector<std::string> cupom = Cupom(hora, 2, 12, {feijao, Row("TOTAL R$", "8,10")});
  Junta(cupom, Reducao(kZ, 13, {}));
  // Every following document is tried after both cuts, ten tapes in all. The coupon that follows
  // has a different product from the cut one, so a leaked item shows by its description.
  struct Caso {
    const char* seguinte;
    std::vector<std::string> fita;
    std::size_t e14, e16;  // of the documents that follow
  };
  const Caso casos[] = {
      {"a coupon", cupom, 1, 1},
      {"an X reading", documento("GNF:", "LEITURA  X"), 0, 2},
      {"a managerial report", documento("GNF:", "RELATORIO GERENCIAL"), 0, 2},
      {"a non-fiscal voucher", documento("CCF:", "COMPROVANTE NAO-FISCAL"), 0, 2},
      {"the Z", Reducao(kZ, 12, {}), 0, 1},
  };
  // Cut after its items, or after its total and payment, just before the footer.
  const std::vector<std::string> cortes[] = {
      {arroz}, {arroz, Row("TOTAL R$", "21,90"), Row("Dinheiro", "21,90"), kTracos}};
  for (const Caso& caso : casos) {
    for (const std::vector<std::string>& corte : cortes) {
      SCOPED_TRACE(std::string(caso.seguinte) + ", cut after " + corte.back());
      // Opens the coupon with COO 11 by hand, since Cupom would add the footer that must be
      // lacking here.
      std::vector<std::string> fita = Documento(kDia, "CCF:", 1, 11);
      Junta(fita,
            {"                  CUPOM FISCAL", "ITEM CODIGO DESCRICAO QTD UN VL.UNIT ST VL.ITEM"});
      Junta(fita, corte);
      Junta(fita, caso.fita);
      const Resultado r = Converte(fita);
      ASSERT_EQ(r.resultado, 1) << b.MensagemErro;
      EXPECT_THAT(r.Campos("E14"), SizeIs(caso.e14));
      for (const auto& e14 : r.Campos("E14")) EXPECT_NE(e14[6], "000011");
      // The expected number of items equals that of coupons, because the only whole coupon that
      // can follow has a single item. Any extra E15 would belong to the cut coupon.
      EXPECT_THAT(r.Campos("E15"), SizeIs(caso.e14));
      for (const auto& e15 : r.Campos("E15")) EXPECT_EQ(e15[9], CompletaEspacos("FEIJAO", 100));
      EXPECT_THAT(r.Campos("E16"), SizeIs(caso.e16));
    }
  }
}

// A tape cut before the Z is complete gives no file: neither a final file of blank serial and
// model nor one whose last coupon has items and no E14.
TEST_F(ConverteMFDTest, ATapeWithoutACompleteZFailsAndWritesNothing) {
  const std::string item = "001 789 ARROZ" + std::string(20, ' ') + "1KG T00 21,90\xB0";
  std::vector<std::string> semRodape = Reducao(kZ, 12, {});
  // Drops the banner, the BR line with the date and the FAB: line, and keeps the dashes and the
  // version line. The counters and totals of Z 5 are still on the tape, but its footer is
  // incomplete.
  semRodape.resize(semRodape.size() - 3);
  std::vector<std::string> semSerie = Reducao(kZ, 12, {});
  // The last footer line is replaced by a bare label, so all the lines are there but no serial can
  // be read.
  semSerie.back() = "FAB:";
  struct Caso {
    const char* nome;
    std::vector<std::string> fita;
  };
  // Not const, because the first two tapes are finished below: one gets the cut Z, the other an
  // open coupon and no Z at all.
  std::vector<Caso> casos = {
      {"cut before the Z's footer", Cupom(kDia, 1, 11, {item, Row("TOTAL R$", "21,90")})},
      {"cut inside a coupon", Documento(kDia, "CCF:", 1, 11)},
      {"a Z footer without the serial", semSerie},
  };
  Junta(casos[0].fita, semRodape);
  Junta(casos[1].fita, {"                  CUPOM FISCAL", item});
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Resultado r = Converte(caso.fita);
    // All three tapes must end in the same error and leave nothing behind, neither in RFDTEMP
    // under a final name nor in the output folder.
    EXPECT_EQ(r.resultado, 0);
    EXPECT_EQ(b.UltimoErro, -8);
    EXPECT_EQ(b.MensagemErro, "Fita detalhe sem a Reducao Z 5 completa");
    EXPECT_THAT(r.linhas, IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(host.Host() + "/RFD"));
  }
}

TEST_F(ConverteMFDTest, TheZsRecordsFromItsLines) {
  // The model is shared with the emulator, so it is changed under its lock. The lock is given back
  // before the conversion, which asks the printer for this very value.
  auto lock = printer.Lock();
  printer.Model().SetInteger("PermiteISS", 15);
  lock.unlock();
  std::vector<std::string> fita = Reducao(
      kZ, 12,
      {Aliquota("T00=18,00", "10,00"), Row("ISENTO ICMS:", "4,00"), "TOTALIZADORES N\xC3O FISCAIS",
       Row("DESCONTOS N\xC3O-FISCAIS:", "0,00"), Row("00 SANGRIA           0000", "5,00"),
       Row("ACR\xC9SCIMOS N\xC3O-FISCAIS:", "0,00"), kTracos, "MEIOS DE PAGAMENTO",
       Row("    DESCRI\xC7\xC3O", "VALOR R$"), Row("    Dinheiro", "30,00"),
       Row("    TROCO", "1,00")});
  const Resultado r = Converte(fita);
  ASSERT_EQ(r.resultado, 1) << b.MensagemErro;
  // The key shared by the record lines: the serial padded to 20 columns, the letter from the FAB:
  // line, the model from the banner, and 01.
  const std::string id = "SV0123456789        ASARVO KYT           01";
  // One literal per field: reduction counter, COO, restart counter, movement date, the Z's own
  // date and time, and the gross sale of 30,00 in cents. The pieces must join without gaps,
  // because the whole line is compared.
  EXPECT_THAT(r.linhas, Contains("E12" + id +
                                 "000005"
                                 "000012"
                                 "000002"
                                 "20240305"
                                 "20240305"
                                 "220000"
                                 "00000000003000"
                                 "S"));
  // Reads as 000005, then 00T1800, then 10,00 in cents. The tape line is T00=18,00, which names
  // slot and rate itself, so this test needs no rates file.
  EXPECT_THAT(r.linhas, Contains("E13" + id + "00000500T18000000000001000"));
  EXPECT_THAT(r.linhas, Contains("E16" + id +
                                 "000012"
                                 "000000"
                                 "000000"
                                 "0000"
                                 "000005"
                                 "RZ"
                                 "20240305"
                                 "220000"));
  // The tape line is 00 SANGRIA 0000 with 5,00: the number before the name and the count after it
  // are left out of the name.
  EXPECT_THAT(r.linhas,
              Contains("E17" + id + "000005" + CompletaEspacos("SANGRIA", 15) + "0000000000500"));
  EXPECT_THAT(r.linhas,
              Contains("E18" + id + "000005" + CompletaEspacos("Dinheiro", 15) + "0000000003000"));
  // Among the Z's means of payment TROCO does get a record, unlike the TROCO line of a coupon,
  // which gives no E21.
  EXPECT_THAT(r.linhas,
              Contains("E18" + id + "000005" + CompletaEspacos("TROCO", 15) + "0000000000100"));
  EXPECT_EQ(b.RFD.imagens.e02.gt, "123456");
  EXPECT_EQ(b.RFD.CodigoFabricanteRFD, "SR");
  EXPECT_EQ(b.RFD.imagens.e01.numeroECF, "007");
  // Even with the tape read from storage, the ISSQN setting comes from the printer; the return
  // file still holds its answer of 15.
  EXPECT_EQ(host.Read("host/RETORNO.TXT"), "ValorInteiro=15\r\n");
}

// A Z dated outside the chosen days is not an error: the result is 1, no file is made and no
// command goes to the printer. Callers therefore cannot take 1 as proof of a file.
TEST_F(ConverteMFDTest, MovementDateOutsideTheRangeGivesOneAndNoFile) {
  b.RFDDataInicial = "06/03/2024";
  b.RFDDataFinal = "07/03/2024";
  const Resultado r = Converte(Reducao(kZ, 12, {}));
  EXPECT_EQ(r.resultado, 1);
  EXPECT_THAT(r.linhas, IsEmpty());
  EXPECT_TRUE(Sent().empty());

  // Moving the start to the Z's own day brings it in, as the bounds belong to the range.
  b.RFDDataInicial = "05/03/2024";
  EXPECT_THAT(Converte(Reducao(kZ, 12, {})).linhas, Not(IsEmpty()));
}

TEST_F(ConverteMFDTest, BlankHeaderIsTakenFromAnXReading) {
  std::vector<std::string> fita = Reducao(kZ, 12, {});
  // Without name and address on the tape, the run has to ask the printer for an X reading and take
  // both from its header.
  fita.erase(fita.begin(), fita.begin() + 2);  // the header starts with its CNPJ: line
  const Resultado r = Converte(fita);
  ASSERT_EQ(r.resultado, 1) << b.MensagemErro;
  EXPECT_THAT(Sent(), Contains("EmiteLeituraX;Destino=\"S\""));
  EXPECT_EQ(b.RFD.imagens.e02.nome, "LOJA EXEMPLO");
  EXPECT_EQ(b.RFD.imagens.e02.endereco.substr(0, 18), "RUA DO EMULADOR, 1");
  // The reading is only a means to get the header, so its output file must not be left for the
  // caller.
  EXPECT_FALSE(host.Exists("host/IMPRESSAO.TXT"));
}

// The number is refused with -7 before any command is sent: empty, seven digits, a letter, or a
// path. It becomes part of file names such as DET_1.TXT, so nothing but digits may pass.
TEST_F(ConverteMFDTest, CrzMustBeOneToSixDigits) {
  for (const char* crz : {"", "1234567", "5a", "../5"}) {
    SCOPED_TRACE(crz);
    EXPECT_EQ(ConverteMFD(b, crz), 0);
    EXPECT_EQ(b.UltimoErro, -7);
  }
  EXPECT_TRUE(Sent().empty());
}

// --- Failures of the printer steps -------------------------------------------------------------

class ConverteMFDImpressoraTest : public testing_support::CorbexLibraryTest {
 protected:
  // Storage mode is not switched on here, so the tape is downloaded from the emulator. One coupon
  // and its reduction are printed first, which makes Z 1 the only one that exists.
  void SetUp() override {
    LoadWith("PathRFD=C:\\RFD\\\r\nLMFAutomatico=0\r\n");
    std::filesystem::create_directories(host.Host() + "/RFD");
    auto lock = printer.Lock();
    emulator::PrinterModel& m = printer.Model();
    emulator::TapeScenario day(m);
    day.StartDay({5, 3, 2024});
    ASSERT_TRUE(day.Coupon({{"1", "ARROZ", "KG", "1", "4,50", "0"}})) << day.Failure();
    day.Reduction();
  }
};

TEST_F(ConverteMFDImpressoraTest, EachFailingStepEndsTheRunWithItsResult) {
  // The occurrence is which call of the command fails, so a fault can hit a late step while
  // earlier calls of the same command succeed.
  struct Caso {
    const char* comando;
    int ocorrencia;
    const char* arquivoDeixado;  // in RFDTEMP, or nullptr when none
  };
  const std::vector<Caso> casos = {
      {"LeInteiro", 1, nullptr},
      {"EmiteLeituraFitaDetalhe", 1, nullptr},
      {"LeIndicador", 3, "DETORG.TXT"},
      {"LeMoeda", 16, "DETORG.TXT"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.comando);
    // A DETORG.TXT left by the case before would make the check for the left-over file pass by
    // itself.
    ApagaArquivosRFD(b);
    printer.AddFault(caso.comando, caso.ocorrencia, Fault::Error("8003"));
    EXPECT_EQ(ConverteMFD(b, "1"), 0);
    EXPECT_EQ(b.UltimoErro, 8003);
    // DETALHE.TXT must be gone or never made after any of these failures. The two later faults
    // strike once the tape has been downloaded, so DETORG.TXT is already there and stays.
    EXPECT_FALSE(host.Exists("host/RFDTEMP/DETALHE.TXT"));
    if (caso.arquivoDeixado) {
      EXPECT_TRUE(host.Exists(std::string("host/RFDTEMP/") + caso.arquivoDeixado));
    }
    // Keeps a fault from reaching the next case.
    printer.ClearFaults();
  }
}

TEST_F(ConverteMFDImpressoraTest, AZNotMadeYetGivesTheRefusal) {
  EXPECT_EQ(ConverteMFD(b, "2"), 0);
  EXPECT_EQ(b.UltimoErro, 1001);
  // The very first question, the COO of that reduction, is refused, and nothing more may be sent
  // after it.
  EXPECT_THAT(Sent(), ElementsAre("LeInteiro;NomeInteiro=\"COOReducao[2]\""));
}

// The report's download fails (its first LeImpressao after EmiteLeituraMF): the file is still
// written, and the download's failure is what the run gives, in both types.
TEST_F(ConverteMFDImpressoraTest, FailedReportDownloadInBothTypes) {
  // A clean run that serves to count the downloads made before the report is asked for. The fault
  // must hit the next one, so the count is taken from the real traffic and not written down as a
  // fixed number.
  ASSERT_EQ(ConverteMFD(b, "1"), 1) << b.MensagemErro;
  std::size_t downloads = 0;
  for (const std::string& quadro : Sent()) {
    if (quadro.starts_with("EmiteLeituraMF;")) break;
    if (quadro.starts_with("LeImpressao;")) ++downloads;
  }
  for (bool tdm : {true, false}) {
    SCOPED_TRACE(tdm ? "TDM" : "MFD");
    ApagaArquivosRFD(b);
    // The output folder is emptied before each run, so a file found there afterwards was written
    // by the run that failed.
    std::filesystem::remove_all(host.Host() + "/RFD");
    std::filesystem::create_directories(host.Host() + "/RFD");
    b.ArquivoTDM = tdm;
    printer.AddFault("LeImpressao", static_cast<int>(downloads) + 1, Fault::Error("8089"));
    EXPECT_EQ(ConverteMFD(b, "1"), 0);
    EXPECT_EQ(b.UltimoErro, 8089);
    EXPECT_FALSE(std::filesystem::is_empty(host.Host() + "/RFD"));
    printer.ClearFaults();
  }
}

// A file of RFDTEMP the run cannot write (a folder that cannot be removed stands in its place):
// the copy of the tape, or the record store written at the end of the run.
TEST_F(ConverteMFDImpressoraTest, AFileThatCannotBeWrittenFailsTheRun) {
  for (const char* bloqueado : {"DET_1.TXT", "E12.DAT"}) {
    SCOPED_TRACE(bloqueado);
    ApagaArquivosRFD(b);
    // Takes away the blocking folder of the case before, which would otherwise stop this run at
    // the wrong file.
    std::filesystem::remove_all(host.Host() + "/RFDTEMP");
    // Writing a file inside a folder named like the target leaves a non-empty folder in its place:
    // it can be neither opened for writing nor removed by a plain delete.
    host.Write("host/RFDTEMP/" + std::string(bloqueado) + "/DENTRO", "x");
    EXPECT_EQ(ConverteMFD(b, "1"), 0);
    EXPECT_EQ(b.UltimoErro, -8);
    EXPECT_THAT(b.MensagemErro, testing::EndsWith(host.Host() + "/RFDTEMP/" + bloqueado));
  }
}

// --- Line helpers ------------------------------------------------------------------------------

TEST(LinhasMFD, ItemLineShapes) {
  struct Caso {
    int modo;
    std::string linha;
    bool ok;
    int decimais;
    bool flag;
  };
  // Mode 0 takes a whole item on one line, mode 1 the second line of a two-line item. The decimals
  // must be 2 or 3, so 1,9 is refused, as is 1.234,56 with its thousands point. In mode 1 they are
  // those of the unit price: 0,333 gives 3 although the total 0,33 has two. The flag is the A
  // before the total.
  const std::vector<Caso> casos = {
      {0, "001 789 ARROZ 1KG T00 21,90\xB0", true, 2, false},
      {0, "x 2,333\xB0", true, 3, false},
      {0, "001 789 ARROZ 1KG T00 21,90", false, 0, false},
      {0, "x 1,9\xB0", false, 0, false},
      {0, "x 1.234,56\xB0", false, 0, false},
      {1, "2,500KG X 3,99 T01 A 9,98\xB0", true, 2, true},
      {1, "1,000UN X 0,333 T01 0,33\xB0", true, 3, false},
      {1, "REFRIGERANTE COLA", false, 0, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.linha);
    const ItemValido item = ValidaLinhaItem(caso.modo, caso.linha);
    EXPECT_EQ(item.ok, caso.ok);
    EXPECT_EQ(item.decimais, caso.decimais);
    // The flag is compared only for accepted lines; for a refused line just ok and the zero
    // decimals are fixed.
    if (caso.ok) EXPECT_EQ(item.flag, caso.flag);
  }
}

TEST(LinhasMFD, QuantityAndUnit) {
  struct Caso {
    const char* q;
    const char* quantidade;
    const char* unidade;
  };
  // Quantities come out in thousandths: 2,5KG gives 2500 and KG. With no digits the quantity
  // counts as one, 1000. After the third decimal the number ends and the rest falls to the unit,
  // so 0,12345L gives 0123 and 45L.
  for (const Caso& caso : std::vector<Caso>{{"3UN", "3000", "UN"},
                                            {"2,5KG", "2500", "KG"},
                                            {"0,12345L", "0123", "45L"},
                                            {"KG", "1000", "KG"},
                                            {"1,500", "1500", ""}}) {
    SCOPED_TRACE(caso.q);
    std::string quantidade, unidade;
    SeparaQuantidadeUnidade(caso.q, quantidade, unidade);
    EXPECT_EQ(quantidade, caso.quantidade);
    EXPECT_EQ(unidade, caso.unidade);
  }
}

TEST(LinhasMFD, FabricationLineAndRecentDates) {
  std::string serie, letra;
  LeLinhaFabricacao("FAB:SV0123456789        A", serie, letra);
  // On a full line the serial keeps its blanks up to 20 columns. A line that stops early gives the
  // serial as it stands and a blank letter. The variables are reused on purpose: the later calls
  // must replace the earlier values.
  EXPECT_EQ(serie, CompletaEspacos("SV0123456789", 20));
  EXPECT_EQ(letra, "A");
  LeLinhaFabricacao("FAB:SV0123456789", serie, letra);
  EXPECT_EQ(serie, "SV0123456789");
  EXPECT_EQ(letra, " ");
  LeLinhaFabricacao("FAB:", serie, letra);
  EXPECT_EQ(serie, "");

  JanelaMFD janela;
  for (const char* linha :
       {"VERS\xC3O:01.00.08   ECF:007 LJ:0001", "SARVO", "  05/03/2024 08:01:00", "FAB:X"}) {
    janela.Adiciona(linha);
  }
  // The separator picks which part is looked for. The version, ECF: and FAB: lines also contain a
  // colon, and the expected 08:01:00 shows that a label is not mistaken for a time.
  EXPECT_EQ(DataHoraRecente(janela, '/'), "05/03/2024");
  EXPECT_EQ(DataHoraRecente(janela, ':'), "08:01:00");
  // The value ends at the next blank, so LJ:0001 is not part of it. A label that is nowhere in the
  // window gives an empty string.
  EXPECT_EQ(ValorAposRotulo(janela, "ECF:"), "007");
  EXPECT_EQ(ValorAposRotulo(janela, "VERS\xC3O:"), "01.00.08");
  EXPECT_EQ(ValorAposRotulo(janela, "CNPJ:"), "");
}

TEST(LinhasMFD, DatesInTheRange) {
  // Both bounds count as inside, and a bound may have a two-digit year.
  EXPECT_TRUE(DataNoIntervalo("05/03/2024", "05/03/2024", "05/03/24"));
  EXPECT_FALSE(DataNoIntervalo("05/03/2024", "06/03/2024", "07/03/2024"));
  // An empty bound does not mean an open range; the answer is false.
  EXPECT_FALSE(DataNoIntervalo("05/03/2024", "01/03/2024", ""));
  // 30 February would fit between the two bounds by mere comparison of its parts, but a date that
  // does not exist is refused.
  EXPECT_FALSE(DataNoIntervalo("30/02/2024", "01/02/2024", "31/03/2024"));
}

}  // namespace
