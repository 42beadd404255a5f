// The two paths to the ATO COTEPE file on the same emulated printer, through the real libsarvo.so
// with libLeitura.so and libATO17.so beside it: the binary reading and generation (by dates and by
// Z numbers, one file and one per day) against the text path (RFD_ConvertedaMFDData over the same
// dates), record by record and field by field. And a memory file of the first version: the file
// without documents, and the result that says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "emulator/TapeScenario.h"
#include "outside/ato17/ATO17.h"
#include "outside/memory/BinaryMemory.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"
#include "support/MemoryScenario.h"
#include "support/RfdDeriver.h"
#include "support/SintegraFile.h"
#include "support/TextLines.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using testing_support::CheckRfdFile;
using testing_support::LibraryOnEmulator;
using testing_support::RecordFields;
using testing_support::SplitCrLf;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

using Lines = std::vector<std::string>;
using Fields = std::vector<std::string>;

// Records only the text path writes, and why.
constexpr const char* kTextOnly[][2] = {
    {"E00", "the software house of the host program, from its SARVO.INI"},
};

// Fields of E01 (index in RecordFields) that differ by path or by file, and why.
struct E01Field {
  std::size_t field;
  const char* reason;
  bool oneFileOnly;  // differs only where one binary file covers several days
};
constexpr E01Field kE01Fields[] = {
    {16, "the version of the program that wrote the file", false},
    {12, "the first Z of the whole range", true},
    {14, "the first date of the range asked", true},
    {15, "the last date of the range asked", true},
};

Fields Compared(const std::string& line, bool oneFile) {
  Fields fields = RecordFields(line);
  if (!line.starts_with("E01")) return fields;
  for (const E01Field& f : kE01Fields) {
    if (!f.oneFileOnly || oneFile) fields.at(f.field) = std::string("<") + f.reason + ">";
  }
  return fields;
}

// The records of a file as compared: the EAD line and the text path's own records left out.
std::vector<Fields> Records(const Lines& lines, bool oneFile, const char* from = "E01",
                            const char* to = "E21") {
  std::vector<Fields> records;
  for (const std::string& line : lines) {
    bool textOnly = false;
    for (const auto& r : kTextOnly) textOnly = textOnly || line.starts_with(r[0]);
    const std::string code = line.substr(0, 3);
    if (textOnly || code < from || code > to) continue;
    records.push_back(Compared(line, oneFile));
  }
  return records;
}

class ArquivoBinarioTextoTest : public testing::Test {
 protected:
  // The Sintegra month (cancellations, ISS, a Z after midnight, a day without Z), and the fiscal
  // memory's sections filled: two interventions, one with memory lost, and a tape print.
  void SetUp() override {
    lib.Model([&](emulator::PrinterModel& m) {
      m.SetInteger("COO", 10);
      m.SetText("DataHoraUsuario", "02/01/2024 09:10:11");
      m.SetText("SimboloMoeda", "US$");
      m.SetInteger("CRO", 2);
      m.SetDate("DataReinicio[1]", {20, 2, 2024});
      m.SetTime("HoraReinicio[1]", {8, 1, 2});
      m.SetDate("DataReinicio[2]", {1, 3, 2024});
      m.SetTime("HoraReinicio[2]", {17, 30, 0});
      m.SetInteger("PerdaReinicio[2]", 1);
      m.SetDate("DataImpressaoFita[1]", {2, 3, 2024});
      m.SetInteger("COOInicialImpressaoFita[1]", 1);
      m.SetInteger("COOFinalImpressaoFita[1]", 9);
      ASSERT_TRUE(emulator::PrintSintegraMonth(m, {4, 3, 2024}));
      serial = m.Text("NumeroSerieECF").value_or("");
    });
    lib.host.Write("cwd/Sarvo.ini", "[Sistema]\r\nPorta=COM1\r\n");
    lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\nLMFAutomatico=0\r\nPathRFD=C:\\RFD\\\r\n",
             "[ECF]\r\nUF=SP\r\n");
    std::filesystem::create_directories(lib.host.Host() + "/RFD");
  }

  Lines Binary(const char* first, const char* last, char kind, const std::string& name,
               int32_t result = 1, const char* type = "TDM") {
    EXPECT_EQ(EXPORT(Sarvo_GeraArquivoATO17Binario)("Memorias.tdm", name.c_str(), first, last, kind,
                                                    "01", type),
              result)
        << name;
    Lines lines = SplitCrLf(lib.host.Read("cwd/" + name));
    EXPECT_EQ(CheckRfdFile(lines), Lines{}) << name;
    return lines;
  }

  // The text path's files of the range, by the movement date's extension.
  std::map<std::string, Lines> Text(const char* first, const char* last) {
    EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)(first, last), 1) << lib.UltimoErro().mensagem;
    std::map<std::string, Lines> files;
    for (const auto& entry : std::filesystem::directory_iterator(lib.host.Host() + "/RFD")) {
      std::string name = entry.path().filename().string();
      files[name.substr(name.size() - 4)] = SplitCrLf(lib.host.Read("host/RFD/" + name));
      EXPECT_EQ(CheckRfdFile(files[name.substr(name.size() - 4)]), Lines{}) << name;
    }
    return files;
  }

  LibraryOnEmulator lib;
  std::string serial;
};

