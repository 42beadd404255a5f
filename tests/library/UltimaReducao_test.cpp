// The last-Z reports through the real libsarvo.so, the emulated printer on a pseudo-terminal:
// the files each writes from the registers the printer keeps for the Z, what a failed read
// leaves, and the families that do not serve them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator/DocumentCommands.h"
#include "emulator/PrinterModel.h"
#include "support/FullDisk.h"
#include "support/LibraryOnEmulator.h"

namespace {

using emulator::Fault;
using emulator::MoneyFromCents;
using emulator::PrinterModel;
using testing::ElementsAreArray;

using Relatorio = int32_t();

// A report line: label, blanks, the value ending at column 48.
std::string L(const std::string& rotulo, const std::string& valor) {
  return rotulo + std::string(48 - rotulo.size() - valor.size(), ' ') + valor;
}

std::vector<std::string> Linhas(const std::string& arquivo) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  while (inicio < arquivo.size()) {
    std::size_t fim = arquivo.find("\r\n", inicio);
    if (fim == std::string::npos) {
      linhas.push_back(arquivo.substr(inicio) + "<no CR LF>");
      break;
    }
    linhas.push_back(arquivo.substr(inicio, fim - inicio));
    inicio = fim + 2;
  }
  return linhas;
}

void Cents(PrinterModel& m, const char* nome, std::int64_t centavos) {
  m.SetMoney(nome, MoneyFromCents(centavos));
}

class UltimaReducaoTest : public testing::Test, public testing_support::LibraryOnEmulator {
 protected:
  // A printer with the fresh model's rates (18, 12, 7 % ICMS in slots 0-2, 5 % service tax in
  // slot 3) after two Zs: the first at COO 20, the second on 05/03/2024 at COO 41 with movement
  // in slots 0 and 3, on F, I, N and IS, cancellations and discounts.
  void Load(const std::string& modelo = "SARVO_KYT", const std::string& sistema = "") {
    LibraryOnEmulator::Load(modelo, sistema);
    Model([](PrinterModel& m) {
      m.SetText("NumeroSerieECF", "SV0123456789");
      m.SetInteger("CRO", 3);
      m.SetInteger("ECF", 7);
      m.SetInteger("COO", 20);
      emulator::RecordReduction(m, {{4, 3, 2024}, {22, 0, 0}});
      m.SetInteger("COO", 41);
      Cents(m, "GT", 123456);
      Cents(m, "TotalDiaValorAliquota[0]", 1000);
      Cents(m, "TotalDiaValorAliquota[3]", 500);
      Cents(m, "TotalDiaSubstituicaoTributariaICMS", 400);
      Cents(m, "TotalDiaIsencaoICMS", 200);
      Cents(m, "TotalDiaNaoTributadoICMS", 300);
      Cents(m, "TotalDiaIsencaoISSQN", 50);
      Cents(m, "TotalDiaCancelamentosICMS", 70);
      Cents(m, "TotalDiaCancelamentosISSQN", 30);
      Cents(m, "TotalDiaDescontos", 20);
      emulator::RecordReduction(m, {{5, 3, 2024}, {22, 0, 0}});
    });
    Sent();
  }
  int32_t Chama(const char* exporta) { return Export<Relatorio>(exporta)(); }
};

TEST_F(UltimaReducaoTest, AnalyticReportListsTheTotalsOfTheLastZ) {
  Load();
  for (const char* exporta :
       {"Sarvo_RelatorioTipo60Analitico", "Sarvo_RelatorioTipo60AnaliticoMFD"}) {
    SCOPED_TRACE(exporta);
    host.Write("host/RETORNO.TXT", "old\r\n");
    ASSERT_EQ(Chama(exporta), 1);
    EXPECT_THAT(Linhas(Retorno()), ElementsAreArray({
                                       L("Tipo do relatorio         :", "60"),
                                       L("Subtipo                   :", "A"),
                                       L("Data de emissao           :", "05/03/24"),
                                       L("Numero de serie           :", "SV0123456789"),
                                       L("Cancelamentos ICMS        :", "0,70"),
                                       L("Cancelamentos ISS         :", "0,30"),
                                       L("Descontos                 :", "0,20"),
                                       L("F                         :", "4,00"),
                                       L("I                         :", "2,00"),
                                       L("N                         :", "3,00"),
                                       L("FS                        :", "0,00"),
                                       L("IS                        :", "0,50"),
                                       L("NS                        :", "0,00"),
                                       // Slots 4 to 15 hold no rate: no line.
                                       L("1800                      :", "10,00"),
                                       L("1200                      :", "0,00"),
                                       L("0700                      :", "0,00"),
                                       L("0500                      :", "5,00"),
                                   }));
  }
  std::vector<std::string> enviados = Sent();
  EXPECT_EQ(enviados.front(), "LeInteiro;NomeInteiro=\"CRZ\"");
  EXPECT_THAT(enviados,
              testing::Contains("LeMoeda;NomeDadoMonetario=\"TotalAliquota15Reducao[2]\""));
}

