// The RFD records from the fiscal-memory report (the emulator's complete reading and the
// fixture LEITMF.TXT of the records tests), the E11 counters (printer and storage file), E00 from
// [SoftwareHouse], and the closing steps when the report's download fails.
#include "files/MemoriaFiscalRFD.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emulator/PrinterModel.h"
#include "files/ArquivoRFD.h"
#include "files/ConversaoRFD.h"
#include "support/ConversaoPreparada.h"
#include "support/CorbexLibraryTest.h"
#include "support/HostFolder.h"
#include "support/TextLines.h"

namespace {

using namespace sarvo;
using emulator::Fault;
using testing::ElementsAre;
using testing::HasSubstr;

// The text that stands between the record type and the fields in the records expected below.
const std::string& kId = testing_support::kIdConversao;
using testing_support::PreparaConversao;

TEST(LeContadoresArquivoE11, StorageFileOrNothing) {
  testing_support::HostFolder host;
  Biblioteca b;
  std::string texto = "old";
  // A missing file is not an error: the result is 1 and the old text is emptied, so the caller
  // tells "no counters" by the empty text and a bad file by the result 0.
  EXPECT_EQ(LeContadoresArquivoE11(b, "5", texto), 1);
  EXPECT_EQ(texto, "");
  // The Z number "5" is padded to four digits in the file name. The line holds 74 characters: 60
  // digits of counters and total, the date as ddmmyyyy and the time as hhmmss.
  host.Write("host/RFDTEMP/E11_0005.TXT",
             "000005000002000041000003000030"
             "000001"
             "000000"
             "000000000000123456"
             "05032024"
             "221005\r\n");
  EXPECT_EQ(LeContadoresArquivoE11(b, "5", texto), 1);
  // The record form has 92 characters: 12 zeros go in after the first 30 digits, six more come
  // before the 18-digit field, and the date is turned round from 05032024 to 20240305.
  EXPECT_EQ(texto,
            "000005000002000041000003000030"
            "000000000000"
            "000001"
            "000000"
            "000000"
            "000000000000123456"
            "20240305"
            "221005");

  // A short line, or letters among the digits, would put letters in numeric fields; a date or
  // time that never was would name a day no Z could have.
  const std::string contadores = "000005000002000041000003000030000001000000000000000000123456";
  const std::string valida = contadores + "05032024221005";
  // Apart from the empty line, each case breaks one rule of the valid line: 73 characters instead
  // of 74, a letter, 31 February, day 00, month 13, 29 February in a year that is not a leap year,
  // hour 24, minute 60 and second 60.
  for (const std::string& linha :
       {valida.substr(0, 73), "00000A" + valida.substr(6), std::string(),
        contadores + "31022024221005", contadores + "00032024221005", contadores + "05132024221005",
        contadores + "29022023221005", contadores + "05032024241005", contadores + "05032024226005",
        contadores + "05032024221060"}) {
    SCOPED_TRACE(linha);
    host.Write("host/RFDTEMP/E11_0005.TXT", linha + "\r\n");
    EXPECT_EQ(LeContadoresArquivoE11(b, "5", texto), 0);
    EXPECT_EQ(b.UltimoErro, -8);
    EXPECT_EQ(b.MensagemErro, "Arquivo invalido: " + host.Host() + "/RFDTEMP/E11_0005.TXT");
  }
}

TEST(MontaE00, SoftwareHouseKeysOrZerosAndBlanks) {
  testing_support::HostFolder host;
  ConversaoRFD c;
  PreparaConversao(c);
  host.WriteIni("[Sistema]\r\nModeloImp=SARVO_KYT\r\n");
  MontaE00(c);
  // Without a [SoftwareHouse] section the numeric fields are zeros and the texts blanks. The parts
  // add up to offset 73 for the COO, 79 for the application number, 81 for the 42 digits and 123
  // for the blanks; the second half of the test cuts the line at these offsets. The underscore of
  // the model setting comes out as a blank.
  EXPECT_EQ(LinhaRFD(c.imagens.e00),
            "E00"
            "SV0123456789        "
            " "
            "01"
            "ECF-IF "
            "SARVO" +
                std::string(15, ' ') +
                "SARVO KYT           "
                "000000"
                "00" +
                std::string(42, '0') + std::string(174, ' '));

  host.WriteIni(
      "[SoftwareHouse]\r\nCNPJ=98.765.432/0001-10\r\nIE=ISENTO 123\r\nCOO=1234567\r\n"
      "NumeroAplicativo=123456\r\nRazaoSocial=SOFT LTDA\r\nVersao=2.0.0.0.0.0.1\r\n");
  // The same conversion is filled a second time, so the new keys have to replace the zeros and
  // blanks of the first call.
  MontaE00(c);
  const std::string linha = LinhaRFD(c.imagens.e00);
  EXPECT_EQ(linha.substr(73, 6), "123456");  // COO cut to 6 characters first
  EXPECT_EQ(linha.substr(79, 2), "56");      // application number: 6 characters, then Z 2
  // Both fields keep digits only and are 14 wide: the CNPJ loses its punctuation, and "ISENTO 123"
  // becomes 123 with zeros in front.
  EXPECT_EQ(linha.substr(81, 28),
            "98765432000110"
            "00000000000123");
  EXPECT_EQ(linha.substr(123, 9), "SOFT LTDA");
  // The version field is 10 characters wide, so "2.0.0.0.0.0.1" loses its last three.
  EXPECT_EQ(linha.substr(203, 10), "2.0.0.0.0.");
  // Texts that are too long are cut and short ones filled, so the record keeps its 297 characters.
  EXPECT_EQ(linha.size(), 297u);
}

// Gives the emulated printer known counters, identification and dates before the conversion is
// closed, so that the fields of the written records can be traced back to the values set here.
class FechamentoRFDTest : public testing_support::CorbexLibraryTest {
 protected:
  void SetUp() override {
    LoadWith("");
    std::filesystem::create_directories(host.Host() + "/RFD");
    // The guard lives until SetUp returns, so all the model settings below are made under it.
    auto lock = printer.Lock();
    emulator::PrinterModel& m = printer.Model();
    // Day, month, year, then the time: E11 shows them as 20240305 and 221005.
    m.SetClock({{5, 3, 2024}, {22, 10, 5}});
    m.SetInteger("CRZ", 5);
    m.SetInteger("CRO", 2);
    m.SetInteger("COO", 41);
    m.SetInteger("GNF", 3);
    m.SetInteger("CCF", 30);
    m.SetInteger("GRG", 1);
    // 123456 cents, which E11 writes as 18 digits with no decimal mark.
    m.SetMoney("GT", emulator::MoneyFromCents(123456));
    m.SetText("CNPJ", "12.345.678/0001-90");
    m.SetText("IE", "111.222.333.444");
    m.SetText("NumeroSerieMFD", "MF0123456789");
    // These three entries under index 2 make up the E09 record: number 000002, 20260103, 100000
    // and the loss flag 1 written as "S".
    m.SetDate("DataReinicio[2]", {3, 1, 2026});
    m.SetTime("HoraReinicio[2]", {10, 0, 0});
    m.SetInteger("PerdaReinicio[2]", 1);
    // These entries under index 1 make up the E10 record: number 000001, 20240305 and the COO
    // range 000001 to 000041.
    m.SetDate("DataImpressaoFita[1]", {5, 3, 2024});
    m.SetInteger("COOInicialImpressaoFita[1]", 1);
    m.SetInteger("COOFinalImpressaoFita[1]", 41);
    PreparaConversao(b.RFD);
  }

