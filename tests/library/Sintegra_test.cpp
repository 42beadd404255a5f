// The Sintegra file: its rules (ICMS, period, 60A sums), the text path's lines, the assembly, and
// the binary export over an ATO COTEPE file of a month the emulator printed, every file checked
// by the named checks and compared with what the model's month must give.
#include "files/Sintegra.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "emulator/TapeScenario.h"
#include "files/SintegraRFD.h"
#include "records/LeituraMF.h"
#include "sarvo.h"
#include "support/HostFolder.h"
#include "support/LibraryOnEmulator.h"
#include "support/RfdDeriver.h"
#include "support/SintegraFile.h"
#include "support/TextLines.h"

namespace {

using namespace sarvo;
using emulator::Fault;
using testing_support::CheckSintegraFile;
using testing_support::CrLfLines;
using testing_support::FieldB;
using testing_support::FieldZ;

// Tests the Sintegra file at three levels. The rule tests call the tax, period and 60A functions
// directly. MontagemTest writes a keyed SINT.TXT by hand and has MontaArquivoSintegra sort it,
// drop the repeats and write SINTEGRA.TXT without the keys. SintegraBinarioTest loads the library
// on an emulated printer that has printed a month, writes an ATO file from that month or by hand,
// and calls the exported functions on it. CheckSintegraFile returns the complaints it has, so an
// empty list means that the file passed.
#define EXPORT(name) lib.Export<decltype(name)>(#name)

TEST(SintegraRules, IcmsCutsTheRateToWholePercentFromOneMillionCents) {
  struct Caso {
    // Amounts are in cents and rates in hundredths of a percent. Just below the limit 1825 counts
    // in full, 999999 * 1825 / 10000 = 182499.8, cut to 182499; from 1000000 it counts as 1800 and
    // gives 180000. In the last row a plain product of rate and base, about 1.2e19, would not fit
    // in int64_t.
    int64_t aliquota, base, icms;
  } casos[] = {
      {1800, 10000, 1800},     {1825, 999999, 182499}, {1825, 1000000, 180000},
      {1825, 2500000, 450000}, {0, 5000, 0},           {1200, 9999999999999999, 1199999999999999},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.aliquota) + " " + std::to_string(caso.base));
    EXPECT_EQ(CalculaImposto(caso.aliquota, caso.base), caso.icms);
  }
}

TEST(SintegraRules, PeriodRunsFromTheFirstOfTheEarliestToTheLastOfTheLatestMonth) {
  struct Caso {
    std::vector<const char*> meses;
    const char* periodo;
  } casos[] = {
      {{"200902"}, "2009020120090228"},
      {{"200802"}, "2008020120080229"},
      {{"202404", "202401", "202403"}, "2024010120240430"},
      {{"202412", "202501"}, "2024120120250131"},
  };
  for (const Caso& caso : casos) {
    std::string periodo;
    // The period is widened in place, starting from an empty string. With 202404, 202401 and
    // 202403, the second month moves the start back and the third, lying inside, changes nothing.
    for (const char* mes : caso.meses) PeriodoSintegra(mes, periodo);
    EXPECT_EQ(periodo, caso.periodo);
  }
  // A month outside 1 to 12 has no last day and gives 0.
  EXPECT_EQ(UltimoDiaMes(0, 2024), 0);
  EXPECT_EQ(UltimoDiaMes(13, 2024), 0);
  EXPECT_EQ(UltimoDiaMes(9, 2024), 30);
}

TEST(SintegraRules, SomaValor60AAddsToTheValueAndKeepsTheWidth) {
  std::string linha = Linha60A("20240305", "SV01", "ISS ", "700");
  // 700 + 999999999299 is 999999999999, the largest value that the 12 digits hold, so the sum
  // fills the field without pushing the blanks after it.
  SomaValor60A(linha, 999999999299);
  EXPECT_EQ(linha.size(), 138u);
  EXPECT_EQ(linha.substr(47, 12), "999999999999");
  EXPECT_EQ(linha.substr(59), std::string(79, ' '));
}

