// Result reporting (VerificaRetorno, MostraErroImpressora) and the page helpers.
#include "manager/calls/Auxiliar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "manager/ManagerSupport.h"
#include "sarvo.h"
#include "support/HostFolder.h"

namespace {

using manager_testing::FakeLibrary;
using manager_testing::RecordingWindow;
using testing::ElementsAre;
using testing::IsEmpty;

// The fake below is a lambda without captures, so it reaches its return value and its call counter
// through these globals.
int32_t g_retorno = 1;  // what the fake Sarvo_RetornoImpressora returns
int g_leituras = 0;

// The library's last error: -1, "Impressora ocupada" plus an accented word in cp1252.
void DefineUltimoErro(FakeLibrary& library) {
  FAKE(library, Sarvo_RetornoImpressora, [](int32_t* codigo, char* mensagem) -> int32_t {
    ++g_leituras;
    *codigo = -1;
    // The bytes E7 and E3 are "ç" and "ã" in cp1252, while the lines expected in the window are
    // UTF-8, so each match also proves the conversion. The text takes 32 bytes plus the terminator
    // in the caller's buffer.
    std::strcpy(mensagem, "Impressora ocupada - comunica\xE7\xE3o");
    return g_retorno;
  });
}

struct Case {
  int32_t result;
  const char* line;  // nullptr: nothing written
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it the parameter would be printed as raw bytes, including a pointer value that can
// change between runs.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.result;
}

class VerificaRetornoTable : public testing::TestWithParam<Case> {
 protected:
  testing_support::HostFolder host;
  FakeLibrary library;
  RecordingWindow window;
};

TEST_P(VerificaRetornoTable, WritesTheErrorLineOfEachResult) {
  DefineUltimoErro(library);
  const Case& c = GetParam();
  // Success is exactly 1, not any positive number: 2 and 8003 must come back as false.
  EXPECT_EQ(nimbral::VerificaRetorno(c.result), c.result == 1);
  if (c.line) {
    EXPECT_THAT(window.lines, ElementsAre(std::string("  <- ") + c.line));
  } else {
    EXPECT_THAT(window.lines, IsEmpty());
  }
  EXPECT_EQ(g_leituras, c.result == 0 ? 1 : 0);  // only 0 asks the library for its error
}

// For result 0 the number and the text both come from the fake, hence "-1" in that line. A result
// of -1 is a different case: it has no text of its own and falls to the unidentified error, as -3
// does.
INSTANTIATE_TEST_SUITE_P(
    Results, VerificaRetornoTable,
    testing::Values(
        Case{1, nullptr}, Case{0, "Erro nº: -1 - Impressora ocupada - comunicação"},
        Case{-2, "Erro Nº: -2 - Parâmetro inválido"},
        Case{-4,
             "Erro Nº: -4 - Arquivo ini não encontrado ou parâmetro inválido para o nome da porta"},
        Case{-5, "Erro Nº: -5 - Erro ao abrir a porta de comunicação"},
        Case{-6, "Erro Nº: -6 - Impressora desligada ou cabo de comunicação desconectado"},
        Case{-27, "Erro Nº: -27 - Status da impressora diferente de 6,0,0,0 (Ack, St1, St2 e St3)"},
        Case{-1, "Erro não identificado"}, Case{-3, "Erro não identificado"},
        Case{8003, "Erro não identificado"}, Case{2, "Erro não identificado"}),
    [](const testing::TestParamInfo<Case>& info) {
      // Test names may hold only letters, digits and underscores, so the sign becomes a word: -27
      // gives "Menos27" and 8003 gives "8003". Names must also be unique, so each result can
      // appear only once in the table.
      int32_t r = info.param.result;
      return (r < 0 ? "Menos" : "") + std::to_string(r < 0 ? -r : r);
    });

TEST(VerificaRetorno, AFailedErrorReadGivesTheCommunicationText) {
  testing_support::HostFolder host;
  FakeLibrary library;
  RecordingWindow window;
  DefineUltimoErro(library);
  // The fake still fills in the code and the message, but a return of 0 marks the read as failed,
  // so neither may reach the window.
  g_retorno = 0;
  EXPECT_FALSE(nimbral::VerificaRetorno(0));
  EXPECT_THAT(window.lines, ElementsAre("  <- Erro na comunicação."));
}

TEST(VerificaRetorno, ReadsTheErrorThroughTheLoggedWrapper) {
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  FakeLibrary library;
  RecordingWindow window;
  DefineUltimoErro(library);
  nimbral::VerificaRetorno(0);
  // The fixed clock makes both the file name and the time stamp predictable. The log keeps the
  // library's cp1252 bytes unconverted, unlike the window.
  EXPECT_THAT(host.Read("cwd/logDLL-20240305.txt"),
              testing::StartsWith("14:07:09:045 > Sarvo_RetornoImpressora(iCode, strMsg);\r\n"
                                  "iCode=-1\r\nstrMsg=Impressora ocupada - comunica\xE7\xE3o"));
}

TEST(MostraErroImpressora, ShowsTheLibraryErrorInABoxWithoutLoggingTheRead) {
  testing_support::HostFolder host;
  manager_testing::FixedClock clock;
  FakeLibrary library;
  RecordingWindow window;
  DefineUltimoErro(library);
  EXPECT_TRUE(nimbral::MostraErroImpressora(1));
  EXPECT_THAT(window.errors, IsEmpty());
  EXPECT_FALSE(nimbral::MostraErroImpressora(0));
  EXPECT_THAT(window.errors, ElementsAre("Erro: Erro Nº -1\r\nImpressora ocupada - comunicação"));
  EXPECT_THAT(window.lines, IsEmpty());
  // The fixed clock matters here too: with the real date the log would have another name and this
  // check would pass without proving anything.
  EXPECT_FALSE(host.Exists("cwd/logDLL-20240305.txt"));
}

TEST(FormataDecimal, ShowsTwoDigitsACommaAndTwoDecimals) {
  EXPECT_EQ(nimbral::FormataDecimal("18"), "18");
  EXPECT_EQ(nimbral::FormataDecimal("7,5"), "07,50");
  EXPECT_EQ(nimbral::FormataDecimal(" 7 , 5 "), "07,50");
  // The whole part keeps its last two digits and the decimals their first two, cut without
  // rounding: 123 becomes 23 and 456 becomes 45.
  EXPECT_EQ(nimbral::FormataDecimal("123,456"), "23,45");
  EXPECT_EQ(nimbral::FormataDecimal(",3"), "00,30");
  EXPECT_EQ(nimbral::FormataDecimal("12,"), "12,00");
}

TEST(EhInteiro, AcceptsSigned32BitDecimalsOnly) {
  for (const char* sim : {"0", "-5", "+12", " 42", "2147483647", "-2147483648"}) {
    EXPECT_TRUE(nimbral::EhInteiro(sim)) << sim;
  }
  // A leading blank is accepted above, but a trailing one is refused, and so is a value one step
  // beyond either 32-bit limit.
  for (const char* nao : {"", " ", "-", "12a", "1 2", "4 ", "2147483648", "-2147483649", "1,5"}) {
    EXPECT_FALSE(nimbral::EhInteiro(nao)) << nao;
  }
}

TEST(CNPJValido, ChecksBothDigitsAndTheForm) {
  EXPECT_TRUE(nimbral::CNPJValido("11222333000181"));
  // All zeros give a weighted sum of 0 and so check digits 0 and 0. Unlike a CPF, a CNPJ of one
  // repeated digit is not refused here.
  EXPECT_TRUE(nimbral::CNPJValido("00000000000000"));
  EXPECT_FALSE(nimbral::CNPJValido("11222333000182"));  // second digit wrong
  EXPECT_FALSE(nimbral::CNPJValido("11222333000191"));  // first digit wrong
  EXPECT_FALSE(nimbral::CNPJValido("1122233300018"));
  EXPECT_FALSE(nimbral::CNPJValido("11.222.333/0001-81"));
}

TEST(CPFValido, ChecksBothDigitsAndRefusesRepeatedDigits) {
  EXPECT_TRUE(nimbral::CPFValido("52998224725"));
  EXPECT_FALSE(nimbral::CPFValido("52998224726"));
  EXPECT_FALSE(nimbral::CPFValido("52998224735"));
  EXPECT_FALSE(nimbral::CPFValido("00000000000"));
  // The arithmetic alone would accept this number: the weighted sums are 54 and 65, both leave 10
  // modulo 11, and 11 - 10 gives the digit 1 twice. Repeated digits therefore need a refusal of
  // their own.
  EXPECT_FALSE(nimbral::CPFValido("11111111111"));
  EXPECT_FALSE(nimbral::CPFValido("5299822472"));
  EXPECT_FALSE(nimbral::CPFValido("529982247250"));
  EXPECT_FALSE(nimbral::CPFValido("529.982.247-25"));
}

}  // namespace