  // Splits the finished file into records, which the tests then pick by the record type at the
  // start of the line.
  std::vector<std::string> Final() {
    return testing_support::CrLfLines(host.Read("host/RFDTEMP/QV456789.53O"));
  }
};

TEST_F(FechamentoRFDTest, ReadsTheReportAndTheCountersOfTheZ) {
  ASSERT_EQ(FechaConversaoRFD(b, b.RFD, "5", false), 1) << b.MensagemErro;
  const std::vector<std::string> enviados = Sent();
  // Stops here if too little was sent, because the next check indexes the list.
  ASSERT_GE(enviados.size(), 3u);
  // The Z number passed in is used as both ends of the range, so the report covers just that
  // reduction.
  EXPECT_EQ(enviados[0],
            "EmiteLeituraMF;Destino=\"S\" LeituraSimplificada=false ReducaoInicial=5 "
            "ReducaoFinal=5");
  EXPECT_THAT(enviados, testing::Contains("LeData;NomeData=\"Data\""));

  const std::vector<std::string> linhas = Final();
  EXPECT_THAT(testing_support::LinesStartingWith(linhas, "E11"),
              ElementsAre("E11" + kId +
                          "000005000002000041000003000030"
                          "000000000000"
                          "000001"
                          "000000"
                          "000000"
                          "000000000000123456"
                          "20240305"
                          "221005"));
  // The printer holds 12.345.678/0001-90; the records carry the digits alone.
  const std::string cnpj = "12345678000190";
  EXPECT_THAT(testing_support::LinesStartingWith(linhas, "E09"), ElementsAre("E09" + kId +
                                                                             "000002"
                                                                             "20260103"
                                                                             "100000"
                                                                             "S"));
  EXPECT_THAT(testing_support::LinesStartingWith(linhas, "E10"), ElementsAre("E10" + kId +
                                                                             "000001"
                                                                             "20240305"
                                                                             "000001"
                                                                             "000041" +
                                                                             cnpj));
  EXPECT_THAT(testing_support::LinesStartingWith(linhas, "E08"),
              ElementsAre("E08" + kId + cnpj + "MF0123456789        "));
  // The date, the time and the last field are not set in SetUp: they come from the downloaded
  // report, and the record is absent when that download fails.
  EXPECT_THAT(testing_support::LinesStartingWith(linhas, "E05"), ElementsAre("E05" + kId + cnpj +
                                                                             "20260102"
                                                                             "093015"
                                                                             "0123456789"));
  EXPECT_THAT(testing_support::LinesStartingWith(linhas, "E07"), ElementsAre("E07" + kId +
                                                                             "01.00.08  "
                                                                             "20260102"));
  ASSERT_EQ(testing_support::LinesStartingWith(linhas, "E02").size(), 1u);
  // The 28 characters are the CNPJ in 14 and the IE in 14, here 12 digits and two blanks.
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E02")[0].substr(44, 28),
            cnpj + "111222333444  ");
  ASSERT_EQ(testing_support::LinesStartingWith(linhas, "E01").size(), 1u);
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E01")[0].substr(81, 34),
            "20260102"
            "093015"
            "000" +
                cnpj + "TDM");
}