TEST_F(UltimaReducaoTest, MasterReportGivesTheCooRangeAndCounters) {
  Load();
  ASSERT_EQ(Chama("Sarvo_RelatorioTipo60Mestre"), 1);
  // Gross sales of the Z's data: cancellations, discounts, slot totals and F, I, N.
  EXPECT_THAT(Linhas(Retorno()), ElementsAreArray({
                                     L("Tipo do relatorio         :", "60"),
                                     L("Subtipo                   :", "M"),
                                     L("Data de emissao           :", "05/03/24"),
                                     L("Numero de serie           :", "SV0123456789"),
                                     L("N\xFAmero do equipamento     :", "0007"),
                                     L("Modelo do documento fiscal:", "2D"),
                                     L("COO Inicial               :", "000021"),
                                     L("COO Final                 :", "000041"),
                                     L("Contador de reducoes      :", "0002"),
                                     L("Reinicio de Operacao      :", "0003"),
                                     L("Venda Bruta               :", "24,90"),
                                     L("Totalizador geral         :", "1234,56"),
                                 }));
}

TEST_F(UltimaReducaoTest, AfterTheFirstZTheFirstCooIsZeros) {
  LibraryOnEmulator::Load();
  Model([](PrinterModel& m) {
    m.SetInteger("COO", 9);
    emulator::RecordReduction(m, {{5, 3, 2024}, {22, 0, 0}});
  });
  ASSERT_EQ(Chama("Sarvo_RelatorioTipo60Mestre"), 1);
  std::vector<std::string> linhas = Linhas(Retorno());
  ASSERT_EQ(linhas.size(), 12u);
  EXPECT_EQ(linhas[6], L("COO Inicial               :", "000000"));
  EXPECT_EQ(linhas[7], L("COO Final                 :", "000009"));
  ASSERT_EQ(Chama("Sarvo_RegistrosTipo60"), 1);
  EXPECT_EQ(Linhas(Retorno()).front().substr(36, 12), "000000000009");
}

TEST_F(UltimaReducaoTest, SummaryMapAddsGrossNetAndIssAndDropsItsWorkFile) {
  Load();
  for (const char* exporta : {"Sarvo_MapaResumo", "Sarvo_MapaResumoMFD"}) {
    SCOPED_TRACE(exporta);
    ASSERT_EQ(Chama(exporta), 1);
    // Net: I + N + F + ICMS slots = 19,00; ISS: IS + slot 3 = 5,50; gross: cancellations (1,00)
    // + discounts + net + ISS.
    EXPECT_THAT(Linhas(Retorno()), ElementsAreArray({
                                       L("Contador de Reducao Z..:", "2"),
                                       L("COO....................:", "000041"),
                                       L("Venda Bruta............:", "25,70"),
                                       L("Venda Liquida..........:", "19,00"),
                                       L("Cancelamentos..........:", "1,00"),
                                       L("Acr\xE9scimos.............:", "0,00"),
                                       L("Descontos..............:", "0,20"),
                                       L("ISS....................:", "5,50"),
                                       L("Isen\xE7\xE3o................:", "2,00"),
                                       L("N\xE3o Incid\xEAncia.........:", "3,00"),
                                       L("Substitui\xE7\xE3o Tribut\xE1ria:", "4,00"),
                                       L("1800...................:", "10,00"),
                                       L("1200...................:", "0,00"),
                                       L("0700...................:", "0,00"),
                                   }));
    EXPECT_FALSE(host.Exists("host/RETORNO.DAT"));
  }
}

TEST_F(UltimaReducaoTest, SummaryMapOfAZWithoutServiceTaxShowsIssZero) {
  LibraryOnEmulator::Load();
  Model([](PrinterModel& m) {
    Cents(m, "TotalDiaValorAliquota[1]", 250);
    emulator::RecordReduction(m, {{5, 3, 2024}, {22, 0, 0}});
  });
  ASSERT_EQ(Chama("Sarvo_MapaResumo"), 1);
  std::vector<std::string> linhas = Linhas(Retorno());
  ASSERT_GE(linhas.size(), 8u);
  EXPECT_EQ(linhas[2], L("Venda Bruta............:", "2,50"));
  EXPECT_EQ(linhas[7], L("ISS....................:", "0,00"));
}