TEST_F(ArquivoBinarioTextoTest, BothPathsGiveTheSameRecords) {
  ASSERT_EQ(EXPORT(Sarvo_LeMemoriasBinario)("Memorias.tdm", serial.c_str(), 1), 1);
  // The Z of the 5th closed after midnight: its file is the 5th's, as its print says.
  struct Day {
    const char* date;
    const char* extension;
  };
  const Day days[] = {{"20240304", ".43O"}, {"20240305", ".53O"}, {"20240307", ".73O"}};
  std::map<std::string, Lines> binaryDays;
  for (const Day& day : days) {
    binaryDays[day.extension] = Binary(day.date, day.date, 'M', std::string("D") + day.extension);
  }
  // The 6th has no Z: both paths answer 8089 and write no file.
  EXPECT_EQ(EXPORT(Sarvo_GeraArquivoATO17Binario)("Memorias.tdm", "D.63O", "20240306", "20240306",
                                                  'D', "01", "TDM"),
            ATO17_SEM_REDUCAO);
  EXPECT_FALSE(lib.host.Exists("cwd/D.63O"));
  EXPECT_EQ(EXPORT(RFD_ConvertedaMFDData)("06032024", "06032024"), 0);
  EXPECT_EQ(lib.UltimoErro().codigo, 8089);
  EXPECT_FALSE(std::filesystem::exists(lib.host.Host() + "/RFD") &&
               !std::filesystem::is_empty(lib.host.Host() + "/RFD"));
  const Lines byDate = Binary("20240301", "20240331", 'D', "mes.txt");
  const Lines byZ = Binary("1", "3", 'C', "crz.txt");

  const std::map<std::string, Lines> text = Text("01032024", "31032024");
  ASSERT_EQ(text.size(), 3u);
  std::vector<Fields> textDocuments;
  for (const Day& day : days) {
    SCOPED_TRACE(day.date);
    ASSERT_TRUE(text.count(day.extension));
    const Lines& file = text.at(day.extension);
    EXPECT_THAT(Records(binaryDays[day.extension], false),
                UnorderedElementsAreArray(Records(file, false)));
    for (Fields& record : Records(file, false, "E12")) textDocuments.push_back(std::move(record));
  }
  // One file for the range: the records of every day's Zs and documents, and the printer and
  // user as the last day's file has them.
  const Lines& lastDay = text.at(".73O");
  for (const Lines* one : {&byDate, &byZ}) {
    EXPECT_THAT(Records(*one, true, "E12"), UnorderedElementsAreArray(textDocuments));
    EXPECT_THAT(Records(*one, true, "E01", "E11"),
                UnorderedElementsAreArray(Records(lastDay, true, "E01", "E11")));
  }
  EXPECT_EQ(RecordFields(byDate.front()).at(14) + RecordFields(byDate.front()).at(15),
            "2024030120240331");
  EXPECT_EQ(RecordFields(byZ.front()).at(12) + RecordFields(byZ.front()).at(14), "00000120240304");
}