// The assembly over a SINT.TXT written by hand.
class MontagemTest : public testing::Test {
 protected:
  void SetUp() override {
    b.SintegraAtivo = true;
    c.imagens.e02.cnpj = "12345678000195";
    c.imagens.e02.ie = "111222333";
    // Each unwanted byte becomes one blank, so the width stays: CR LF gives two, the six bytes
    // from DEL to 9D give six, and C7 is kept. The name also contains 60R, the code of a record
    // type.
    c.empresa.razaoSocial = "LOJA 60R\r\nLTDA\x7F\x81\x8D\x8F\x90\x9D\xC7";
    c.empresa.municipio = "SAO PAULO";
    c.empresa.uf = "SP";
    // Must follow the assignments above, as c is all it is given to build records 10 and 11 from.
    MontaRegistros10e11(c);
  }
  // The lines go out in the order given, so a test can hand the assembly an unsorted file.
  void Escreve(const std::vector<std::string>& linhas) {
    std::string texto;
    for (const std::string& linha : linhas) texto += linha + "\r\n";
    host.Write("host/RFDTEMP/SINT.TXT", texto);
  }
  std::string Arquivo() const { return host.Read("host/RFDTEMP/SINTEGRA.TXT"); }

  testing_support::HostFolder host;
  Biblioteca b;
  ConversaoRFD c;
};

TEST_F(MontagemTest, CompanyTextsWithControlBytesOrSixtyRDoNotBreakTheFile) {
  // The 60A is written ahead of the 60M on purpose. Their keys end in 03 and 02, so sorting has to
  // swap them.
  Escreve({Linha60A("20240305", "SV01", "1800", "100"),
           "022024030502" + std::string("60M20240305") + FieldB("SV01", 20) + "001" + "2D" +
               "000001000009000001001" + FieldZ("500", 16) + FieldZ("900", 16) +
               std::string(37, ' ')});
  ASSERT_EQ(MontaArquivoSintegra(b, c, std::string(16, '0')), 1);
  const std::string arquivo = Arquivo();
  EXPECT_EQ(CheckSintegraFile(arquivo), std::vector<std::string>{});
  const std::vector<std::string> linhas = CrLfLines(arquivo);
  // Records 10, 11, 60M, 60A and 90: two lines of SINT.TXT and three that the assembly adds.
  ASSERT_EQ(linhas.size(), 5u);
  // DEL and the bytes cp1252 leaves undefined go too; a letter of cp1252 stays.
  EXPECT_EQ(linhas[0].substr(30, 22), "LOJA 60R  LTDA      \xC7 ");
  EXPECT_EQ(linhas[2].substr(0, 3), "60M");
  EXPECT_EQ(linhas[3].substr(0, 3), "60A");
}

TEST_F(MontagemTest, RepeatsAreDroppedAndTheFileNeedsAnActiveRun) {
  const std::string r75a =
      "0420240305077520240305"
      "20240305" +
      FieldB("789", 14) + std::string(8, ' ') + FieldB("CAFE", 53) + FieldB("KG", 6) +
      "00000180000000" + std::string(13, '0');
  std::string r75b = r75a;
  // 40 is where the description starts in the record, after 2 + 8 + 8 + 14 + 8 characters, and the
  // new text is as long as the old, so the width stays. Of the two 75 lines the first is the one
  // kept.
  r75b.replace(12 + 40, 4, "CAFF");  // same dates and product, other description
  Escreve({Linha60A("20240305", "SV01", "1800", "100"), Linha60A("20240305", "SV01", "1800", "100"),
           r75a, r75b});
  b.SintegraAtivo = false;
  // Without an active run the call still returns 1, so the result does not tell whether a file was
  // written.
  ASSERT_EQ(MontaArquivoSintegra(b, c, std::string(16, '0')), 1);
  EXPECT_FALSE(host.Exists("host/RFDTEMP/SINTEGRA.TXT"));
  b.SintegraAtivo = true;
  ASSERT_EQ(MontaArquivoSintegra(b, c, std::string(16, '0')), 1);
  const std::string arquivo = Arquivo();
  EXPECT_EQ(CheckSintegraFile(arquivo), std::vector<std::string>{});
  const std::vector<std::string> linhas = CrLfLines(arquivo);
  ASSERT_EQ(linhas.size(), 5u);  // 10, 11, one 60A, one 75, 90
  EXPECT_EQ(linhas[3], r75a.substr(12));
  // No 60M: the period given.
  EXPECT_EQ(linhas[0].substr(107, 16), std::string(16, '0'));
}

