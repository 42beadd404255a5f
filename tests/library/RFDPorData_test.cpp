// RFD_ConvertedaMFDData through the real libsarvo.so against the emulated printer: the Zs named by
// the fiscal-memory reading by dates, the fallback when the printer finds none, the extra Z, a
// failure in the middle of the range; and the date helpers it filters with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "emulator/TapeScenario.h"
#include "files/ConverteMFD.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"
#include "support/RfdDeriver.h"
#include "support/SintegraFile.h"
#include "support/TextLines.h"

namespace {

using emulator::Fault;
using testing::Contains;
using testing::Not;
using testing::StartsWith;
using testing_support::CrLfLines;
using testing_support::LibraryOnEmulator;
using testing_support::LinesStartingWith;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

TEST(DatasRFD, ReadDayMonthYearWhateverTheLocale) {
  std::setlocale(LC_ALL, "C.UTF-8");
  struct Comparacao {
    const char *a, *b;
    int resultado;
  } comparacoes[] = {
      {"05/03/2024", "05/03/24", 0},   {"050324", "05032024", 0},
      {"05/03/2024", "04/03/2024", 1}, {"31/12/2023", "01/01/2024", -1},
      {"05/03/2024", "", 0},           {"32/01/2024", "01/01/2024", 0},
      {"ab/cd/efgh", "01/01/2024", 0}, {"29/02/2024", "28/02/2024", 1},
      {"29/02/2023", "28/02/2023", 0},
  };
  for (const Comparacao& caso : comparacoes) {
    SCOPED_TRACE(std::string(caso.a) + " " + caso.b);
    EXPECT_EQ(sarvo::ComparaDatas(caso.a, caso.b), caso.resultado);
  }
  struct Intervalo {
    const char *data, *inicio, *fim;
    bool dentro;
  } intervalos[] = {
      {"05/03/2024", "01/03/2024", "31/03/2024", true},
      {"05/03/24", "05/03/2024", "05/03/2024", true},
      {" 05/03/2024 ", "05/03/2024", "05/03/2024", true},
      {"01/04/2024", "01/03/2024", "31/03/2024", false},
      {"05/03/2024", "01/03/2024", "", false},
      {"05/03/2024", "", "31/03/2024", false},
      {"xx/03/2024", "01/03/2024", "31/03/2024", false},
  };
  for (const Intervalo& caso : intervalos) {
    SCOPED_TRACE(std::string(caso.data) + " " + caso.inicio + " " + caso.fim);
    EXPECT_EQ(sarvo::DataNoIntervalo(caso.data, caso.inicio, caso.fim), caso.dentro);
  }
}

class RFDPorDataTest : public testing::Test {
 protected:
  void SetUp() override {
    lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\nLMFAutomatico=0\r\nPathRFD=C:\\RFD\\\r\n",
             "[ECF]\r\nUF=SP\r\n");
    std::filesystem::create_directories(lib.host.Host() + "/RFD");
  }

  // One coupon and a Z on each date, printed on it; a date given twice opens a second day on it.
  void Dias(const std::vector<emulator::Date>& datas) {
    lib.Model([&](emulator::PrinterModel& m) {
      emulator::TapeScenario dia(m);
      for (std::size_t i = 0; i < datas.size(); ++i) {
        if (i > 0 && datas[i] == datas[i - 1]) {
          m.SetIndicator("DiaFechado", 0);
        } else {
          dia.StartDay(datas[i]);
        }
        ASSERT_TRUE(dia.Coupon({{"1", "ARROZ", "KG", "1", "4,50", "0"}})) << dia.Failure();
        dia.Reduction();
      }
    });
  }

  bool EmRFDTemp(const std::string& nome) { return lib.host.Exists("host/RFDTEMP/" + nome); }

  LibraryOnEmulator lib;
};