// The month as an auditor checks it: the Sintegra month with two more Zs, cash-in and cash-out,
// items the printer rounds, and an owner change before the last Z.
class MesAuditadoTest : public ArquivoBinarioTextoTest {
 protected:
  void SetUp() override {
    ArquivoBinarioTextoTest::SetUp();
    lib.Model([&](emulator::PrinterModel& m) {
      emulator::TapeScenario dia(m);
      dia.StartDay({8, 3, 2024});
      ASSERT_TRUE(dia.NonFiscalReceipt(0, "100,00")) << dia.Failure();
      ASSERT_TRUE(dia.Coupon({{"77", "QUEIJO", "KG", "0,333", "4,99", "0"},
                              {"78", "PRESUNTO", "KG", "0,457", "12,90", "1"},
                              {"79", "PARAFUSO", "UN", "3", "0,333", "0"},
                              {"7891000100103", "ARROZ", "KG", "1,5", "21,90", "0"}}))
          << dia.Failure();
      ASSERT_TRUE(dia.NonFiscalReceipt(1, "30,00")) << dia.Failure();
      dia.Reduction();
      // A new owner, in a technical intervention after the day's Z.
      m.SetIndicator("IntervencaoTecnica", 1);
      ASSERT_TRUE(dia.Do("DefineProprietario",
                         "CNPJ=\"98765432000198\" InscricaoEstadual=\"222333444\" Senha=1234"))
          << dia.Failure();
      m.SetIndicator("IntervencaoTecnica", 0);
      dia.StartDay({11, 3, 2024});
      ASSERT_TRUE(dia.Coupon({{"77", "QUEIJO", "KG", "0,250", "4,99", "0"}})) << dia.Failure();
      dia.Reduction();
      gt = m.Money("GT").value_or(0) / 100;
    });
  }

  int32_t SintegraTexto(const std::string& destino) {
    const char* const* e = testing_support::kSintegraCompany;
    return EXPORT(Sarvo_RelatorioSintegraMFD)(0x1C, destino.c_str(), "3", "2024", e[0], e[1], e[2],
                                              e[3], e[4], e[5], e[6], e[7], e[8], e[9]);
  }
  int32_t SintegraAto(const std::string& origem, const std::string& destino) {
    const char* const* e = testing_support::kSintegraCompany;
    return EXPORT(Sarvo_RelatorioSintegraMFDBinario)(0x1C, origem.c_str(), destino.c_str(), e[0],
                                                     e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8],
                                                     e[9]);
  }

  std::int64_t gt = 0;
};

std::int64_t Numero(const std::string& digitos) {
  return std::stoll(digitos);
}

TEST_F(MesAuditadoTest, BothPathsGiveTheSameBooksAndTheyReconcile) {
  ASSERT_EQ(EXPORT(Sarvo_LeMemoriasBinario)("Memorias.tdm", serial.c_str(), 1), 1);
  const Lines ato = Binary("20240301", "20240331", 'D', "mes.txt");
  const std::map<std::string, Lines> texto = Text("01032024", "31032024");
  ASSERT_EQ(texto.size(), 5u);

  // The RFD records: the same on both paths, every one of the printer's current user (02, as
  // E02 says), and the cash movements of the Z by name.
  std::vector<Fields> registrosTexto;
  for (const auto& [extensao, arquivo] : texto) {
    for (Fields& registro : Records(arquivo, true, "E12")) registrosTexto.push_back(registro);
  }
  EXPECT_THAT(Records(ato, true, "E12"), UnorderedElementsAreArray(registrosTexto));
  std::map<std::string, std::string> naoFiscais;
  for (const Lines* arquivo : {&ato, &texto.at(".83O")}) {
    for (const std::string& linha : *arquivo) {
      const Fields f = RecordFields(linha);
      if (linha.starts_with("E02")) EXPECT_EQ(f.back(), "02") << linha;
      if (linha >= "E12" && linha < "E22") EXPECT_EQ(f.at(4), "02") << linha;
      if (linha.starts_with("E17") && f.at(5) == "000004") naoFiscais[f.at(6)] = f.at(7);
    }
  }
  // The printer rounds: every item whose line has room for the mark (all but the one-line form
  // of one unit at a price in cents) carries "A".
  int arredondados = 0;
  for (const auto& [extensao, arquivo] : texto) {
    for (const std::string& linha : arquivo) {
      const Fields f = RecordFields(linha);
      if (!linha.starts_with("E15") || (f.at(10) == "0001000" && f.at(23) == "2")) continue;
      EXPECT_EQ(f.at(21), "A") << linha;
      ++arredondados;
    }
  }
  EXPECT_GT(arredondados, 10);
  EXPECT_EQ(naoFiscais, (std::map<std::string, std::string>{{"Suprimento     ", "0000000010000"},
                                                            {"Sangria        ", "0000000003000"}}));

  // The Sintegra file of the month, from the detail tape and from the ATO file: record for record
  // the same, each passing the file checks (record 90 against the records written).
  ASSERT_EQ(SintegraTexto(lib.host.Host() + "/T.TXT"), 1) << lib.UltimoErro().mensagem;
  ASSERT_EQ(SintegraAto(lib.host.Cwd() + "/mes.txt", lib.host.Host() + "/A.TXT"), 1)
      << lib.UltimoErro().mensagem;
  const std::string porTexto = lib.host.Read("host/T.TXT"), porAto = lib.host.Read("host/A.TXT");
  EXPECT_EQ(testing_support::CheckSintegraFile(porTexto), std::vector<std::string>{});
  EXPECT_EQ(testing_support::CheckSintegraFile(porAto), std::vector<std::string>{});
  testing_support::ExpectSintegraRecords(porAto, testing_support::CrLfLines(porTexto));

  // Each 60M's grand total runs on from the one before by its gross sales, to the printer's.
  const Lines sintegra = testing_support::CrLfLines(porTexto);
  const Lines m60 = testing_support::LinesStartingWith(sintegra, "60M");
  ASSERT_EQ(m60.size(), 5u);
  for (std::size_t i = 1; i < m60.size(); ++i) {
    const Fields antes = testing_support::SintegraFields(m60[i - 1]);
    const Fields z = testing_support::SintegraFields(m60[i]);
    EXPECT_EQ(Numero(z[10]), Numero(antes[10]) + Numero(z[9])) << m60[i];
  }
  EXPECT_EQ(Numero(testing_support::SintegraFields(m60.back())[10]), gt);

  // A taxed item's 60I carries its ICMS: its rate on its base.
  int tributados = 0;
  for (const std::string& linha : testing_support::LinesStartingWith(sintegra, "60I")) {
    const Fields f = testing_support::SintegraFields(linha);
    const bool aliquota = f[10].find_first_not_of("0123456789") == std::string::npos;
    const std::int64_t icms = aliquota ? Numero(f[9]) * Numero(f[10]) / 10000 : 0;
    EXPECT_EQ(Numero(f[11]), icms) << linha;
    tributados += icms > 0;
  }
  EXPECT_GT(tributados, 0);
}