// A record repeated under two keys, apart in SINT.TXT, meets itself only once the records from
// 60R on are sorted again: record 90 counts the file as written, the repeat left out.
TEST_F(MontagemTest, Record90CountsWhatTheFileHoldsAfterTheRepeatsAreGone) {
  // Builds the record without its key. It holds the month and not the day, so the same text can
  // stand under keys of different days.
  auto r60R = [](const char* codigo) {
    return "60R032024" + FieldB(codigo, 14) + FieldZ("1000", 13) + FieldZ("500", 16) +
           FieldZ("500", 16) + "1800" + std::string(54, ' ');
  };
  // The three 60R keys carry the dates 20240304, 20240305 and 20240306, so sorting by key leaves
  // product 790 between the two equal lines for 789.
  Escreve(
      {"022024030502" + std::string("60M20240305") + FieldB("SV01", 20) + "001" + "2D" +
           "000001000009000001001" + FieldZ("500", 16) + FieldZ("900", 16) + std::string(37, ' '),
       "032024030404" + r60R("789"), "032024030504" + r60R("790"), "032024030604" + r60R("789")});
  ASSERT_EQ(MontaArquivoSintegra(b, c, std::string(16, '0')), 1);
  const std::string arquivo = Arquivo();
  EXPECT_EQ(CheckSintegraFile(arquivo), std::vector<std::string>{});
  const std::vector<std::string> linhas = CrLfLines(arquivo);
  ASSERT_EQ(linhas.size(), 6u);  // 10, 11, 60M, two 60R, 90
  EXPECT_EQ(linhas[3], r60R("789"));
  EXPECT_EQ(linhas[4], r60R("790"));
  // Read in pairs of type and count: type 60 has 3 lines (the 60M and two 60R), type 75 has none,
  // and 99 gives all 6 lines, record 90 itself included.
  EXPECT_EQ(linhas[5].substr(30, 30), "600000000375000000009900000006");
}

// The binary export on the library, over the ATO file of an emulated month.
class SintegraBinarioTest : public testing::Test {
 protected:
  void SetUp() override {
    lib.Load("SARVO_KYT", "", "[ECF]\r\nUF=SP\r\n");
    lib.Model([&](emulator::PrinterModel& m) {
      m.SetInteger("COO", 10);
      // A failed ASSERT leaves only this lambda, with rfd still empty; googletest then skips the
      // test body because SetUp had a fatal failure.
      ASSERT_TRUE(emulator::PrintSintegraMonth(m, {4, 3, 2024}));
      rfd = testing_support::RfdLinesOfZs(m, 1, static_cast<int>(m.Count("CRZ")));
      identificacao = testing_support::ExpectedIdentificationLines(m, 1, false, {});
    });
  }

  // E01 of the model, an E02 of the user, the documents of every Z.
  std::string Ato(const std::vector<std::string>& documentos) const {
    // The E01 has to be the first line: the test of a source without E01 makes its file by cutting
    // off everything up to the first line break.
    std::string texto = identificacao.at(1) + "\r\n" + E02(rfd.grandTotals.back()) + "\r\n";
    for (const std::string& linha : documentos) texto += linha + "\r\n";
    return texto;
  }
  // The grand total of the file: that at the end of its last Z.
  static std::string E02(const std::string& gt) {
    return "E02" + FieldB("SV010000000000000001", 20) + " " + FieldB("SARVO KYT", 20) +
           "12345678000195" + "00000111222333" + FieldB("LOJA", 40) + FieldB("RUA A", 120) +
           "20240301" + "080000" + "000001" + FieldZ(gt, 18) + "01";
  }

