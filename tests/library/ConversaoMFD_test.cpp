// RFD_ConvertedaMFD through the real libsarvo.so against the emulated printer: two days printed by
// the printer model, each Z converted in type TDM and MFD, and the final file compared field by
// field with the lines the model's facts give; the switches; the Z reduction that builds the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "emulator/CouponCommands.h"
#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"
#include "support/RfdDeriver.h"
#include "support/TapeLines.h"
#include "support/TextLines.h"

namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using testing_support::LibraryOnEmulator;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

const testing_support::SoftwareHouse kHouse = {
    "12.345.678/0001-90", "111.222", "", "SOFT LTDA", "CAIXA", "1.0", "12", "1", "LINHA 1", ""};

const char* const kRegistrosComparados[] = {"E00", "E01", "E11", "E12", "E13", "E14",
                                            "E15", "E16", "E17", "E18", "E21"};

std::vector<std::string> SoOsComparados(const std::vector<std::string>& linhas) {
  std::vector<std::string> comparados;
  for (const std::string& linha : linhas) {
    for (const char* codigo : kRegistrosComparados) {
      if (linha.compare(0, 3, codigo) == 0) comparados.push_back(linha);
    }
  }
  return comparados;
}

class ConversaoMFDTest : public testing::Test {
 protected:
  void Load(const std::string& sistema = "") {
    lib.Load("SARVO_KYT",
             "EspacamentoDocumentos=0\r\nLMFAutomatico=0\r\nPathRFD=C:\\RFD\\\r\n" + sistema,
             "[SoftwareHouse]\r\nCNPJ=" + kHouse.cnpj + "\r\nIE=" + kHouse.ie +
                 "\r\nRazaoSocial=" + kHouse.razaoSocial +
                 "\r\nNomeAplicativo=" + kHouse.nomeAplicativo + "\r\nVersao=" + kHouse.versao +
                 "\r\nCOO=" + kHouse.coo + "\r\nNumeroAplicativo=" + kHouse.numeroAplicativo +
                 "\r\nLinha1=" + kHouse.linha1 + "\r\n");
    std::filesystem::create_directories(lib.host.Host() + "/RFD");
  }

  void Do(emulator::TapeScenario& day, const std::string& command,
          const std::string& parameters = "") {
    ASSERT_TRUE(day.Do(command, parameters)) << command << ": " << day.Failure();
  }

  // Day 1 (05/03/2024): "=" rate lines, slot 0 empty, the SARVO KYT banner. One-line and
  // condensed items, an item cancelled and one discounted before a one-line item, a consumer;
  // two-line items in a coupon cancelled by the next document; a non-fiscal receipt, an X
  // reading, the Z.
  void PrimeiroDia(emulator::PrinterModel& m) {
    emulator::TapeScenario day(m);
    emulator::ClearTaxRate(m, 0);
    m.SetInteger("ImprimeItem1Linha", 1);
    day.StartDay({5, 3, 2024});
    day.NextMinute();
    Do(day, "AbreCupomFiscal");
    Do(day, "VendeItem",
       R"(CodProduto="789" NomeProduto="ARROZ" Unidade="KG" Quantidade=1 PrecoUnitario=21,90 CodAliquota=1)");
    Do(day, "CancelaItemFiscal", "NumItem=1");
    Do(day, "VendeItem",
       R"(CodProduto="123" NomeProduto="DETERGENTE" Unidade="UN" Quantidade=3 PrecoUnitario=2,333 CodAliquota=2)");
    Do(day, "AcresceItemFiscal", "Cancelar=false NumItem=2 ValorAcrescimo=-0,50");
    Do(day, "VendeItem",
       R"(CodProduto="55" NomeProduto="PILHA" Unidade="UN" Quantidade=1 PrecoUnitario=5,00 CodAliquota=3)");
    Do(day, "IdentificaConsumidor", R"(IdConsumidor="123.456.789-09" NomeConsumidor="Ana")");
    Do(day, "PagaCupom", R"(NomeMeioPagamento="Dinheiro" Valor=30,00)");
    Do(day, "EncerraDocumento");
    m.SetInteger("ImprimeItem1Linha", 0);
    ASSERT_TRUE(day.Coupon({{"4567", "REFRIGERANTE", "L", "1,5", "4,99", "-2"},
                            {"890", "SERVICO DE ENTREGA", "UN", "1", "10,00", "1"}},
                           {{"Cheque", "10,00"}, {}}))
        << day.Failure();
    day.NextMinute();
    Do(day, "CancelaCupom");
    ASSERT_TRUE(day.NonFiscalReceipt(0, "20,00")) << day.Failure();
    day.NextMinute();
    Do(day, "EmiteLeituraX");
    day.Reduction();
  }