TEST_F(FechamentoRFDTest, AFailedReportDownloadIsReportedAfterTheFileIsWritten) {
  // A readable report already lies in the folder. If the failed download fell back on it, the
  // record types checked below would appear in the file.
  host.Write("host/RFDTEMP/LEITMF.TXT",
             host.Read(SARVO_SOURCE_DIR "/tests/records/dados/LEITMF.TXT"));
  printer.AddFault("LeImpressao", 0, Fault::Error("8089"));
  EXPECT_EQ(FechaConversaoRFD(b, b.RFD, "5", false), 0);
  EXPECT_EQ(b.UltimoErro, 8089);  // the counters read after it do not hide it

  const std::vector<std::string> linhas = Final();
  // The counters are read from the printer apart from the report, so E11 is there even though the
  // report is not.
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E11").size(), 1u);
  for (const char* codigo : {"E02", "E05", "E06", "E07", "E08", "E09", "E10"}) {
    EXPECT_TRUE(testing_support::LinesStartingWith(linhas, codigo).empty()) << codigo;
  }
  ASSERT_EQ(testing_support::LinesStartingWith(linhas, "E01").size(), 1u);
  // E01 is written in any case; the fields that the report fills, from offset 81 on, hold zeros
  // instead: 8 for the date, 6 for the time, 3 more and 14 for the CNPJ.
  EXPECT_EQ(testing_support::LinesStartingWith(linhas, "E01")[0].substr(81, 31),
            "00000000"
            "000000"
            "000" +
                std::string(14, '0'));
}

// Unlike a failed report, which still leaves a file with fewer records, a refused counter leaves
// no file at all.
TEST_F(FechamentoRFDTest, ARefusedCounterEndsTheRunWithoutAFile) {
  printer.AddFault("LeInteiro", 0, Fault::Error("8000"));
  EXPECT_EQ(FechaConversaoRFD(b, b.RFD, "5", false), 0);
  EXPECT_FALSE(host.Exists("host/RFDTEMP/QV456789.53O"));
}

// In storage mode nothing is sent to the printer. The missing counters file counts as "no
// counters" and not as a failure, so the run returns 1 and the file has E00 but no E11.
TEST_F(FechamentoRFDTest, StorageModeWithoutCountersFileWritesNoE11) {
  b.ModoStorage = true;
  ASSERT_EQ(FechaConversaoRFD(b, b.RFD, "5", false), 1) << b.MensagemErro;
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(testing_support::LinesStartingWith(Final(), "E11").empty());
  EXPECT_EQ(testing_support::LinesStartingWith(Final(), "E00").size(), 1u);
}

}  // namespace
