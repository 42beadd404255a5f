// The Sintegra lines the RFD conversion writes while a Sintegra run is active: tax codes of the
// totalizer names and the keyed 60M, 60A, 60I and 75 lines of SINT.TXT.
#include "files/SintegraRFD.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "records/Texto.h"
#include "support/HostFolder.h"
#include "support/TextLines.h"

namespace {

using namespace sarvo;

// Checks the Sintegra side of the RFD conversion by storing records and reading back the lines
// they give. A test fills the images in c.imagens, Grava stores each one with the common header,
// and GeraArquivoRFD turns the stored records into lines of SINT.TXT, provided b.SintegraAtivo is
// set. A line expected here is a 12-character key (two digits, the date, two digits) followed by a
// record of 126 characters, 138 in all. The tax codes are tested apart, without files.
TEST(SituacaoTributaria, OfZTotalizersAndOfItems) {
  struct Caso {
    const char* totalizador;
    // The two codes differ only for cancellations, discounts and OPNF: Can-T is CANC as a total of
    // the Z but 0000 on an item. A code has four characters, so F1 gives F and three blanks, and
    // 01T1800 its last four digits.
    const char* doZ;
    const char* doItem;
  } casos[] = {
      {"F1", "F   ", "F   "},    {"I1", "I   ", "I   "},      {"N1", "N   ", "N   "},
      {"Can-T", "CANC", "0000"}, {"Can-S", "CANC", "0000"},   {"DT", "DESC", "0000"},
      {"FS1", "ISS ", "ISS "},   {"01S0500", "ISS ", "ISS "}, {"01T1800", "1800", "1800"},
      {"OPNF", "F   ", "0000"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.totalizador);
    EXPECT_EQ(SituacaoTributaria(caso.totalizador), caso.doZ);
    EXPECT_EQ(SituacaoTributariaItem(caso.totalizador), caso.doItem);
  }
}

class SintegraRFDTest : public testing::Test {
 protected:
  void SetUp() override {
    c.DataMovimentoRFD = "20240305";
    // The "42" comes out as 000042 in both the 60M and the 60I; no test sets that number in an
    // image.
    c.cabecalho = {"", "SV0123456789", "", "SARVO KYT", "01", "42", "7"};
  }
  // r must be one of the images inside c.imagens: the store call gets c.imagens and not r, so a
  // record filled elsewhere would not be stored. A failed ASSERT ends only this helper, not the
  // test that called it.
  template <class R>
  void Grava(R& r, const char* codigo, int tipo, int indice) {
    CopiaCabecalhoRFD(r, c.cabecalho);
    r.codigo = codigo;
    ASSERT_EQ(GravaRegistroRFD(b, c.imagens, tipo, indice), 1);
  }
  std::vector<std::string> Sint() const {
    return testing_support::CrLfLines(host.Read("host/RFDTEMP/SINT.TXT"));
  }