  // Day 2 (06/03/2024): "%" rate lines, slot 0 T1800, the R4 banner, the ISSQN discount allowed.
  // A coupon with subtotal adjustments and change; a coupon cancelled while open; the Z.
  void SegundoDia(emulator::PrinterModel& m) {
    emulator::TapeScenario day(m);
    m.SetText("Modelo", "R4");
    m.SetText("FormaLinhaAliquota", "%");
    m.SetInteger("PermiteISS", 15);
    emulator::ProgramTaxRate(m, 0, 1800, true);
    m.SetInteger("ImprimeItem1Linha", 1);
    day.StartDay({6, 3, 2024});
    day.NextMinute();
    Do(day, "AbreCupomFiscal");
    Do(day, "VendeItem",
       R"(CodProduto="1" NomeProduto="CAFE" Unidade="UN" Quantidade=2 PrecoUnitario=7,45 CodAliquota=0)");
    Do(day, "VendeItem",
       R"(CodProduto="2" NomeProduto="CONSERTO" Unidade="UN" Quantidade=1 PrecoUnitario=30,00 CodAliquota=3)");
    Do(day, "AcresceSubtotal", "Cancelar=false ValorAcrescimo=-1,00");
    Do(day, "AcresceSubtotal", "Cancelar=false ValorAcrescimo=0,40");
    Do(day, "PagaCupom", R"(NomeMeioPagamento="Dinheiro" Valor=50,00)");
    Do(day, "EncerraDocumento");
    day.NextMinute();
    Do(day, "AbreCupomFiscal");
    Do(day, "VendeItem",
       R"(CodProduto="3" NomeProduto="PAO" Unidade="KG" Quantidade=0,750 PrecoUnitario=12,90 CodAliquota=1)");
    Do(day, "CancelaCupom");
    day.Reduction();
  }

  void Dias() {
    lib.Model([&](emulator::PrinterModel& m) {
      PrimeiroDia(m);
      SegundoDia(m);
    });
  }

  std::vector<std::string> Esperado(int crz, bool tdm) {
    std::vector<std::string> linhas;
    lib.Model([&](emulator::PrinterModel& m) {
      linhas = testing_support::ExpectedDocumentLines(m, crz);
      for (std::string& linha : testing_support::ExpectedIdentificationLines(m, crz, tdm, kHouse))
        linhas.push_back(std::move(linha));
    });
    testing_support::SortAsRfdFile(linhas);
    return linhas;
  }

  // The files of RFDTEMP whose names start with the prefix.
  std::vector<std::string> Arquivos(const std::string& prefixo) {
    std::vector<std::string> nomes;
    for (const auto& entrada : std::filesystem::directory_iterator(lib.host.Host() + "/RFDTEMP")) {
      const std::string nome = entrada.path().filename().string();
      if (nome.rfind(prefixo, 0) == 0) nomes.push_back(nome);
    }
    return nomes;
  }

  void ComparaCampos(const std::vector<std::string>& obtido,
                     const std::vector<std::string>& esperado) {
    EXPECT_EQ(obtido.size(), esperado.size());
    for (std::size_t i = 0; i < std::min(obtido.size(), esperado.size()); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + esperado[i]);
      EXPECT_THAT(testing_support::RecordFields(obtido[i]),
                  ElementsAreArray(testing_support::RecordFields(esperado[i])));
    }
  }

  LibraryOnEmulator lib;
};

