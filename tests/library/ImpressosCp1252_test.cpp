// Every print the library takes from the emulated printer, as the library writes it: the X and
// fiscal-memory readings to the serial line, the detail tape downloaded and formatted (coupon,
// managerial report, Z), all in one single-byte code page (cp1252), the printer's own letters
// turned into cp1252 and no UTF-8 sequence anywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "emulator/TapeScenario.h"
#include "sarvo.h"
#include "support/LibraryOnEmulator.h"

namespace {

using testing::HasSubstr;
using testing_support::LibraryOnEmulator;

#define EXPORT(name) lib.Export<decltype(name)>(#name)

// The first UTF-8 two- or three-byte sequence in text (a lead byte C2-EF and its continuation
// bytes 80-BF), empty when there is none.
std::string SequenciaUtf8(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0xC2 || lead > 0xEF) continue;
    const std::size_t length = lead < 0xE0 ? 2 : 3;
    if (i + length > text.size()) continue;
    bool continuation = true;
    for (std::size_t k = 1; k < length; ++k) {
      continuation = continuation && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (continuation) return text.substr(i > 8 ? i - 8 : 0, 24);
  }
  return "";
}

// Ç, É, Á, ã and Õ in the printer's code page (bytes that cp1252 reads as other letters or none).
bool TemLetraDaImpressora(const std::string& text) {
  return text.find_first_of("\x80\x90\xB5\xC6\xE5") != std::string::npos;
}

TEST(ImpressosCp1252, EveryPrintTheLibraryWritesIsCp1252) {
  LibraryOnEmulator lib;
  lib.Load("SARVO_KYT", "EspacamentoDocumentos=0\r\n");
  lib.Model([](emulator::PrinterModel& m) {
    emulator::TapeScenario day(m);
    day.StartDay({4, 3, 2024});
    ASSERT_TRUE(day.Coupon({{"1",
                             "A\xC7\xDA"
                             "CAR CRISTAL",
                             "KG", "1", "4,50", "0"}}));
    ASSERT_TRUE(day.Do("AbreGerencial", "CodGerencial=0"));
    ASSERT_TRUE(day.Do("ImprimeTexto", "TextoLivre=\"MANUTEN\xC7\xC3O PREVENTIVA\""));
    ASSERT_TRUE(day.Do("EncerraDocumento", "Operador=\"\""));
    day.Reduction();
    day.StartDay({5, 3, 2024});
    ASSERT_TRUE(day.Failure().empty()) << day.Failure();
  });

  struct Case {
    const char* what;
    std::function<int32_t()> call;
    const char* file;
    std::vector<std::string> cp1252;  // texts the file holds, in cp1252
  };
  const std::vector<Case> cases = {
      {"X reading to the serial line",
       [&] { return EXPORT(Sarvo_LeituraXSerial)(); },
       "host/IMPRESSAO.TXT",
       {"LEITURA X", "ACR\xC9SCIMOS:"}},
      {"complete fiscal-memory reading to the serial line",
       [&] { return EXPORT(Sarvo_LeituraMemoriaFiscalSerialData)("010324", "050324", "C"); },
       "host/IMPRESSAO.TXT",
       {"MEM\xD3RIA FISCAL", "REINICIO  OPERA\xC7\xC3O:", "IMPRESS\xC3O FITA DETALHE",
        "USU\xC1RIOS", "CODIFICA\xC7\xC3O GT:", "SOFTWARE B\xC1SICO:",
        "REDU\xC7\xD5"
        "ES DI\xC1RIAS"}},
      {"detail tape formatted",
       [&] {
         const int32_t baixou = EXPORT(Sarvo_DownloadMFD)("C:\\Fita.txt", "0", "", "", "");
         if (baixou != 1) return baixou;
         return EXPORT(Sarvo_FormatoDadosMFD)("C:\\Fita.txt", "C:\\FitaTexto.txt", "0", "", "", "",
                                              "");
       },
       "host/FitaTexto.txt",
       {"A\xC7\xDA"
        "CAR CRISTAL",
        "MANUTEN\xC7\xC3O PREVENTIVA", "REDU\xC7\xC3O  Z",
        "VENDA BRUTA DI\xC1RIA:", "TOTALIZADORES N\xC3O FISCAIS", "VERS\xC3O:01.00.08"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.call(), 1) << lib.UltimoErro().mensagem;
    const std::string text = lib.host.Read(c.file);
    EXPECT_EQ(SequenciaUtf8(text), "") << "a UTF-8 sequence";
    EXPECT_FALSE(TemLetraDaImpressora(text)) << "a letter left in the printer's code page";
    for (const std::string& expected : c.cp1252) EXPECT_THAT(text, HasSubstr(expected));
  }
}

}  // namespace