  // Declared first, so it exists before b and c are built and outlives them.
  testing_support::HostFolder host;
  Biblioteca b;
  ConversaoRFD c;
};

// The same stored records are converted twice, first with the run inactive and then active, so the
// flag alone accounts for the difference.
TEST_F(SintegraRFDTest, OnlyAnActiveRunWritesItsLines) {
  ImagensRFD& im = c.imagens;
  im.e12.crz = "5";
  im.e12.cro = "2";
  im.e12.dataMovimento = "20240305";
  im.e12.vendaBruta = "12345";
  im.e12.primeiroCOO = "30";
  im.e01.numeroECF = "7";
  im.e02.gt = "999";
  Grava(im.e12, "E12", kTipoE12, 0);
  struct Totalizador {
    const char* nome;
    const char* valor;
  } totalizadores[] = {{"01T1800", "1000"}, {"AT", "50"}, {"OPNF", "70"}, {"F1", "0"}};
  for (int i = 0; i < 4; ++i) {
    im.e13.totalizador = totalizadores[i].nome;
    im.e13.valor = totalizadores[i].valor;
    // One image serves all four records: it is stored under its own index before the next pass
    // overwrites it.
    Grava(im.e13, "E13", kTipoE13, i);
  }

  ASSERT_EQ(GeraArquivoRFD(b, c), 1);
  EXPECT_FALSE(host.Exists("host/RFDTEMP/SINT.TXT"));

  b.SintegraAtivo = true;
  ASSERT_EQ(GeraArquivoRFD(b, c), 1);
  const std::vector<std::string> linhas =
      testing_support::CrLfLines(host.Read("host/RFDTEMP/SINT.TXT"));
  const std::string serie = "SV0123456789        ";
  // 60A only for a value and a totalizer that is neither AT nor OPNF.
  ASSERT_EQ(linhas.size(), 2u);
  // The counts and numbers are zero-filled to their widths: first COO 30 to 000030, CRZ 5 to
  // 000005, CRO 2 to 002. The last two amounts are the gross sales of the E12 and the grand total
  // of the E02.
  EXPECT_EQ(linhas[0],
            "0220240305"
            "02"
            "60M"
            "20240305" +
                serie +
                "007"
                "2D"
                "000030"
                "000042"
                "000005"
                "002"
                "0000000000012345"
                "0000000000000999" +
                std::string(37, ' '));
  EXPECT_EQ(linhas[1],
            "0220240305"
            "03"
            "60A"
            "20240305" +
                serie +
                "1800"
                "000000001000" +
                std::string(79, ' '));
  for (const std::string& linha : linhas) EXPECT_EQ(linha.size(), 138u);
}

TEST_F(SintegraRFDTest, ItemsGive60IAnd75WithTheCouponDate) {
  ImagensRFD& im = c.imagens;
  b.SintegraAtivo = true;
  // The conversion's own date is 20240305, so the 20240304 in the expected lines can only come
  // from this coupon record.
  im.e14.data = "20240304";
  Grava(im.e14, "E14", kTipoE14, 0);
  im.e15.item = "1";
  im.e15.codigoProduto = "789";
  im.e15.descricao = "CAFE";
  im.e15.quantidade = "1500";
  im.e15.unidade = "KG";
  im.e15.valorUnitario = "299";
  im.e15.liquido = "449";
  im.e15.totalizador = "01T1800";
  Grava(im.e15, "E15", kTipoE15, 0);
  ASSERT_EQ(GeraArquivoRFD(b, c), 1);
  const std::vector<std::string> linhas =
      testing_support::CrLfLines(host.Read("host/RFDTEMP/SINT.TXT"));
  ASSERT_EQ(linhas.size(), 2u);
  // The tax is cut, not rounded: 449 * 1800 / 10000 = 80.82 gives 80.
  EXPECT_EQ(linhas[0],
            "0220240304"
            "06"
            "60I"
            "20240304"
            "SV0123456789        "
            "2D"
            "000042"
            "001"
            "789           "
            "0000000001500"
            "0000000000299"
            "000000000449"
            "1800"
            "000000000080" +  // 4,49 at 18 %
                std::string(16, ' '));
  // The coupon's date fills both date fields, and the description is padded with blanks to 53
  // characters.
  EXPECT_EQ(linhas[1],
            "0420240304"
            "07"
            "75"
            "20240304"
            "20240304"
            "789           " +
                std::string(8, ' ') + "CAFE" + std::string(49, ' ') +
                "KG    "
                "00000"
                "1800"
                "00000" +
                std::string(13, '0'));
  for (const std::string& linha : linhas) EXPECT_EQ(linha.size(), 138u);
}

TEST_F(SintegraRFDTest, ServiceCancellationAndDiscountTotalsOfAZGiveOneLineEach) {
  ImagensRFD& im = c.imagens;
  b.SintegraAtivo = true;
  im.e12.dataMovimento = "20240305";
  im.e12.serie = "SV0123456789";
  Grava(im.e12, "E12", kTipoE12, 0);
  // FS1, IS1 and 01S0500 add up to one ISS line, 700 + 700 + 1000 = 2400, and the two
  // cancellations to one CANC line, 300 + 200 = 500. The 1800 total is stored last, yet its line
  // is expected first.
  const char* totais[][2] = {{"FS1", "700"},    {"IS1", "700"},   {"01S0500", "1000"},
                             {"Can-T", "300"},  {"Can-S", "200"}, {"DT", "50"},
                             {"01T1800", "700"}};
  int i = 0;
  for (auto [nome, valor] : totais) {
    im.e13.totalizador = nome;
    im.e13.valor = valor;
    Grava(im.e13, "E13", kTipoE13, i++);
  }
  ASSERT_EQ(GeraArquivoRFD(b, c), 1);
  std::vector<std::string> a60 = testing_support::LinesStartingWith(Sint(), "022024030503");
  ASSERT_EQ(a60.size(), 4u);
  std::vector<std::string> valores;
  // 43 skips the key (12), the type (3), the date (8) and the serial number (20); the 16
  // characters are the tax code and the value.
  for (const std::string& linha : a60) valores.push_back(linha.substr(43, 16));
  EXPECT_EQ(valores, (std::vector<std::string>{"1800000000000700", "ISS 000000002400",
                                               "CANC000000000500", "DESC000000000050"}));
}

TEST_F(SintegraRFDTest, CancelledItemsAreCancAndQuantitiesAndPricesTakeTheLayoutDecimals) {
  ImagensRFD& im = c.imagens;
  b.SintegraAtivo = true;
  // The 60I holds quantities with three decimals and prices with two. A quantity of 25 with one
  // decimal is 2.5 and becomes 2500; a price of 2335 with three is 2.335 and is rounded to 234,
  // while 2333 gives 233.
  struct Caso {
    const char* cupomCancelado;
    const char* itemCancelado;
    const char* quantidade;
    const char* decimaisQuantidade;
    const char* unitario;
    const char* decimaisValor;
    const char* situacao;
    const char* quantidade60I;
    const char* unitario60I;
  } casos[] = {
      {"N", "N", "1500", "3", "2333", "3", "1800", "0000000001500", "0000000000233"},
      {"N", "N", "3", "0", "2335", "3", "1800", "0000000003000", "0000000000234"},
      {"N", "N", "25", "1", "199", "2", "1800", "0000000002500", "0000000000199"},
      {"S", "N", "1000", "3", "100", "2", "CANC", "0000000001000", "0000000000100"},
      {"N", "S", "1000", "3", "100", "2", "CANC", "0000000001000", "0000000000100"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.quantidade) + " " + caso.unitario + " " + caso.situacao);
    // Records and lines of the previous case must go first, or the count of two lines below would
    // not be this case's alone.
    ApagaRegistrosRFD();
    ApagaArquivo(ArquivoSintegraRFD());
    im.e14.data = "20240304";
    im.e14.cancelado = caso.cupomCancelado;
    Grava(im.e14, "E14", kTipoE14, 0);
    im.e15.item = "1";
    im.e15.codigoProduto = "789";
    im.e15.descricao = "CAFE";
    im.e15.unidade = "KG";
    im.e15.totalizador = "01T1800";
    // Both cancel flags are set again in each case because the images are reused; otherwise the S
    // of the fourth case would still be there in the fifth.
    im.e15.cancelado = caso.itemCancelado;
    im.e15.quantidade = caso.quantidade;
    im.e15.decimaisQuantidade = caso.decimaisQuantidade;
    im.e15.valorUnitario = caso.unitario;
    im.e15.decimaisValor = caso.decimaisValor;
    im.e15.liquido = "349";
    Grava(im.e15, "E15", kTipoE15, 0);
    ASSERT_EQ(GeraArquivoRFD(b, c), 1);
    const std::vector<std::string> linhas = Sint();
    ASSERT_EQ(linhas.size(), 2u);
    // Without the key, the quantity starts at 3 + 8 + 20 + 2 + 6 + 3 + 14 = 56, the price at 69
    // and the tax code at 94, after the 12 digits of the net value.
    const std::string r60I = linhas[0].substr(12);
    EXPECT_EQ(r60I.size(), 126u);
    EXPECT_EQ(r60I.substr(56, 13), caso.quantidade60I);
    EXPECT_EQ(r60I.substr(69, 13), caso.unitario60I);
    EXPECT_EQ(r60I.substr(94, 4), caso.situacao);
    // The product keeps its rate in 75 whatever happened to the item.
    EXPECT_EQ(linhas[1].substr(12 + 104, 4), "1800");
  }
}

}  // namespace