TEST_F(RFDPorDataTest, TheReadingByDatesNamesTheZsAndOneMoreIsConverted) {
  Dias({{4, 3, 2024}, {5, 3, 2024}, {7, 3, 2024}});
  lib.host.Write("host/RFDTEMP/ANTERIOR.TXT", "x");
  lib.host.Write("host/RFDTEMP/QV999999.12O", "x");
  lib.Sent();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFDData)("04032024", "060324"), 1) << lib.UltimoErro().mensagem;
  const std::vector<std::string> enviados = lib.Sent();
  ASSERT_FALSE(enviados.empty());
  EXPECT_EQ(enviados[0],
            "EmiteLeituraMF;Destino=\"S\" LeituraSimplificada=false DataInicial=#04/03/2024# "
            "DataFinal=#06/03/2024#");
  EXPECT_NE(lib.host.Read("host/LEITMF.TXT").find("0002 05/03/2024"), std::string::npos);
  // The working files of earlier runs go; a file the library does not write stays.
  EXPECT_FALSE(EmRFDTemp("QV999999.12O"));
  EXPECT_TRUE(EmRFDTemp("ANTERIOR.TXT"));
  // Zs 1 and 2, then 3 (printed on the 7th: converted, but outside the range, so no file).
  EXPECT_THAT(enviados, Contains("LeInteiro;NomeInteiro=\"COOReducao[3]\""));
  EXPECT_THAT(enviados, Not(Contains("LeInteiro;NomeInteiro=\"COOReducao[4]\"")));
  EXPECT_TRUE(EmRFDTemp("DET_3.TXT"));
  EXPECT_TRUE(EmRFDTemp("SR000001.43O"));
  EXPECT_TRUE(EmRFDTemp("SR000001.53O"));
  EXPECT_FALSE(EmRFDTemp("SR000001.73O"));
  EXPECT_TRUE(lib.host.Exists("host/RFD/SR000001.53O"));
  // One fiscal-memory reading of a Z for the whole run.
  EXPECT_EQ(std::count_if(enviados.begin(), enviados.end(),
                          [](const std::string& e) { return e.starts_with("EmiteLeituraMF;"); }),
            2);
  // The 1001 of the Z not made yet is no error of the run.
  EXPECT_EQ(lib.UltimoErro().codigo, 0);
  EXPECT_EQ(lib.UltimoErro().mensagem, "");
}

// The emulator's own tape through the library's conversion: a coupon the tape holds without its
// footer (cut after its item), then another document and the Z, is dropped with its item whatever
// follows it; no E14 of 0,00 beside it.
TEST_F(RFDPorDataTest, ACutCouponOnThePrintersTapeIsDroppedWhateverFollows) {
  using emulator::PrinterModel;
  struct Caso {
    const char* seguinte;
    std::function<bool(emulator::TapeScenario&)> documento;
  };
  const Caso casos[] = {
      {"a managerial report",
       [](emulator::TapeScenario& dia) {
         return dia.Do("AbreGerencial", "CodGerencial=0") &&
                dia.Do("ImprimeTexto", "TextoLivre=\"linha\"") && dia.Do("EncerraDocumento");
       }},
      {"an X reading", [](emulator::TapeScenario& dia) { return dia.Do("EmiteLeituraX"); }},
      {"a coupon",
       [](emulator::TapeScenario& dia) {
         return dia.Coupon({{"2", "SAL", "UN", "1", "2,50"}});
       }},
      {"the Z", [](emulator::TapeScenario&) { return true; }},
  };
  int crz = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.seguinte);
    std::int64_t cooCortado = 0;
    lib.Model([&](PrinterModel& m) {
      emulator::TapeScenario dia(m);
      dia.StartDay({static_cast<int>(4 + crz), 3, 2024});
      ASSERT_TRUE(dia.Do("AbreCupomFiscal")) << dia.Failure();
      ASSERT_TRUE(dia.Sell({"9", "CORTADO", "UN", "1", "7,00"})) << dia.Failure();
      ASSERT_NE(m.OpenTape().image.find("CORTADO"), std::string::npos);
      // The tape ends where the coupon was cut: no total, no payment, no footer.
      cooCortado = m.Count("COO");
      m.AddPrinted({cooCortado, m.Now(), emulator::DocumentType::FiscalCoupon, "", m.OpenTape()});
      m.SetInteger("TipoDocEmEmissao", static_cast<std::int64_t>(emulator::DocumentType::None));
      m.coupon = emulator::CouponState{};
      dia.NextMinute();
      ASSERT_TRUE(caso.documento(dia)) << dia.Failure();
      dia.Reduction();
      crz = static_cast<int>(m.Count("CRZ"));
    });
    std::vector<std::string> ja;
    for (const auto& entrada : std::filesystem::directory_iterator(lib.host.Host() + "/RFD"))
      ja.push_back(entrada.path().filename().string());
    ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)(std::to_string(crz).c_str()), 1)
        << lib.UltimoErro().mensagem;
    std::string arquivo;
    for (const auto& entrada : std::filesystem::directory_iterator(lib.host.Host() + "/RFD"))
      if (std::find(ja.begin(), ja.end(), entrada.path().filename().string()) == ja.end())
        arquivo = entrada.path().filename().string();
    ASSERT_FALSE(arquivo.empty()) << "no RFD file for Z " << crz;
    char coo[7];
    std::snprintf(coo, sizeof coo, "%06lld", static_cast<long long>(cooCortado));
    const std::vector<std::string> linhas = CrLfLines(lib.host.Read("host/RFD/" + arquivo));
    EXPECT_THAT(LinesStartingWith(linhas, "E12"), testing::SizeIs(1));
    for (const std::string& linha : linhas) {
      EXPECT_EQ(linha.find("CORTADO"), std::string::npos) << linha;
      if (linha.starts_with("E14") || linha.starts_with("E15"))
        EXPECT_EQ(linha.find(coo), std::string::npos) << linha;
    }
  }
}