TEST_F(ConversaoMFDTest, EachZOfTheTapeGivesTheModelsRecordsInBothTypes) {
  Load();
  Dias();
  struct Caso {
    int crz;
    bool tdm;
    const char* arquivo;  // the final file's name or its start
    const char* modelo;   // printed on the Z's tape
  };
  const std::vector<Caso> casos = {
      {1, true, "SR000001.53O", "SARVO KYT"},
      {2, true, "SR000001.63O", "R4"},
      {1, false, "SV010000000000000001_20240305_", "SARVO KYT"},
      {2, false, "SV010000000000000001_20240306_", "R4"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.crz) + (caso.tdm ? " TDM" : " MFD"));
    // The model's banner as it was when the Z was printed: the expected lines take it from there.
    lib.Model([&](emulator::PrinterModel& m) { m.SetText("Modelo", caso.modelo); });
    ASSERT_EQ(EXPORT(AtoCotepe_SetaTDMFlag)(caso.tdm ? 1 : 0), 1);
    ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)(std::to_string(caso.crz).c_str()), 1)
        << lib.UltimoErro().mensagem;
    const std::vector<std::string> nomes = Arquivos(caso.arquivo);
    ASSERT_EQ(nomes.size(), 1u);
    const std::string final = lib.host.Read("host/RFDTEMP/" + nomes[0]);
    EXPECT_EQ(lib.host.Read("host/RFD/" + nomes[0]), final);
    const std::vector<std::string> linhas = testing_support::CrLfLines(final);
    ComparaCampos(SoOsComparados(linhas), Esperado(caso.crz, caso.tdm));
    // The fiscal-memory report's user, with the name and address of the tape's header.
    const std::vector<std::string> e02 = testing_support::LinesStartingWith(linhas, "E02");
    ASSERT_EQ(e02.size(), 1u);
    EXPECT_EQ(e02[0].substr(72, 40), testing_support::FieldB("LOJA EXEMPLO", 40));
    EXPECT_EQ(e02[0].substr(112, 48), testing_support::FieldB("RUA DO EMULADOR, 1", 48));
    std::filesystem::remove(lib.host.Host() + "/RFDTEMP/" + nomes[0]);
  }
  // The tape text of each Z is kept under its number: day 1's items and date in DET_1, day 2's
  // in DET_2 (the last converted, as DETALHE.TXT still holds).
  const std::string det1 = lib.host.Read("host/RFDTEMP/DET_1.TXT");
  const std::string det2 = lib.host.Read("host/RFDTEMP/DET_2.TXT");
  for (const char* dia1 : {"DETERGENTE", "REFRIGERANTE", "05/03/2024"}) {
    EXPECT_THAT(det1, HasSubstr(dia1));
    EXPECT_THAT(det2, Not(HasSubstr(dia1)));
  }
  for (const char* dia2 : {"CAFE", "CONSERTO", "06/03/2024"}) {
    EXPECT_THAT(det2, HasSubstr(dia2));
    EXPECT_THAT(det1, Not(HasSubstr(dia2)));
  }
  EXPECT_EQ(det2, lib.host.Read("host/RFDTEMP/DETALHE.TXT"));
}