  int32_t Gera(int32_t flags, const std::string& origem, const std::string& destino) {
    const char* const* e = testing_support::kSintegraCompany;
    // EXPORT takes the function type and the symbol name from the same word, so a call cannot pair
    // one function's name with another's signature.
    return EXPORT(Sarvo_RelatorioSintegraMFDBinario)(flags, origem.c_str(), destino.c_str(), e[0],
                                                     e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8],
                                                     e[9]);
  }

  testing_support::SintegraRun Run(bool com60) const {
    testing_support::SintegraRun run;
    run.binary = true;
    // The three optional records are expected together or not at all, which matches the only flags
    // that this is used with, 0 and 0x1C.
    run.with60D = run.with60I = run.with60R = com60;
    // The numbers are those of the E02 above, the IE without the zeros that fill it to 14 digits
    // there.
    testing_support::SetCompany(run, "12345678000195", "111222333");
    run.grandTotals = rfd.grandTotals;  // each Z's own, as its print gave it
    return run;
  }

  // The file is checked twice: for its form by the named checks, then record by record against
  // what the printed month must give.
  void Compara(const std::string& arquivo, const testing_support::SintegraRun& run) {
    EXPECT_EQ(CheckSintegraFile(arquivo), std::vector<std::string>{});
    testing_support::ExpectSintegraRecords(
        arquivo, testing_support::ExpectedSintegraRecords(rfd.lines, rfd.firstCoo, 1, run));
  }

  testing_support::LibraryOnEmulator lib;
  testing_support::ModelRfdLines rfd;
  std::vector<std::string> identificacao;
};