// A range that names no Z gives 8089 and no file; a range that is no range is refused.
TEST_F(RFDPorDataTest, RangesThatNameNoZOrAreNoRange) {
  Dias({{4, 3, 2024}, {5, 3, 2024}});
  struct Caso {
    const char* inicio;
    const char* fim;
    int32_t erro;
  };
  const Caso casos[] = {{"01032024", "03032024", 8089},
                        {"05032024", "04032024", -2},
                        {"31022024", "05032024", -2},
                        {"", "05032024", -2}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.inicio) + " " + caso.fim);
    EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)(caso.inicio, caso.fim), 0);
    EXPECT_EQ(lib.UltimoErro().codigo, caso.erro);
    EXPECT_TRUE(std::filesystem::is_empty(lib.host.Host() + "/RFD"));
    // A file export that succeeds leaves no error of the call before standing.
    for (int32_t (*apaga)() : {EXPORT(Sintegra_ApagaFiles), EXPORT(RFD_ApagaArquivos)}) {
      EXPORT(RFD_ConvertedaMFDData)(caso.inicio, caso.fim);
      EXPECT_EQ(apaga(), 1);
      EXPECT_EQ(lib.UltimoErro().codigo, 0);
      EXPECT_EQ(lib.UltimoErro().mensagem, "");
    }
  }
}

// A working folder that is a link to another folder: nothing there is deleted or written.
TEST_F(RFDPorDataTest, AnRfdtempThatIsALinkIsRefused) {
  Dias({{4, 3, 2024}});
  const std::string outra = lib.host.Host() + "/OUTRA";
  std::filesystem::create_directories(outra);
  for (const char* nome : {"DADOS.TXT", "SINT.TXT", "SINTEGRA.TXT", "LEITMF.TXT"}) {
    lib.host.Write(std::string("host/OUTRA/") + nome, "x");
  }
  std::filesystem::create_directory_symlink(outra, lib.host.Host() + "/RFDTEMP");
  const std::string mensagem = "Pasta de trabalho nao e uma pasta: " + lib.host.Host() + "/RFDTEMP";
  EXPECT_EQ(EXPORT(RFD_ApagaArquivos)(), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, -8);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)("04032024", "040324"), 0);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  EXPECT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 0);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  // The Sintegra side deleted SINT.TXT and SINTEGRA.TXT there before refusing.
  EXPECT_EQ(EXPORT(Sintegra_ApagaFiles)(), 0);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  EXPECT_EQ(EXPORT(Sarvo_RelatorioSintegraMFDBinario)(0, "ATO.TXT", "S.TXT", "", "", "", "", "", "",
                                                      "", "", "", ""),
            0);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  EXPECT_EQ(EXPORT(Sarvo_RelatorioSintegraMFD)(0, "S.TXT", "03", "2024", "", "", "", "", "", "", "",
                                               "", "", ""),
            0);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  EXPECT_EQ(EXPORT(RFD_SetaEmiteLMF_RFD)(0), 0);
  EXPECT_EQ(lib.UltimoErro().mensagem, mensagem);
  std::vector<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(outra)) {
    nomes.push_back(entrada.path().filename().string());
  }
  EXPECT_THAT(nomes,
              testing::UnorderedElementsAre("DADOS.TXT", "SINT.TXT", "SINTEGRA.TXT", "LEITMF.TXT"));
  EXPECT_TRUE(std::filesystem::is_empty(lib.host.Host() + "/RFD"));
}