// A coupon of 1,000 items: the tape names items past 999 by all their digits, so cancelling item
// 1,000 and discounting item 999 change those items, never item 100 or 99.
TEST_F(ConversaoMFDTest, ItemEventsPast999NameTheItemByAllItsDigits) {
  Load();
  lib.Model([&](emulator::PrinterModel& m) {
    emulator::TapeScenario day(m);
    m.SetInteger("ImprimeItem1Linha", 1);
    day.StartDay({5, 3, 2024});
    day.NextMinute();
    Do(day, "AbreCupomFiscal");
    for (int n = 1; n <= 1000; ++n) {
      Do(day, "VendeItem",
         "CodProduto=\"" + std::to_string(n) + "\" NomeProduto=\"P" + std::to_string(n) +
             "\" Unidade=\"UN\" Quantidade=1 PrecoUnitario=1,00 CodAliquota=1");
    }
    Do(day, "CancelaItemFiscal", "NumItem=1000");
    Do(day, "AcresceItemFiscal", "Cancelar=false NumItem=999 ValorAcrescimo=-0,50");
    Do(day, "PagaCupom", R"(NomeMeioPagamento="Dinheiro" Valor=999,00)");
    Do(day, "EncerraDocumento");
    day.Reduction();
  });
  ASSERT_EQ(EXPORT(AtoCotepe_SetaTDMFlag)(1), 1);
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1) << lib.UltimoErro().mensagem;
  const std::vector<std::string> nomes = Arquivos("SR000001.53O");
  ASSERT_EQ(nomes.size(), 1u);
  const std::vector<std::string> linhas =
      testing_support::CrLfLines(lib.host.Read("host/RFDTEMP/" + nomes[0]));
  std::map<std::string, std::vector<std::string>> itens;  // by product code
  for (const std::string& linha : testing_support::LinesStartingWith(linhas, "E15")) {
    std::vector<std::string> campos = testing_support::RecordFields(linha);
    itens[testing_support::Trimmed(campos[8])] = campos;
  }
  ASSERT_EQ(itens.size(), 1000u);
  EXPECT_EQ(itens["1000"][17], "S");
  EXPECT_EQ(itens["100"][17], "N");
  EXPECT_EQ(itens["999"][13], "00000050");
  EXPECT_EQ(itens["999"][15], "00000000000050");
  EXPECT_EQ(itens["99"][13], "00000000");
  ComparaCampos(SoOsComparados(linhas), Esperado(1, true));
}

TEST_F(ConversaoMFDTest, ReadsTheZsCooRangeAndRatesThenTheTape) {
  Load();
  Dias();
  lib.Sent();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("2"), 1) << lib.UltimoErro().mensagem;
  std::vector<std::string> sent = lib.Sent();
  std::int64_t ultimo = 0, base = 0;
  lib.Model([&](emulator::PrinterModel& m) {
    ultimo = m.Count("COOReducao[2]");
    base = m.Count("COOReducao[1]");
  });
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], "LeInteiro;NomeInteiro=\"COOReducao[2]\"");
  EXPECT_EQ(sent[1], "LeInteiro;NomeInteiro=\"COOReducao[1]\"");
  EXPECT_EQ(sent[2], "EmiteLeituraFitaDetalhe;COOInicial=" + std::to_string(base + 1) +
                         " COOFinal=" + std::to_string(ultimo) + " Destino=\"S\"");
  EXPECT_THAT(sent, Contains("LeIndicador;NomeIndicador=\"Aliquota15ICMSReducao[2]\""));
  EXPECT_THAT(sent, Contains("LeMoeda;NomeDadoMonetario=\"Aliquota15Reducao[2]\""));
  EXPECT_THAT(sent, Contains("LeInteiro;NomeInteiro=\"PermiteISS\""));
}