// The memory file as the first version wrote it: fields with TAB, CR and LF as blanks.
std::string FirstVersion(const std::string& file) {
  outside::MemoryImage image;
  EXPECT_EQ(outside::DecodeMemoryFile(file, &image), outside::MemoryFileState::Whole);
  auto flatten = [&](const std::string& text) {
    std::string flat;
    for (const outside::MemoryRecord& record : outside::SplitRecords(text, image.version)) {
      for (std::size_t i = 0; i < record.size(); ++i) {
        if (i > 0) flat += '\t';
        for (char c : record[i]) flat += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
      }
      flat += '\n';
    }
    return flat;
  };
  image.fiscal = flatten(image.fiscal);
  image.detail = flatten(image.detail);
  image.version = 1;
  return outside::EncodeMemoryFile(image);
}

TEST_F(ArquivoBinarioTextoTest, AFirstVersionFileGivesNoDocumentsAndSaysWhy) {
  ASSERT_EQ(EXPORT(Sarvo_LeMemoriasBinario)("Memorias.tdm", serial.c_str(), 1), 1);
  const Lines whole = Binary("20240301", "20240331", 'M', "v2.txt");
  lib.host.Write("cwd/Memorias.tdm", FirstVersion(lib.host.Read("cwd/Memorias.tdm")));

  const Lines old = Binary("20240301", "20240331", 'M', "v1.txt", ATO17_SEM_DOCUMENTOS);
  std::vector<std::string> codes;
  for (const std::string& line : old) {
    if (codes.empty() || codes.back() != line.substr(0, 3)) codes.push_back(line.substr(0, 3));
  }
  EXPECT_THAT(codes, ElementsAre("E01", "E02", "E05", "E06", "E07", "E08", "E09", "E10", "E11",
                                 "E12", "E13"));
  // The fiscal memory's records as the whole file has them; the Zs from the fiscal memory.
  EXPECT_THAT(Records(old, true, "E05", "E11"),
              UnorderedElementsAreArray(Records(whole, true, "E05", "E11")));
  std::vector<std::string> reductions;
  for (const Fields& e12 : Records(old, true, "E12", "E12")) reductions.push_back(e12.at(5));
  EXPECT_THAT(reductions, ElementsAre("000001", "000002", "000003"));
  // The fiscal memory keeps each Z as its print on the tape gives it: the Z of the 5th taken
  // after midnight dated by its movement, the rates named as printed, no DS or AS, with OPNF.
  EXPECT_THAT(Records(old, true, "E12", "E13"),
              UnorderedElementsAreArray(Records(whole, true, "E12", "E13")));
  // A file of type MF never holds documents: nothing is missing from it.
  Binary("20240301", "20240331", 'M', "mf.txt", 1, "MF");
}

}  // namespace