TEST_F(RFDPorDataTest, AZPrintedAfterMidnightIsFoundAsTheFirstZAfterTheRange) {
  Dias({{4, 3, 2024}});
  lib.Model([&](emulator::PrinterModel& m) {
    emulator::TapeScenario dia(m);
    dia.StartDay({5, 3, 2024});
    ASSERT_TRUE(dia.Coupon({{"1", "ARROZ", "KG", "1", "4,50", "0"}})) << dia.Failure();
    m.SetClock({{6, 3, 2024}, {0, 30, 0}});
    dia.Reduction();
  });
  lib.Sent();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFDData)("05032024", "05032024"), 1) << lib.UltimoErro().mensagem;
  const std::vector<std::string> enviados = lib.Sent();
  EXPECT_THAT(enviados, Contains("LeData;NomeData=\"DataReducao[2]\""));
  // Z 3 is not made yet: its 1001 ends the run as a success.
  EXPECT_THAT(enviados, Contains("LeInteiro;NomeInteiro=\"COOReducao[3]\""));
  EXPECT_FALSE(EmRFDTemp("DET_1.TXT"));
  EXPECT_TRUE(EmRFDTemp("DET_2.TXT"));
  EXPECT_TRUE(EmRFDTemp("SR000001.53O"));
}

TEST_F(RFDPorDataTest, ARangeAfterTheLastZFindsNothingAndLeavesEverythingAsItWas) {
  Dias({{4, 3, 2024}});
  lib.host.Write("host/RFDTEMP/ANTERIOR.TXT", "x");
  EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)("01042024", "30042024"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8089);
  EXPECT_EQ(lib.UltimoErro().mensagem, "ErroCMDDataInvalida - Data solicitada inexistente.");
  EXPECT_TRUE(EmRFDTemp("ANTERIOR.TXT"));
  // The range was cleared: a conversion of its own builds the file whatever its date.
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1) << lib.UltimoErro().mensagem;
  EXPECT_TRUE(EmRFDTemp("SR000001.43O"));
}

TEST_F(RFDPorDataTest, ADayOfTwoZsConvertsBothAndTheNextOne) {
  Dias({{1, 3, 2024}, {2, 3, 2024}, {3, 3, 2024}, {4, 3, 2024}, {5, 3, 2024}, {5, 3, 2024}});
  lib.Sent();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFDData)("050324", "050324"), 1) << lib.UltimoErro().mensagem;
  EXPECT_THAT(lib.Sent(), Contains("LeInteiro;NomeInteiro=\"COOReducao[7]\""));
  EXPECT_FALSE(EmRFDTemp("DET_4.TXT"));
  EXPECT_TRUE(EmRFDTemp("DET_5.TXT"));
  EXPECT_TRUE(EmRFDTemp("DET_6.TXT"));
  EXPECT_TRUE(EmRFDTemp("SR000001.53O"));
  EXPECT_FALSE(EmRFDTemp("SR000001.43O"));
}

TEST_F(RFDPorDataTest, AConversionFailingMidRangeStopsTheRunAndRestoresTheSwitches) {
  Dias({{4, 3, 2024}, {5, 3, 2024}, {6, 3, 2024}});
  lib.printer.AddFault("EmiteLeituraFitaDetalhe", 2, Fault::Error("8003"));
  lib.Sent();
  EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)("04032024", "06032024"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8003);
  EXPECT_THAT(lib.Sent(), Not(Contains("LeInteiro;NomeInteiro=\"COOReducao[3]\"")));
  EXPECT_TRUE(EmRFDTemp("SR000001.43O"));
  EXPECT_FALSE(EmRFDTemp("SR000001.53O"));
  // EmiteLMF is on again and the range cleared: the next conversion reads its report afresh and
  // builds its file.
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("3"), 1) << lib.UltimoErro().mensagem;
  EXPECT_THAT(lib.Sent(), Contains(StartsWith("EmiteLeituraMF;")));
  EXPECT_TRUE(EmRFDTemp("SR000001.63O"));
}