// The switches count by their low byte; storage and debug modes make no rate reads and no
// download: the tape, rates and counters come from RFDTEMP.
TEST_F(ConversaoMFDTest, SwitchesByTheLowByteAndModesWithoutPrinterReads) {
  Load();
  Dias();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1) << lib.UltimoErro().mensagem;
  const std::string tape = lib.host.Read("host/RFDTEMP/DETALHE.TXT");
  ASSERT_FALSE(tape.empty());
  lib.host.Write("host/RFDTEMP/ALQ_0001.TXT", "T0000T1200T0700S0500\r\n");

  EXPECT_EQ(EXPORT(RFD_SetaStorage)(0x100), 1);  // low byte 0: still off
  lib.Sent();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1);
  EXPECT_THAT(lib.Sent(), Contains("LeInteiro;NomeInteiro=\"COOReducao[1]\""));

  EXPECT_EQ(EXPORT(RFD_SetaStorage)(0x101), 1);
  EXPECT_EQ(EXPORT(AtoCotepe_SetaTDMFlag)(0x200), 1);  // MFD
  std::filesystem::remove_all(lib.host.Host() + "/RFDTEMP/LEITMF.TXT");
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1) << lib.UltimoErro().mensagem;
  EXPECT_THAT(lib.Sent(), ElementsAreArray({"LeInteiro;NomeInteiro=\"PermiteISS\""}));
  // The same records as from the printer: the rates of ALQ_0001.TXT are the Z's.
  const std::vector<std::string> mfd = Arquivos("SV010000000000000001_20240305_");
  ASSERT_FALSE(mfd.empty());
  std::vector<std::string> documentos;
  for (const std::string& linha :
       SoOsComparados(testing_support::CrLfLines(lib.host.Read("host/RFDTEMP/" + mfd.back())))) {
    if (linha.compare(0, 3, "E00") != 0 && linha.compare(0, 3, "E01") != 0) {
      documentos.push_back(linha);
    }
  }
  std::vector<std::string> esperado;
  lib.Model([&](emulator::PrinterModel& m) {
    m.SetText("Modelo", "SARVO KYT");  // as the first day printed it
    esperado = testing_support::ExpectedDocumentLines(m, 1);
  });
  testing_support::SortAsRfdFile(esperado);
  ComparaCampos(documentos, esperado);

  lib.Load("SARVO_KYT", "DEBUGGER=1\r\nLMFAutomatico=0\r\n");
  lib.Sent();
  EXPORT(RFD_ConvertedaMFD)("1");
  EXPECT_THAT(lib.Sent(), ElementsAreArray({"LeInteiro;NomeInteiro=\"PermiteISS\""}));
}

TEST_F(ConversaoMFDTest, EmiteLmfOffDeletesTheReportAndTheNextRunReadsItOnce) {
  Load();
  Dias();
  lib.host.Write("host/RFDTEMP/LEITMF.TXT", "antigo\r\n");
  EXPECT_EQ(EXPORT(RFD_SetaEmiteLMF_RFD)(0x300), 1);
  EXPECT_FALSE(lib.host.Exists("host/RFDTEMP/LEITMF.TXT"));
  lib.Sent();
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("1"), 1);
  EXPECT_THAT(lib.Sent(), Contains(testing::StartsWith("EmiteLeituraMF;")));
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("2"), 1);
  EXPECT_THAT(lib.Sent(), Not(Contains(testing::StartsWith("EmiteLeituraMF;"))));
  EXPECT_EQ(EXPORT(RFD_SetaEmiteLMF_RFD)(1), 1);
  ASSERT_EQ(EXPORT(RFD_ConvertedaMFD)("2"), 1);
  EXPECT_THAT(lib.Sent(), Contains(testing::StartsWith("EmiteLeituraMF;")));
}

TEST_F(ConversaoMFDTest, ZReductionWithGeraRfdBuildsTheFileOfThatZ) {
  Load("GERA_RFD_REDZ=1\r\nCorrigeRelogioZ=0\r\n");
  lib.Model([&](emulator::PrinterModel& m) {
    emulator::TapeScenario day(m);
    day.StartDay({5, 3, 2024});
    ASSERT_TRUE(day.Coupon({{"1", "ARROZ", "KG", "1", "4,50", "0"}})) << day.Failure();
  });
  ASSERT_EQ(EXPORT(Sarvo_ReducaoZ)("", ""), 1) << lib.UltimoErro().mensagem;
  // The file of that Z, its coupon's item among its records, copied whole into PathRFD.
  const std::string arquivo = lib.host.Read("host/RFDTEMP/SR000001.53O");
  EXPECT_THAT(arquivo, StartsWith("E00"));
  EXPECT_THAT(testing_support::LinesStartingWith(testing_support::CrLfLines(arquivo), "E15"),
              Contains(HasSubstr("ARROZ")));
  EXPECT_EQ(lib.host.Read("host/RFD/SR000001.53O"), arquivo);
  EXPECT_EQ(lib.UltimoErro().codigo, 0);
}

}  // namespace