TEST_F(UltimaReducaoTest, SintegraLinesHoldOne60MAndThe60ARecords) {
  Load();
  ASSERT_EQ(Chama("Sarvo_RegistrosTipo60"), 1);
  const std::string inicio = "20240305SV0123456789        ";
  auto a60 = [&](const std::string& codigo, const std::string& valor) {
    return "60A" + inicio + codigo + valor + std::string(79, ' ');
  };
  std::vector<std::string> linhas = Linhas(Retorno());
  EXPECT_THAT(linhas, ElementsAreArray({
                          "60M" + inicio + "007" + "2D" + "000021" + "000041" + "000002" + "003" +
                              "0000000000002490" + "0000000000123456" + std::string(37, ' '),
                          a60("CANC", "000000000070"),
                          a60("DESC", "000000000020"),
                          a60("F   ", "000000000400"),
                          a60("I   ", "000000000200"),
                          a60("N   ", "000000000300"),
                          a60("FS  ", "000000000000"),
                          a60("IS  ", "000000000050"),
                          a60("NS  ", "000000000000"),
                          a60("1800", "000000001000"),
                          a60("1200", "000000000000"),
                          a60("0700", "000000000000"),
                          // The service-tax slot goes into the last record.
                          a60("ISS ", "000000000500"),
                      }));
  for (const std::string& linha : linhas) EXPECT_EQ(linha.size(), 126u) << linha;
}

// A refused read ends each report with its result; what was written stays.
TEST_F(UltimaReducaoTest, FailedReadStopsTheReportAndLeavesWhatWasWritten) {
  struct Case {
    const char* exporta;
    const char* comando;
    int ocorrencia;
    std::size_t linhasRetorno;   // lines of RETORNO.TXT afterwards ("old" kept: 1)
    std::size_t linhasRascunho;  // lines of RETORNO.DAT
  };
  const Case cases[] = {
      // CRZ refused: RETORNO.TXT already emptied.
      {"Sarvo_RelatorioTipo60Analitico", "LeInteiro", 1, 0, 0},
      // Third money register (discounts): type, subtype, date, serial and two totals.
      {"Sarvo_RelatorioTipo60Analitico", "LeMoeda", 3, 6, 0},
      // COOReducao[n] is read before the file is touched.
      {"Sarvo_RelatorioTipo60Mestre", "LeInteiro", 4, 1, 0},
      {"Sarvo_RelatorioTipo60Mestre", "LeTexto", 2, 0, 0},
      // Discounts refused: the map keeps Z, COO, placeholder and cancellations in RETORNO.DAT.
      {"Sarvo_MapaResumo", "LeMoeda", 3, 1, 4},
      // The last slot's kind refused.
      {"Sarvo_MapaResumo", "LeIndicador", 16, 1, 11},
      // The 60M record and CANC written, DESC refused.
      {"Sarvo_RegistrosTipo60", "LeMoeda", 2, 2, 0},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exporta) + " " + c.comando + " " + std::to_string(c.ocorrencia));
    host.Write("host/RETORNO.TXT", "old\r\n");
    if (host.Exists("host/RETORNO.DAT")) host.Write("host/RETORNO.DAT", "");
    printer.ClearFaults();
    printer.AddFault(c.comando, c.ocorrencia, Fault::Error("8003"));
    EXPECT_EQ(Chama(c.exporta), 0);
    EXPECT_EQ(UltimoErro().codigo, 8003);
    EXPECT_EQ(Linhas(Retorno()).size(), c.linhasRetorno);
    EXPECT_EQ(Linhas(host.Read("host/RETORNO.DAT")).size(), c.linhasRascunho);
  }
}