TEST_F(RFDPorDataTest, AReadingRefusedForAnotherReasonEndsTheRunWithItsResult) {
  Dias({{4, 3, 2024}});
  lib.host.Write("host/RFDTEMP/ANTERIOR.TXT", "x");
  lib.printer.AddFault("EmiteLeituraMF", 1, Fault::Error("8011"));
  lib.Sent();
  EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)("04032024", "04032024"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8011);
  EXPECT_THAT(lib.Sent(), Not(Contains(StartsWith("LeData;"))));
  EXPECT_TRUE(EmRFDTemp("ANTERIOR.TXT"));
}

// A failed download of the reading is its own cause, never 8089 "Data solicitada inexistente".
TEST_F(RFDPorDataTest, AFailedDownloadOfTheReadingKeepsItsOwnError) {
  Dias({{4, 3, 2024}});
  struct Caso {
    const char* falha;
    Fault fault;
    int32_t erro;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"refused", Fault::Error("1234", "Erro", "de teste"), 1234, nullptr},
      {"no TextoImpressao", Fault::CustomReply("0", "ValorInteiro=5"), -8,
       "Resposta sem TextoImpressao"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.falha);
    for (const bool sintegra : {false, true}) {
      lib.printer.ClearFaults();
      lib.printer.AddFault("LeImpressao", 1, caso.fault);
      const int32_t resultado =
          sintegra ? EXPORT(Sarvo_RelatorioSintegraMFD)(0, "S.TXT", "03", "2024", "", "", "", "",
                                                        "", "", "", "", "", "")
                   : EXPORT(RFD_ConvertedaMFDData)("04032024", "04032024");
      EXPECT_NE(resultado, 1);
      EXPECT_EQ(lib.UltimoErro().codigo, caso.erro);
      if (caso.mensagem) EXPECT_EQ(lib.UltimoErro().mensagem, caso.mensagem);
    }
  }
}

// The monthly Sintegra run over the emulated month.
class SintegraMensalTest : public RFDPorDataTest {
 protected:
  void SetUp() override {
    RFDPorDataTest::SetUp();
    lib.Model([&](emulator::PrinterModel& m) {
      m.SetInteger("COO", 10);
      ASSERT_TRUE(emulator::PrintSintegraMonth(m, {4, 3, 2024}));
      rfd = testing_support::RfdLinesOfZs(m, 1, static_cast<int>(m.Count("CRZ")));
    });
  }

  int32_t Gera(int32_t flags, const std::string& destino, const char* mes = "3",
               const char* ano = "2024") {
    const char* const* e = testing_support::kSintegraCompany;
    return EXPORT(Sarvo_RelatorioSintegraMFD)(flags, destino.c_str(), mes, ano, e[0], e[1], e[2],
                                              e[3], e[4], e[5], e[6], e[7], e[8], e[9]);
  }

  // What the month must give: the user's CNPJ and IE as the run's RFD files carry them, each Z's
  // own grand total.
  testing_support::SintegraRun Run(bool com60) {
    testing_support::SintegraRun run;
    run.with60D = run.with60I = run.with60R = com60;
    const std::vector<std::string> e02 =
        LinesStartingWith(CrLfLines(lib.host.Read("host/RFDTEMP/SR000001.43O")), "E02");
    EXPECT_EQ(e02.size(), 1u);
    if (e02.empty()) return run;
    const std::vector<std::string> campos = testing_support::RecordFields(e02[0]);
    testing_support::SetCompany(run, campos.at(4), campos.at(5));
    run.grandTotals = rfd.grandTotals;
    return run;
  }

  testing_support::ModelRfdLines rfd;
};