TEST_F(SintegraBinarioTest, AMonthWithoutAndWithTheOptionalRecords) {
  lib.host.Write("host/ATO.TXT", Ato(rfd.lines));
  // 0 has to come before 0x1C: the options stay on once set, so in the other order the run with 0
  // would still write the optional records.
  for (int32_t flags : {0, 0x1C}) {
    SCOPED_TRACE(flags);
    ASSERT_EQ(Gera(flags, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/SAIDA.TXT"), 1);
    Compara(lib.host.Read("host/SAIDA.TXT"), Run(flags != 0));
  }
}

// Record 10 names the state: a SARVO.INI without [ECF] UF (or a blank one) makes no file at all,
// in either export, and the message names the setting.
TEST_F(SintegraBinarioTest, WithoutTheStateNoExportGeneratesAnything) {
  lib.host.Write("host/ATO.TXT", Ato(rfd.lines));
  const std::string ini = lib.host.ReadIni();
  // Cuts the file from [ECF] to its end, so the first case has no such section and the second one
  // has it with a blank UF.
  const std::string semUF = ini.substr(0, ini.find("[ECF]"));
  const char* const* e = testing_support::kSintegraCompany;
  for (const std::string& ecf : {std::string(), std::string("[ECF]\r\nUF=  \r\n")}) {
    SCOPED_TRACE(ecf);
    lib.host.WriteIni(semUF + ecf);
    // Empties the list of sent commands, so that the check at the end of the loop sees only what
    // the two exports send.
    lib.Sent();
    const int32_t resultados[] = {
        Gera(0x1C, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/BIN.TXT"),
        EXPORT(Sarvo_RelatorioSintegraMFD)(0x1C, (lib.host.Host() + "/MES.TXT").c_str(), "03",
                                           "2024", e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7],
                                           e[8], e[9])};
    for (int32_t resultado : resultados) EXPECT_EQ(resultado, 0);
    // The elements of a braced list are evaluated in order, so this is the error left by the
    // second export.
    EXPECT_EQ(lib.UltimoErro().codigo, -7);
    EXPECT_EQ(lib.UltimoErro().mensagem, "Parametro invalido: [ECF] UF em SARVO.INI");
    EXPECT_FALSE(lib.host.Exists("host/BIN.TXT"));
    EXPECT_FALSE(lib.host.Exists("host/MES.TXT"));
    EXPECT_FALSE(lib.host.Exists("host/RFDTEMP/SINT.TXT"));
    EXPECT_THAT(lib.Sent(), testing::IsEmpty());
  }
}

// A link planted as RFDTEMP/SINT.TXT: the run appends nothing to the file it points at and fails
// naming it.
TEST_F(SintegraBinarioTest, AWorkingFileThatIsALinkIsNeverAppendedTo) {
  lib.host.Write("host/ATO.TXT", Ato(rfd.lines));
  lib.host.Write("host/ALVO.TXT", "alvo\r\n");
  // The folder is made here because the link has to be in place before the library's first run.
  std::filesystem::create_directories(lib.host.Host() + "/RFDTEMP");
  const std::string link = lib.host.Host() + "/RFDTEMP/SINT.TXT";
  std::filesystem::create_symlink(lib.host.Host() + "/ALVO.TXT", link);
  // The export itself returns 0; the code -8 and the path are found only in the last error.
  EXPECT_EQ(Gera(0x1C, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/S.TXT"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, -8);
  EXPECT_EQ(lib.UltimoErro().mensagem, "Impossivel Gravar " + link);
  EXPECT_EQ(lib.host.Read("host/ALVO.TXT"), "alvo\r\n");
  EXPECT_FALSE(lib.host.Exists("host/S.TXT"));
}

TEST_F(SintegraBinarioTest, TheOptionsStayOnOnceSet) {
  lib.host.Write("host/ATO.TXT", Ato(rfd.lines));
  ASSERT_EQ(Gera(0x04, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/A.TXT"), 1);
  ASSERT_EQ(Gera(0, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/B.TXT"), 1);
  // 0x04 turns the 60D records on in the first run, and the second passes 0 and still has them.
  EXPECT_FALSE(
      testing_support::LinesStartingWith(CrLfLines(lib.host.Read("host/B.TXT")), "60D").empty());
}

TEST_F(SintegraBinarioTest, AHandEditedFileSumsServiceTotalsAndLeavesSurchargesOut) {
  // One Z: two equal ISS totalizers, the surcharges AT and AS, a cancelled coupon.
  const std::string cabecalho =
      FieldB("SV010000000000000001", 20) + " " + FieldB("SARVO KYT", 20) + "01";
  auto e13 = [&](const char* nome, const char* valor) {
    return "E13" + cabecalho + "000001" + FieldB(nome, 7) + FieldZ(valor, 13);
  };
  // This is Z 1, with COO 9. As no Z comes before it, its first COO is known to be 1.
  const std::string e12 = "E12" + cabecalho + "000001" + "000009" + "000001" + "20240304" +
                          "20240304" + "220000" + FieldZ("5000", 14) + "N";
  // The S marks the coupon as cancelled. The E14 has the numbers 3 and 7 and the E15 the same two
  // in the opposite order, so the item belongs to this coupon.
  const std::string e14 = "E14" + cabecalho + "000003" + "000007" + "20240304" +
                          FieldZ("1000", 14) + FieldZ("0", 13) + "V" + FieldZ("0", 13) + "V" +
                          FieldZ("1000", 14) + "S" + FieldZ("0", 13) + "A" + FieldB("", 40) +
                          FieldZ("", 14);
  // The item's own flag is N and its totalizer 01T1800, so the CANC expected below can come only
  // from the coupon.
  const std::string e15 = "E15" + cabecalho + "000007" + "000003" + "001" + FieldB("789", 14) +
                          FieldB("CAFE", 100) + "0001000" + "UN " + "00001000" + "00000000" +
                          "00000000" + FieldZ("1000", 14) + FieldB("01T1800", 7) + "N" + "0000000" +
                          FieldZ("", 13) + FieldZ("", 13) + "T" + "32";
  lib.host.Write("host/ATO.TXT", Ato({e14, e15, e12, e13("FS1", "700"), e13("IS1", "700"),
                                      e13("AT", "50"), e13("AS", "60"), e13("01T1800", "2000")}));
  // 0x08 turns on the 60I records, which show how the cancelled item is coded.
  ASSERT_EQ(Gera(0x08, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/SAIDA.TXT"), 1);
  const std::string arquivo = lib.host.Read("host/SAIDA.TXT");
  EXPECT_EQ(CheckSintegraFile(arquivo), std::vector<std::string>{});
  const std::vector<std::string> linhas = CrLfLines(arquivo);
  std::vector<std::string> codigos;
  for (const std::string& linha : testing_support::LinesStartingWith(linhas, "60A")) {
    codigos.push_back(linha.substr(31, 16));
  }
  // The two services give 700 + 700 = 1400 in one ISS line, and the 50 of AT and the 60 of AS
  // appear nowhere. The offset is 31 here, and not 43, because the final file has no keys.
  EXPECT_EQ(codigos, (std::vector<std::string>{"1800000000002000", "ISS 000000001400"}));
  const std::vector<std::string> itens = testing_support::LinesStartingWith(linhas, "60I");
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].substr(94, 4), "CANC");
  // First COO of the first Z: 1, without asking the printer.
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "60M").at(0).substr(36, 6), "000001");
}

// Each 60M carries the grand total at the end of its own Z: the file's less the gross sales of
// the Zs after it, back to a gap in the Z numbers (before it, the file's own).
TEST_F(SintegraBinarioTest, Each60MCarriesTheGrandTotalOfItsOwnZ) {
  const std::string cabecalho =
      FieldB("SV010000000000000001", 20) + " " + FieldB("SARVO KYT", 20) + "01";
  // The CRZ also serves as the COO and as the day of March, which gives each Z its own date but
  // allows only numbers from 1 to 9.
  auto e12 = [&](int crz, int64_t bruta) {
    const std::string n = FieldZ(std::to_string(crz), 6);
    return "E12" + cabecalho + n + n + "000001" + "2024030" + std::to_string(crz) + "2024030" +
           std::to_string(crz) + "220000" + FieldZ(std::to_string(bruta), 14) + "N";
  };
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, int64_t>> reducoes;  // CRZ, gross sales
    // From the file's 100000, Z 4 sold 1100, so Z 3 ended at 98900; Z 3 sold 7000, so Z 2 ended at
    // 91900. In the second case the gap at 3 leaves both Z 1 and Z 2 with 100000. In the third,
    // taking 200000 off would go below zero, so Z 1 keeps 100000 too.
    std::vector<std::string> totais;                // of the 60M, by date
  } casos[] = {
      {"Zs one after the other",
       {{2, 5000}, {3, 7000}, {4, 1100}},
       {"0000000000091900", "0000000000098900", "0000000000100000"}},
      {"Z 3 missing",
       {{1, 1000}, {2, 2000}, {4, 4000}},
       {"0000000000100000", "0000000000100000", "0000000000100000"}},
      {"a gross sale above the file's grand total",
       {{1, 1000}, {2, 200000}},
       {"0000000000100000", "0000000000100000"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::string texto = identificacao.at(1) + "\r\n" + E02("100000") + "\r\n";
    // The Zs are written from the last to the first, while the totals are expected by date, so the
    // order must come from sorting and not from the source.
    for (auto it = caso.reducoes.rbegin(); it != caso.reducoes.rend(); ++it) {
      texto += e12(it->first, it->second) + "\r\n";
    }
    lib.host.Write("host/ATO.TXT", texto);
    ASSERT_EQ(Gera(0, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/SAIDA.TXT"), 1);
    const std::string arquivo = lib.host.Read("host/SAIDA.TXT");
    EXPECT_EQ(CheckSintegraFile(arquivo), std::vector<std::string>{});
    std::vector<std::string> totais;
    for (const std::string& linha : testing_support::LinesStartingWith(CrLfLines(arquivo), "60M")) {
      // The grand total starts at 73, right after the 16 digits of the gross sales, which start at
      // 57.
      totais.push_back(linha.substr(73, 16));
    }
    EXPECT_EQ(totais, caso.totais);
  }
}

TEST_F(SintegraBinarioTest, AMissingSourceOrAnUnwritableDestinationFails) {
  // A file already at the destination must survive each run that fails because of its source.
  lib.host.Write("host/SAIDA.TXT", "old");
  EXPECT_EQ(Gera(0, lib.host.Host() + "/FALTA.TXT", lib.host.Host() + "/SAIDA.TXT"), -8);
  EXPECT_EQ(lib.UltimoErro().codigo, -8);
  EXPECT_EQ(lib.UltimoErro().mensagem, "Erro no Arquivo Origem");
  EXPECT_EQ(lib.host.Read("host/SAIDA.TXT"), "old");
  // A file that is no ATO COTEPE file: without its E01 or its E02.
  const std::string completo = Ato(rfd.lines);
  const std::string semE01 = completo.substr(completo.find("\r\n") + 2);
  for (const std::string& origem : {std::string("texto qualquer\r\n"), semE01}) {
    lib.host.Write("host/ATO.TXT", origem);
    EXPECT_EQ(Gera(0, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/SAIDA.TXT"), -8);
    EXPECT_EQ(lib.UltimoErro().mensagem, "Erro no Arquivo Origem");
    EXPECT_EQ(lib.host.Read("host/SAIDA.TXT"), "old");
  }

  lib.host.Write("host/ATO.TXT", Ato(rfd.lines));
  const std::string destino = lib.host.Host() + "/NAO/EXISTE/SAIDA.TXT";
  // A destination that cannot be written returns 0, unlike a bad source, which returns -8; the
  // last error has the code -8 in both cases.
  EXPECT_EQ(Gera(0, lib.host.Host() + "/ATO.TXT", destino), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, -8);
  EXPECT_NE(lib.UltimoErro().mensagem.find(destino), std::string::npos)
      << lib.UltimoErro().mensagem;
}

// Printer off: one read is tried, the other Zs take their own COO, and the run ends without the
// read's error; control bytes of a description reach no record.
TEST_F(SintegraBinarioTest, APrinterThatDoesNotAnswerIsAskedOnce) {
  const std::string cabecalho =
      FieldB("SV010000000000000001", 20) + " " + FieldB("SARVO KYT", 20) + "01";
  auto e12 = [&](const char* crz, const char* coo) {
    return "E12" + cabecalho + crz + coo + "000001" + "20240304" + "20240304" + "220000" +
           FieldZ("5000", 14) + "N";
  };
  // The length 8 is given because the text has a zero byte inside, where a plain C string would
  // end. The literal is split after \x01 because the F and E that follow would be read as part of
  // the escape.
  const std::string e15 = "E15" + cabecalho + "000007" + "000003" + "001" + FieldB("789", 14) +
                          FieldB(std::string("CA\x01"
                                             "FE\x1A\0X",
                                             8),
                                 100) +
                          "0001000" + "UN " + "00001000" + "00000000" + "00000000" +
                          FieldZ("1000", 14) + FieldB("01T1800", 7) + "N" + "0000000" +
                          FieldZ("", 13) + FieldZ("", 13) + "T" + "32";
  // The file starts at Z 2, so its first COO depends on Z 1, which the file does not have. That is
  // the one value asked of the printer, COOReducao[1].
  lib.host.Write("host/ATO.TXT", Ato({e15, e12("000002", "000009"), e12("000003", "000019"),
                                      e12("000004", "000029")}));
  lib.printer.AddFault("LeInteiro", 0, Fault::Silent());
  lib.Sent();
  ASSERT_EQ(Gera(0, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/SAIDA.TXT"), 1);
  EXPECT_EQ(lib.Sent(), (std::vector<std::string>{"LeInteiro;NomeInteiro=\"COOReducao[1]\""}));
  // The unanswered read must leave no trace: the run returns 1 and the last error is 0.
  EXPECT_EQ(lib.UltimoErro().codigo, 0);
  const std::vector<std::string> linhas = CrLfLines(lib.host.Read("host/SAIDA.TXT"));
  const std::vector<std::string> itens = testing_support::LinesStartingWith(linhas, "75");
  ASSERT_EQ(itens.size(), 1u);
  // Each of the three control bytes becomes a blank, so the description keeps its 8 characters,
  // and the X after the zero byte is not lost.
  EXPECT_EQ(itens[0].substr(40, 53), FieldB("CA FE  X", 53));
}

TEST_F(SintegraBinarioTest, ApagaFilesDeletesTheWorkFiles) {
  lib.host.Write("host/ATO.TXT", Ato(rfd.lines));
  ASSERT_EQ(Gera(0, lib.host.Host() + "/ATO.TXT", lib.host.Host() + "/SAIDA.TXT"), 1);
  // A run leaves both work files behind. Asserting that they exist first keeps the checks after
  // the call from passing on files that never were there.
  ASSERT_TRUE(lib.host.Exists("host/RFDTEMP/SINT.TXT"));
  ASSERT_TRUE(lib.host.Exists("host/RFDTEMP/SINTEGRA.TXT"));
  EXPECT_EQ(EXPORT(Sintegra_ApagaFiles)(), 1);
  EXPECT_FALSE(lib.host.Exists("host/RFDTEMP/SINT.TXT"));
  EXPECT_FALSE(lib.host.Exists("host/RFDTEMP/SINTEGRA.TXT"));
}

// The 60M and 60A lines of the last Z (Sarvo_RegistrosTipo60) pass the record checks too.
TEST_F(SintegraBinarioTest, TheLastZLinesAreWholeRecords) {
  ASSERT_EQ(EXPORT(Sarvo_RegistrosTipo60)(), 1);
  const std::string retorno = lib.Retorno();
  // Only these three checks apply, as the text has lines of the 60 type alone, without the records
  // 10, 11 and 90 of a whole file.
  EXPECT_EQ(testing_support::CheckSintegraFile(retorno, {"Width126", "NoRepeats", "Digits"}),
            std::vector<std::string>{});
  EXPECT_EQ(CrLfLines(retorno).at(0).substr(0, 11), "60M20240307");
}

}  // namespace