// A Path folder on a full disk, or one that cannot be written: the report is the disk's error,
// never a success with an empty or missing RETORNO.TXT.
TEST_F(UltimaReducaoTest, AFullDiskOrAReadOnlyFolderGivesTheDiskError) {
  for (const bool cheio : {true, false}) {
    SCOPED_TRACE(cheio ? "full disk" : "read-only folder");
    testing_support::FullDisk disco(host.Host() + "/DISCO");
    if (!disco.Available()) GTEST_SKIP() << disco.Why();
    Load("SARVO_KYT", "Path=C:\\DISCO\\\r\n");
    // On the full disk no earlier file: emptying it would give its room back.
    if (!cheio) host.Write("host/DISCO/RETORNO.TXT", "old\r\n");
    ASSERT_TRUE(cheio ? disco.Fill() : disco.MakeReadOnly());
    for (const char* exporta : {"Sarvo_MapaResumo", "Sarvo_RelatorioTipo60Mestre",
                                "Sarvo_RegistrosTipo60", "Sarvo_RelatorioTipo60Analitico"}) {
      SCOPED_TRACE(exporta);
      EXPECT_EQ(Chama(exporta), 0);
      EXPECT_EQ(UltimoErro().codigo, -8);
      EXPECT_EQ(UltimoErro().mensagem, "Impossivel Gravar " + host.Host() + "/DISCO/RETORNO.TXT");
    }
  }
}

// A report whose RETORNO.TXT cannot be written leaves no torn file: its lines are written once,
// whole, or the earlier file goes (and is not read back as this report's), also when a read then
// stops the report. On a full disk an earlier file still has room for more lines in its page, so
// lines appended to it would reach it.
TEST_F(UltimaReducaoTest, AFailedWriteLeavesNoTornReturnFile) {
  struct Case {
    const char* exporta;
    const char* comando;  // a read refused after the report began its lines, or none
    int ocorrencia;
    int32_t codigo;
  };
  const Case cases[] = {
      {"Sarvo_RelatorioTipo60Analitico", nullptr, 0, -8},
      {"Sarvo_RelatorioTipo60Analitico", "LeMoeda", 3, 8003},
      {"Sarvo_RelatorioTipo60Mestre", nullptr, 0, -8},
      {"Sarvo_RegistrosTipo60", nullptr, 0, -8},
      {"Sarvo_RegistrosTipo60", "LeMoeda", 2, 8003},
      {"Sarvo_MapaResumo", nullptr, 0, -8},
  };
  testing_support::FullDisk disco(host.Host() + "/DISCO");
  if (!disco.Available()) GTEST_SKIP() << disco.Why();
  Load("SARVO_KYT", "Path=C:\\DISCO\\\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exporta) + " " + (c.comando ? c.comando : "every read"));
    std::filesystem::remove(disco.Folder() + "/ENCHE.BIN");
    host.Write("host/DISCO/RETORNO.TXT", "old\r\n");
    ASSERT_TRUE(disco.Fill());
    printer.ClearFaults();
    if (c.comando) printer.AddFault(c.comando, c.ocorrencia, Fault::Error("8003"));
    EXPECT_EQ(Chama(c.exporta), 0);
    EXPECT_EQ(UltimoErro().codigo, c.codigo);
    EXPECT_FALSE(host.Exists("host/DISCO/RETORNO.TXT"));
    std::vector<char> linha(4096, '\0');
    EXPECT_EQ(Export<int32_t(char*)>("Sarvo_LeArquivoRetorno")(linha.data()), 0);
    EXPECT_EQ(UltimoErro().codigo, -8);
  }
}

TEST_F(UltimaReducaoTest, OtherFamiliesReportNotImplementedWithoutTraffic) {
  struct Case {
    const char* modelo;
    const char* exporta;
    std::string mensagem;
  };
  const Case cases[] = {
      {"SARVO_650", "Sarvo_MapaResumo", "Nao Implementado:Sarvo_MapaResumo"},
      {"SARVO_650", "Sarvo_MapaResumoMFD", "Nao Implementado:Sarvo_MapaResumo"},
      {"SARVO_650", "Sarvo_RegistrosTipo60", "Nao Implementado:Sarvo_RegistrosTipo60"},
      {"SARVO_650", "Sarvo_RelatorioTipo60Mestre", "Nao Implementado:Sarvo_RelatorioTipo60Mestre"},
      {"SARVO_KIRO_SERIAL", "Sarvo_RelatorioTipo60AnaliticoMFD",
       "Nao Implementado: Sarvo_RelatorioTipo60Analitico"},
      {"SARVO_KIRO_SERIAL", "Sarvo_MapaResumo", "Nao Implementado: Sarvo_MapaResumo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modelo) + " " + c.exporta);
    library.reset();
    LibraryOnEmulator::Load(c.modelo);
    Sent();
    EXPECT_EQ(Chama(c.exporta), 0);
    EXPECT_EQ(UltimoErro().codigo, -3);
    EXPECT_EQ(UltimoErro().mensagem, c.mensagem);
    EXPECT_TRUE(Sent().empty());
  }
}

}  // namespace