TEST_F(SintegraMensalTest, TheMonthWithoutAndWithTheOptionalRecords) {
  for (int32_t flags : {0, 0x1C}) {
    SCOPED_TRACE(flags);
    ASSERT_EQ(Gera(flags, lib.host.Host() + "/SAIDA.TXT"), 1) << lib.UltimoErro().mensagem;
    const std::string arquivo = lib.host.Read("host/SAIDA.TXT");
    EXPECT_EQ(arquivo, lib.host.Read("host/RFDTEMP/SINTEGRA.TXT"));
    EXPECT_EQ(testing_support::CheckSintegraFile(arquivo), std::vector<std::string>{});
    testing_support::ExpectSintegraRecords(
        arquivo,
        testing_support::ExpectedSintegraRecords(rfd.lines, rfd.firstCoo, 1, Run(flags != 0)));
    // The Z printed after midnight of the 5th is the 5th's.
    EXPECT_THAT(LinesStartingWith(CrLfLines(arquivo), "60M20240305"), testing::SizeIs(1));
  }
}

// The books of every Z of the month agree, as a printer's do: the rate totalizers (E13, and
// Sintegra's 60A) add up to gross sales - cancellations - discounts + surcharges, the coupons'
// net totals (E14) to the same, and 60M carries E12's gross sales.
// A link planted as a working file of RFDTEMP is never written or appended through: the file it
// points at, outside RFDTEMP, stays as it was. A file the run appends to (SINT.TXT) fails the run
// naming it; the files the run deletes or replaces first lose the link, not the file behind it.
TEST_F(SintegraMensalTest, AWorkingFileThatIsALinkIsNeverWrittenThrough) {
  struct Caso {
    const char* nome;
    int32_t resultado;
  };
  const Caso casos[] = {{"SINT.TXT", 0},     {"SINTEGRA.TXT", 1}, {"RFD.DAT", 1},
                        {"LEITMF.TXT", 1},   {"DETALHE.TXT", 1},  {"ALQ_0001.TXT", 1},
                        {"E11_0001.TXT", 1}, {"DET_1.TXT", 1},    {"SR000001.43O", 1}};
  const std::string alvo = lib.host.Host() + "/ALVO.TXT";
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    lib.host.Write("host/ALVO.TXT", "alvo\r\n");
    std::filesystem::remove_all(lib.host.Host() + "/RFDTEMP");
    std::filesystem::create_directories(lib.host.Host() + "/RFDTEMP");
    const std::string link = lib.host.Host() + "/RFDTEMP/" + caso.nome;
    std::filesystem::create_symlink(alvo, link);
    EXPECT_EQ(Gera(0x1C, lib.host.Host() + "/S.TXT"), caso.resultado);
    EXPECT_EQ(lib.host.Read("host/ALVO.TXT"), "alvo\r\n");
    if (caso.resultado != 1) {
      EXPECT_EQ(lib.UltimoErro().codigo, -8);
      EXPECT_EQ(lib.UltimoErro().mensagem, "Impossivel Gravar " + link);
    }
  }
}

