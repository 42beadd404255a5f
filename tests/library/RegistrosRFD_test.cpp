// The RFD record lines (widths, Z/B/C forms, cp1252 bytes), the splitter that reads them back, the
// date extension, the item rounding flag and the typed record store in RFDTEMP.
#include "records/RegistrosRFD.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "files/ArmazemRFD.h"
#include "support/HostFolder.h"

namespace {

using namespace sarvo;
namespace fs = std::filesystem;

// Follows the RFD records from their fields to fixed-width lines and to disk, and back. LinhaRFD
// sets the fields in columns counted in bytes and SeparaRegistro cuts them out again;
// GravaRegistroRFD and LeRegistroRFD move one record between an ImagensRFD and the .DAT file of
// its type, or memory while an ArmazemRFDEmMemoria lives. The helper here fills the identification
// the records share, and a test changes fields after calling it. Its COO 345 and CCF 17 are the
// 000345 and 000017 in the expected lines.
void Cabecalho(RegistroRFD& r, const char* codigo) {
  r.codigo = codigo;
  r.serie = "SV0123456789";
  r.letraMF = "A";
  r.modelo = "SARVO KYT";
  r.usuario = "1";
  r.coo = "345";
  r.ccf = "17";
}

// serial B 20, MF letter B 1, model B 20
const std::string kIdentidade =
    "SV0123456789        A"
    "SARVO KYT           ";

// Numbers are set right with zeros in front and lose their punctuation, text is set left with
// blanks behind. Whole lines are compared because one column of the wrong width moves every column
// after it.
TEST(LinhaRFD, EachRecordWritesItsFieldsAtTheirWidths) {
  RegistroE00 e00;
  Cabecalho(e00, "E00");
  e00.tipoECF = "ECF-IF";
  e00.marca = "SARVO";
  e00.modeloECF = "SARVO KYT";
  // Set after Cabecalho, so it replaces the 345 and is written as 000009.
  e00.coo = "9";
  e00.numeroAplicativo = "3";
  e00.cnpj = "12.345.678/0001-90";
  e00.ie = "111";
  // An empty numeric field still takes its full width, here 14 zeros.
  e00.im = "";
  // These are 22 bytes, filled with 18 blanks to the width of 40. In UTF-8 each accented letter
  // would take two bytes and the columns would no longer match.
  e00.razaoSocial = "SOFTWARE S\xC3O JO\xC3O LTDA";  // cp1252: one byte per letter
  e00.nomeAplicativo = "CAIXA";
  e00.versao = "1.0";
  e00.linha1 = "L1";
  e00.linha2 = "L2";
  const std::string linhaE00 = LinhaRFD(e00);
  EXPECT_EQ(linhaE00,
            "E00"
            "SV0123456789        A"
            "01"
            "ECF-IF "
            "SARVO" +
                std::string(15, ' ') +
                "SARVO KYT           "
                "000009"
                "03"
                "12345678000190"
                "00000000000111" +
                std::string(14, '0') + "SOFTWARE S\xC3O JO\xC3O LTDA" + std::string(18, ' ') +
                "CAIXA" + std::string(35, ' ') + "1.0       " + "L1" + std::string(40, ' ') + "L2" +
                std::string(40, ' '));
  EXPECT_EQ(linhaE00.size(), 297u);

  RegistroE01 e01;
  Cabecalho(e01, "E01");
  e01.tipoECF = "ECF-IF";
  e01.marca = "SARVO";
  e01.modeloECF = "SARVO KYT";
  e01.versaoSB = "01.00.08";
  e01.dataSB = "20260102";
  e01.horaSB = "093015";
  e01.numeroECF = "7";
  e01.cnpj = "12345678000190";
  e01.tipoArquivo = "TDM";
  e01.crzInicial = "5";
  e01.crzFinal = "6";
  // A range of one day: the same date has to appear in both columns.
  e01.dataInicial = e01.dataFinal = "20240305";
  e01.versaoGerador = "01.02.28";
  e01.versaoLeiaute = "AC1704 01.00.00";
  const std::string linhaE01 = LinhaRFD(e01);
  EXPECT_EQ(linhaE01,
            "E01"
            "SV0123456789        A"
            "ECF-IF "
            "SARVO" +
                std::string(15, ' ') +
                "SARVO KYT           "
                "01.00.08  "
                "20260102"
                "093015"
                "007"
                "12345678000190"
                "TDM"
                "000005"
                "000006"
                "20240305"
                "20240305"
                "01.02.28"
                "AC1704 01.00.00");
  EXPECT_EQ(linhaE01.size(), 166u);
  // The columns before it are 3 for the code, 21 for serial and letter, 7 for the type, 20 for the
  // brand, 20 for the model, 10 for the version, 8 for the date, 6 for the time, 3 for the number,
  // 14 for the CNPJ and 3 for the file type: 115. Changing one of them moves the CRZ range away
  // from this offset.
  EXPECT_EQ(linhaE01.substr(115, 12), "000005000006");  // where the range merge reads it

  RegistroE12 e12;
  Cabecalho(e12, "E12");
  e12.crz = "12";
  e12.cro = "2";
  e12.dataMovimento = e12.dataEmissao = "20240305";
  e12.horaEmissao = "220000";
  // The point and the comma are dropped and the digits fill 14 columns: 00000000123456.
  e12.vendaBruta = "1.234,56";
  e12.descontoISSQN = "";  // an empty flag is a blank, not a missing column
  // The COO stands between CRZ and CRO in the line, unlike the order in which the fields are set
  // above.
  EXPECT_EQ(LinhaRFD(e12), "E12" + kIdentidade +
                               "01"
                               "000012"
                               "000345"
                               "000002"
                               "20240305"
                               "20240305"
                               "220000"
                               "00000000123456"
                               " ");
  EXPECT_EQ(LinhaRFD(e12).size(), 101u);

  RegistroE14 e14;
  Cabecalho(e14, "E14");
  e14.data = "20240305";
  e14.subtotal = "1000";
  e14.desconto = "150";
  e14.tipoDesconto = "V";
  e14.acrescimo = "20";
  e14.tipoAcrescimo = "V";
  // The line shows 1000 + 20 - 150 = 870, so the value stored here leaves no trace in it.
  e14.liquido = "1";  // written as subtotal + surcharge - discount
  e14.cancelado = "N";
  e14.acrescimoCancelado = "0";
  e14.ordem = "A";
  e14.nomeComprador = "JOS\xC9";
  // The 11 digits left after the punctuation are filled with zeros to 14 columns.
  e14.documentoComprador = "123.456.789-01";
  const std::string linhaE14 = LinhaRFD(e14);
  // E14 puts the CCF before the COO. E15 and E21 have them the other way round.
  EXPECT_EQ(linhaE14, "E14" + kIdentidade +
                          "01"
                          "000017"
                          "000345"
                          "20240305"
                          "00000000001000"
                          "0000000000150"
                          "V"
                          "0000000000020"
                          "V"
                          "00000000000870"
                          "N"
                          "0000000000000"
                          "A"
                          "JOS\xC9" +
                          std::string(36, ' ') + "00012345678901");
  EXPECT_EQ(linhaE14.size(), 191u);

  RegistroE15 e15;
  Cabecalho(e15, "E15");
  e15.item = "1";
  e15.codigoProduto = "789";
  e15.descricao = "P\xC3O FRANC\xCAS";
  e15.quantidade = "1500";
  e15.unidade = "KG";
  e15.valorUnitario = "299";
  // Written as given, unlike the net value of E14, which is worked out.
  e15.liquido = "449";
  e15.totalizador = "01T1800";
  e15.cancelado = "N";
  e15.arredondamento = "T";
  e15.decimaisQuantidade = "3";
  e15.decimaisValor = "2";
  const std::string linhaE15 = LinhaRFD(e15);
  // Discount, surcharge and the other amounts not set above come out as zeros at full width, so
  // the columns after them keep their places.
  EXPECT_EQ(linhaE15, "E15" + kIdentidade +
                          "01"
                          "000345"
                          "000017"
                          "001"
                          "789           " +
                          "P\xC3O FRANC\xCAS" + std::string(89, ' ') +
                          "0001500"
                          "KG "
                          "00000299"
                          "00000000"
                          "00000000"
                          "00000000000449"
                          "01T1800"
                          "N"
                          "0000000" +
                          std::string(26, '0') +
                          "T"
                          "3"
                          "2");
  EXPECT_EQ(linhaE15.size(), 267u);

  RegistroE21 e21;
  Cabecalho(e21, "E21");
  e21.meio = "Dinheiro";
  // The comma goes and the value is in cents: 10,00 fills its 13 columns as 0000000001000.
  e21.valor = "10,00";
  e21.estorno = "N";
  e21.valorEstornado = "0";
  const std::string linhaE21 = LinhaRFD(e21);
  EXPECT_EQ(linhaE21, "E21" + kIdentidade +
                          "01"
                          "000345"
                          "000017"
                          "000000"
                          "Dinheiro       "
                          "0000000001000"
                          "N"
                          "0000000000000");
  EXPECT_EQ(linhaE21.size(), 106u);

  RegistroE05 e05;
  Cabecalho(e05, "E05");
  e05.codificacao = "ABCDEFGHIJ";
  EXPECT_EQ(LinhaRFD(e05).size(), 82u);
  // The E11 line is built from an E12 record and carries its own code. The first 44 bytes are the
  // code, 3, the serial, 20, the letter, 1, and the model, 20.
  EXPECT_EQ(LinhaE11(e12, "000012").substr(0, 44), "E11" + kIdentidade);
}

// Reading back is not an exact inverse: the widths are kept, so "12" comes back as "000012", and
// whether blanks or leading zeros go depends on the field.
TEST(SeparaRegistro, ReadsALineBackByTheRecordWidths) {
  RegistroE12 e12;
  Cabecalho(e12, "E12");
  e12.crz = "12";
  e12.vendaBruta = "123456";
  e12.descontoISSQN = "S";
  RegistroE12 lido;
  SeparaRegistro(LinhaRFD(e12), lido);
  EXPECT_EQ(lido.serie, "SV0123456789        ");  // kept as cut, blanks included
  EXPECT_EQ(lido.crz, "000012");
  EXPECT_EQ(lido.vendaBruta, "00000000123456");
  EXPECT_EQ(lido.descontoISSQN, "S");

  RegistroE02 e02;
  // The name takes 40 columns, here 8 bytes and 32 blanks, and loses the blanks on both sides. The
  // 14 columns of the IE lose their leading zeros but keep the two blanks at the end.
  SeparaRegistro("E02" + kIdentidade +
                     "12345678000190"
                     "000000000111  "
                     "  LOJA X" +
                     std::string(32, ' ') + "  RUA A, 1  ",
                 e02);
  EXPECT_EQ(e02.cnpj, "12345678000190");
  EXPECT_EQ(e02.ie, "111  ");  // leading zeros removed
  EXPECT_EQ(e02.nome, "LOJA X");
  EXPECT_EQ(e02.endereco, "RUA A, 1");  // the line ends inside the address
  EXPECT_EQ(e02.data, "");              // fields past the end are empty
  EXPECT_EQ(e02.usuario, "");

  // This line stops exactly at the end of the value, which must still be read whole.
  RegistroE13 e13;
  SeparaRegistro("E13" + kIdentidade +
                     "01"
                     "000012"
                     " T1800 "
                     "0000000001000",
                 e13);
  EXPECT_EQ(e13.totalizador, "T1800");
  EXPECT_EQ(e13.valor, "0000000001000");

  RegistroE15 e15;
  Cabecalho(e15, "E15");
  e15.totalizador = "F1";
  e15.decimaisValor = "3";
  RegistroE15 item;
  // decimaisValor is the last column of E15, so text after it must neither run into that field nor
  // make the read fail.
  SeparaRegistro(LinhaRFD(e15) + "  more columns", item);
  EXPECT_EQ(item.totalizador, "F1");
  EXPECT_EQ(item.decimaisValor, "3");
}

// Day, month and year without the century give one character each: the digit up to 9, then A for
// 10 up to Z for 35. 31/12/2009 gives V, C and 9. The calendar is not checked, so day 32 gives W,
// but 36 has no letter left and the result is empty.
TEST(ExtensaoPorData, DayMonthAndYearAsDigitsOrLetters) {
  struct Caso {
    const char* data;
    const char* extensao;
  } casos[] = {
      {"20091231", ".VC9"},
      {"20120105", ".51C"},
      {"20100101", ".11A"},
      {"20091010", ".AA9"},
      {"20291013", ".DAT"},  // never taken for RFD.DAT by the assembly
      {"20350101", ".11Z"},
      {"20360101", ""},  // the year would give "[": no file is named with it
      {"20240332", ".W3O"},
      {"20240336", ""},  // a day of 36 and above likewise
      {"", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.data);
    EXPECT_EQ(ExtensaoPorData(caso.data), caso.extensao);
  }
}

// Signs and separators are skipped, so "R$ -7" gives 7. Any 18 digits fit in an int64_t, while 19
// nines would not; digits from the nineteenth on are dropped, not rounded.
TEST(InteiroDosDigitos, TheFirstEighteenDigitsWhateverStandsBetweenThem) {
  const struct {
    const char* texto;
    int64_t valor;
  } casos[] = {
      {"", 0},
      {"0000123", 123},
      {"1.234,56", 123456},
      {"R$ -7", 7},
      {"abc", 0},
      {"123456789012345678", 123456789012345678},
      {"1234567890123456789", 123456789012345678},
      {"12345678901234567 8 9", 123456789012345678},
  };
  for (const auto& caso : casos) EXPECT_EQ(InteiroDosDigitos(caso.texto), caso.valor) << caso.texto;
}

// Unit value times quantity is divided by 1000 with two decimals and by 10000 with three, then
// compared with the net value plus discount less surcharge. 1000 x 3000 / 1000 is 3000, and 2900 +
// 150 - 51 is 2999, one cent off, so the flag becomes A. A unit value of 100000 or a quantity of
// 1000000 is out of range: both cases are one cent off and keep T.
TEST(MarcaArredondamento, FlagsAnItemWhoseTotalIsOneCentFromThePriceTimesQuantity) {
  struct Caso {
    const char* nome;
    const char* unitario;
    const char* quantidade;
    const char* decimais;
    const char* liquido;
    const char* desconto;
    const char* acrescimo;
    const char* bandeira;
  } casos[] = {
      {"one below", "1000", "3000", "2", "2999", "", "", "A"},
      {"exact", "1000", "3000", "2", "3000", "", "", "T"},
      {"one above", "1000", "3000", "2", "3001", "", "", "A"},
      {"two below", "1000", "3000", "2", "2998", "", "", "T"},
      {"three decimals divide by 10000", "1000", "3000", "3", "299", "", "", "A"},
      {"discount and surcharge count", "1000", "3000", "2", "2900", "150", "51", "A"},
      {"unit value at the bound", "100000", "1000", "2", "99999", "", "", "T"},
      {"quantity at the bound", "1", "1000000", "2", "999", "", "", "T"},
      {"not numeric counts as 0", "10x", "3000", "2", "1", "", "", "A"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    RegistroE15 item;
    item.valorUnitario = caso.unitario;
    item.quantidade = caso.quantidade;
    item.decimaisValor = caso.decimais;
    item.liquido = caso.liquido;
    item.desconto = caso.desconto;
    item.acrescimo = caso.acrescimo;
    // The flag starts as T, so an A can come from nowhere but the call.
    item.arredondamento = "T";
    MarcaArredondamento(item);
    EXPECT_EQ(item.arredondamento, caso.bandeira);
  }
}

// One dot inside a name stays, but two in a row go. A name of nothing but dots comes back empty,
// so the result may be no usable file name.
TEST(NomeSeguroArquivo, DropsSeparatorsParentStepsAndControlBytes) {
  EXPECT_EQ(NomeSeguroArquivo("SV01/../..\\x\x01\x7F"
                              "Y"),
            "SV01xY");
  EXPECT_EQ(NomeSeguroArquivo("...."), "");
  EXPECT_EQ(NomeSeguroArquivo("AB.C"), "AB.C");
}

// imagens holds one record of each type: a write takes its fields from there and a read puts them
// there. The store functions find the RFDTEMP of the host folder by themselves, and b is passed to
// the writes so that they can report an error.
class ArmazemRFDTest : public testing::Test {
 protected:
  std::string Arquivo(const char* nome) { return "host/RFDTEMP/" + std::string(nome); }
  testing_support::HostFolder host;
  Biblioteca b;
  ImagensRFD imagens;
};

TEST_F(ArmazemRFDTest, RecordSizesFollowTheFieldCapacities) {
  // In the order of the types from E12 to E21; the two zeros are E19 and E20, which are not
  // stored. A record's place in its file is its index times this size, so another size would make
  // files already written read wrongly.
  const std::size_t tamanhos[] = {128, 94, 210, 291, 110, 102, 102, 0, 0, 118};
  for (int tipo = kTipoE12; tipo <= kTipoE21; ++tipo) {
    SCOPED_TRACE(tipo);
    EXPECT_EQ(TamanhoRegistroRFD(tipo), tamanhos[tipo - kTipoE12]);
  }
  // A type the store does not know has size 0, the same as one that is not stored.
  EXPECT_EQ(TamanhoRegistroRFD(1), 0u);
}

TEST_F(ArmazemRFDTest, WritesAtTheIndexAppendsAtTheCountAndReadsBack) {
  Cabecalho(imagens.e21, "E21");
  for (const char* meio : {"Dinheiro", "Cheque", "Cartao"}) {
    imagens.e21.meio = meio;
    // Appending is a write at the current count: 0 while there is no file, then 1 and 2.
    ASSERT_EQ(GravaRegistroRFD(b, imagens, kTipoE21, ContaRegistrosRFD(kTipoE21)), 1);
  }
  imagens.e21.meio = "Ticket";
  // Index 1 held Cheque. The count stays at 3 and the file at 3 x 118 = 354 bytes.
  ASSERT_EQ(GravaRegistroRFD(b, imagens, kTipoE21, 1), 1);  // rewritten in place
  EXPECT_EQ(ContaRegistrosRFD(kTipoE21), 3);
  EXPECT_EQ(host.Read(Arquivo("E21.DAT")).size(), 3 * 118u);

  const char* esperados[] = {"Dinheiro", "Ticket", "Cartao"};
  for (int i = 0; i < 3; ++i) {
    RegistroE21 outro;
    // Emptied before the read, so that the values checked below can come from nowhere but the
    // file.
    imagens.e21 = outro;
    ASSERT_EQ(LeRegistroRFD(imagens, kTipoE21, i), 1);
    EXPECT_EQ(imagens.e21.meio, esperados[i]);
    EXPECT_EQ(imagens.e21.serie, "SV0123456789");
    EXPECT_EQ(imagens.e21.codigo, "E21");
  }
  // A field longer than its capacity is stored cut.
  imagens.e15.descricao = std::string(120, 'x');
  ASSERT_EQ(GravaRegistroRFD(b, imagens, kTipoE15, 0), 1);
  ASSERT_EQ(LeRegistroRFD(imagens, kTipoE15, 0), 1);
  EXPECT_EQ(imagens.e15.descricao, std::string(100, 'x'));
}

TEST_F(ArmazemRFDTest, PartialRecordsAndMissingFiles) {
  // 94 x 2 + 50 is 238 bytes, two whole records. Index 2 would begin inside the file but has no
  // complete record, so its read gives 0.
  host.Write(Arquivo("E13.DAT"), std::string(94 * 2 + 50, '\0'));
  EXPECT_EQ(ContaRegistrosRFD(kTipoE13), 2);  // the trailing 50 bytes are no record
  EXPECT_EQ(LeRegistroRFD(imagens, kTipoE13, 2), 0);

  imagens.e15.descricao = "kept";
  EXPECT_EQ(ContaRegistrosRFD(kTipoE15), 0);
  EXPECT_EQ(LeRegistroRFD(imagens, kTipoE15, 0), 0);
  // A read that fails leaves the record in memory as it was, so the result has to be looked at
  // before the fields are used.
  EXPECT_EQ(imagens.e15.descricao, "kept");

  // For these two types a write succeeds without keeping anything: the count stays 0 and no file
  // appears.
  for (int tipo : {kTipoE19, kTipoE20}) {
    EXPECT_EQ(GravaRegistroRFD(b, imagens, tipo, 0), 1);
    EXPECT_EQ(ContaRegistrosRFD(tipo), 0);
    EXPECT_EQ(LeRegistroRFD(imagens, tipo, 0), 0);
  }
  EXPECT_FALSE(host.Exists(Arquivo("E19.DAT")));

  ApagaRegistrosRFD();
  EXPECT_FALSE(host.Exists(Arquivo("E13.DAT")));
}

// A run of store operations as a conversion makes them: what it read back, in order.
std::vector<std::string> OperacoesDoArmazem(Biblioteca& b, ImagensRFD& imagens) {
  // Counts, results and texts all go into one list, so that two runs can be compared with a single
  // test.
  std::vector<std::string> lido;
  auto le = [&](int tipo, int indice) {
    // Without this, a read that fails would list the text of the record before it.
    imagens = ImagensRFD{};
    int32_t r = LeRegistroRFD(imagens, tipo, indice);
    // One read fills the record of one type, so of the three texts joined here the others stay
    // empty.
    lido.push_back(std::to_string(tipo) + ":" + std::to_string(indice) + "=" + std::to_string(r) +
                   " " + imagens.e21.meio + imagens.e15.descricao + imagens.e13.totalizador);
  };
  lido.push_back("E13 on disk: " + std::to_string(ContaRegistrosRFD(kTipoE13)));
  le(kTipoE13, 1);
  for (const char* meio : {"Dinheiro", "Cheque", "Cartao"}) {
    imagens.e21.meio = meio;
    GravaRegistroRFD(b, imagens, kTipoE21, ContaRegistrosRFD(kTipoE21));
  }
  imagens.e21.meio = "Ticket";
  GravaRegistroRFD(b, imagens, kTipoE21, 1);
  imagens.e15.descricao = "past the end";
  GravaRegistroRFD(b, imagens, kTipoE15, 2);  // records 0 and 1 read as zeros
  // Index 3 is one past the last record, so the failed read is part of the comparison as well.
  for (int i = 0; i < 4; ++i) le(kTipoE21, i);
  for (int i = 0; i < 3; ++i) le(kTipoE15, i);
  ApagaArquivoRegistrosRFD(kTipoE13);
  lido.push_back("E13 deleted: " + std::to_string(ContaRegistrosRFD(kTipoE13)));
  imagens.e12.crz = "0001";
  // Written and deleted in the same run: no E12.DAT may be left at the end, whether the run was on
  // disk or in memory.
  GravaRegistroRFD(b, imagens, kTipoE12, 0);
  ApagaArquivoRegistrosRFD(kTipoE12);
  ApagaArquivoRegistrosRFD(kTipoE16);  // never there
  lido.push_back("E21 count: " + std::to_string(ContaRegistrosRFD(kTipoE21)));
  return lido;
}

// The same operations run once on disk and once in memory from the same two E13 records. What was
// read along the way and the files left at the end must both agree.
TEST_F(ArmazemRFDTest, KeptInMemoryTheStoreReadsAndLeavesWhatTheFilesWould) {
  const std::string e13(94 * 2, '\0');
  host.Write(Arquivo("E13.DAT"), e13);
  const std::vector<std::string> noDisco = OperacoesDoArmazem(b, imagens);
  std::map<std::string, std::string> arquivosNoDisco;
  // A copy of the folder by file name and content, taken now because the second run starts by
  // removing it.
  for (const auto& entrada : fs::directory_iterator(host.Root() + "/host/RFDTEMP")) {
    arquivosNoDisco[entrada.path().filename().string()] =
        host.Read("host/RFDTEMP/" + entrada.path().filename().string());
  }

  // The second run must start from the state of the first, or differences between the runs would
  // say nothing about the store.
  fs::remove_all(host.Root() + "/host/RFDTEMP");
  host.Write(Arquivo("E13.DAT"), e13);
  std::vector<std::string> naMemoria;
  {
    // While this object lives the same free functions work in memory, with no argument to say so.
    // Its end writes the changes to disk, which is why the folder is listed after the block.
    ArmazemRFDEmMemoria armazem;
    naMemoria = OperacoesDoArmazem(b, imagens);
    // The run has deleted E13 by now, but only within the store; the file itself goes when the
    // block ends.
    EXPECT_TRUE(host.Exists(Arquivo("E13.DAT"))) << "the disk changed before the store ended";
    EXPECT_FALSE(host.Exists(Arquivo("E21.DAT"))) << "the disk changed before the store ended";
  }
  std::map<std::string, std::string> arquivosDaMemoria;
  for (const auto& entrada : fs::directory_iterator(host.Root() + "/host/RFDTEMP")) {
    arquivosDaMemoria[entrada.path().filename().string()] =
        host.Read("host/RFDTEMP/" + entrada.path().filename().string());
  }
  EXPECT_EQ(naMemoria, noDisco);
  EXPECT_EQ(arquivosDaMemoria, arquivosNoDisco);
  // These two keep the comparison above from passing on two empty folders: E21 must have been
  // written and E13 deleted.
  EXPECT_EQ(arquivosNoDisco.count("E21.DAT"), 1u);
  EXPECT_EQ(arquivosNoDisco.count("E13.DAT"), 0u);
}

TEST_F(ArmazemRFDTest, AFolderThatCannotBeCreatedIsReported) {
  // A plain file of that name keeps the folder from being made, so the write returns 0 and the
  // message ends with the folder it could not create.
  host.Write("host/RFDTEMP", "a file where the folder should be");
  EXPECT_EQ(GravaRegistroRFD(b, imagens, kTipoE12, 0), 0);
  EXPECT_EQ(b.UltimoErro, -8);
  EXPECT_EQ(b.MensagemErro, "Impossivel Criar " + host.Host() + "/RFDTEMP/");
}

// A file the kept store cannot write or delete at its end (a folder was put in its place) is
// named; the other files are still written.
TEST_F(ArmazemRFDTest, KeptInMemoryAFileThatCannotBeWrittenIsReported) {
  // bloqueado is the name that becomes a folder, and opera is the store operation that later needs
  // that name on disk.
  struct Caso {
    const char* descricao;
    const char* bloqueado;
    std::function<void()> opera;
    const char* mensagem;
  };
  const std::vector<Caso> casos = {
      {"a store file", "E12.DAT", [&] { EXPECT_EQ(GravaRegistroRFD(b, imagens, kTipoE12, 0), 1); },
       "Impossivel Gravar "},
      {"a document file", "RFD000001",
       [&] { EXPECT_TRUE(AnexaDocumentoRFD("RFD000001", "linha")); }, "Impossivel Gravar "},
      {"a store file deleted", "E12.DAT", [&] { ApagaArquivoRegistrosRFD(kTipoE12); },
       "Erro ao apagar "},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.descricao);
    fs::remove_all(host.Root() + "/host/RFDTEMP");
    // One store for each case, ended before the next case removes the folder.
    ArmazemRFDEmMemoria armazem;
    // Waiting in memory beside the blocked file, to show that one failure does not stop the rest.
    EXPECT_EQ(GravaRegistroRFD(b, imagens, kTipoE21, 0), 1);
    caso.opera();
    // Writing inside it turns the name into a folder that is not empty, which can be neither
    // written as a file nor deleted like one. It can be done after the operation because the disk
    // is not touched until Descarrega.
    host.Write(Arquivo(caso.bloqueado) + "/DENTRO", "x");
    // Called directly because it returns the message, which the end of the object could not hand
    // back.
    EXPECT_EQ(armazem.Descarrega(), caso.mensagem + host.Host() + "/RFDTEMP/" + caso.bloqueado);
    EXPECT_TRUE(host.Exists(Arquivo("E21.DAT"))) << "the other files are still written";
  }
}

}  // namespace