TEST_F(SintegraMensalTest, EveryZsBooksReconcile) {
  ASSERT_EQ(Gera(0, lib.host.Host() + "/SAIDA.TXT"), 1) << lib.UltimoErro().mensagem;
  const std::vector<std::string> sintegra = CrLfLines(lib.host.Read("host/SAIDA.TXT"));
  auto number = [](const std::string& digits) { return std::stoll(digits); };
  int reductions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(lib.host.Host() + "/RFDTEMP")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("SR")) continue;
    SCOPED_TRACE(name);
    std::string date;
    long long gross = 0, rates = 0, cancelled = 0, discounts = 0, surcharges = 0, coupons = 0;
    for (const std::string& line : CrLfLines(lib.host.Read("host/RFDTEMP/" + name))) {
      const std::vector<std::string> f = testing_support::RecordFields(line);
      if (f[0] == "E12") {
        ++reductions;
        date = f[8];
        gross = number(f[11]);
      } else if (f[0] == "E13") {
        std::string totalizer = f[6];
        while (!totalizer.empty() && totalizer.back() == ' ') totalizer.pop_back();
        const long long value = number(f[7]);
        const bool rate = totalizer.size() == 7 && (totalizer[2] == 'T' || totalizer[2] == 'S');
        if (rate || totalizer == "F1" || totalizer == "I1" || totalizer == "N1" ||
            totalizer == "FS1" || totalizer == "IS1" || totalizer == "NS1") {
          rates += value;
        } else if (totalizer == "Can-T" || totalizer == "Can-S") {
          cancelled += value;
        } else if (totalizer == "DT" || totalizer == "DS") {
          discounts += value;
        } else if (totalizer == "AT" || totalizer == "AS") {
          surcharges += value;
        }
      } else if (f[0] == "E14" && f[14] != "S") {
        coupons += number(f[13]);
      }
    }
    ASSERT_FALSE(date.empty());
    EXPECT_EQ(rates, gross - cancelled - discounts + surcharges);
    EXPECT_EQ(coupons, rates);

    long long taxed60A = 0, cancelled60A = 0, discounts60A = 0;
    int records60M = 0;
    for (const std::string& line : sintegra) {
      const std::vector<std::string> f = testing_support::SintegraFields(line);
      if (f.size() < 5 || f[1] != date) continue;
      if (f[0] == "60M") {
        ++records60M;
        EXPECT_EQ(number(f[9]), gross);
      } else if (f[0] == "60A") {
        (f[3] == "CANC" ? cancelled60A : f[3] == "DESC" ? discounts60A : taxed60A) += number(f[4]);
      }
    }
    EXPECT_EQ(records60M, 1);
    EXPECT_EQ(cancelled60A, cancelled);
    EXPECT_EQ(discounts60A, discounts);
    EXPECT_EQ(taxed60A, gross - cancelled60A - discounts60A + surcharges);
  }
  EXPECT_EQ(reductions, 3);
}

TEST_F(SintegraMensalTest, AMonthWithoutZsOfItsOwnCarriesTheMonthAsked) {
  // February: the first Z after it (4 March) and the next are converted, and left out by date.
  ASSERT_EQ(Gera(0x1C, lib.host.Host() + "/SAIDA.TXT", "2", "2024"), 1)
      << lib.UltimoErro().mensagem;
  const std::string arquivo = lib.host.Read("host/SAIDA.TXT");
  EXPECT_EQ(testing_support::CheckSintegraFile(arquivo), std::vector<std::string>{});
  const std::vector<std::string> linhas = CrLfLines(arquivo);
  ASSERT_EQ(linhas.size(), 3u);  // 10, 11, 90
  EXPECT_EQ(linhas[0].substr(107, 16), "2024020120240229");
  EXPECT_FALSE(EmRFDTemp("SR000001.43O"));
}

TEST_F(SintegraMensalTest, AFailedRunCopiesNothingAndAnUnwritableDestinationFails) {
  lib.host.Write("host/SAIDA.TXT", "old");
  EXPECT_EQ(Gera(0, lib.host.Host() + "/SAIDA.TXT", "4", "2024"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8089);
  EXPECT_EQ(lib.host.Read("host/SAIDA.TXT"), "old");
  // A month or a year that is not one ("-5" would read as year 0005).
  for (const auto& [mes, ano] : {std::pair{"13", "2024"}, {"3", "-5"}, {"3", "24"}}) {
    SCOPED_TRACE(std::string(mes) + "/" + ano);
    EXPECT_EQ(Gera(0, lib.host.Host() + "/SAIDA.TXT", mes, ano), 0);
    EXPECT_EQ(lib.UltimoErro().codigo, -2);
    EXPECT_EQ(lib.host.Read("host/SAIDA.TXT"), "old");
  }

  const std::string destino = lib.host.Host() + "/NAO/EXISTE/SAIDA.TXT";
  EXPECT_EQ(Gera(0, destino), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, -8);
  EXPECT_NE(lib.UltimoErro().mensagem.find(destino), std::string::npos);
  // The run is over: a conversion of its own writes no Sintegra line.
  std::filesystem::remove(lib.host.Host() + "/RFDTEMP/SINT.TXT");
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1) << lib.UltimoErro().mensagem;
  EXPECT_FALSE(EmRFDTemp("SINT.TXT"));
}

}  // namespace
