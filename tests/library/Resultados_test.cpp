// Result writers and the unavailable-operation reports.
#include "core/Resultados.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "support/HostFolder.h"

namespace {

using sarvo::Biblioteca;

struct Writers : ::testing::Test {
  testing_support::HostFolder folder;
  Biblioteca b;
  Writers() {
    b.Path = "C:\\";  // the host program folder
    b.Homologar = true;
  }
  std::string Retorno() const { return folder.Read("host/RETORNO.TXT"); }
  std::string Log() const { return folder.Read("cwd/LOG.DAT"); }
};

// A buffer filled with 'x' and no terminator anywhere: what a writer leaves is exact.
std::string Preenchido(std::size_t n) {
  return std::string(n, 'x');
}

enum class Writer { Retorno, Zeros, Espacos, Retorno2, Zeros2, Espacos2 };

struct WriterCase {
  const char* name;
  Writer writer;
  std::string value;
  int width;               // n, or the maximum for the as-read writers
  std::string buffer;      // the bytes expected, terminator included
  std::string storedBack;  // value left in ValorRetorno / ValorRetorno2
};

void Escreve(Biblioteca& b, Writer writer, int width, char* buffer) {
  switch (writer) {
    case Writer::Retorno:
      return sarvo::DevolveRetorno(b, buffer, width);
    case Writer::Zeros:
      return sarvo::DevolveRetornoZeros(b, width, buffer);
    case Writer::Espacos:
      return sarvo::DevolveRetornoEspacos(b, width, buffer);
    case Writer::Retorno2:
      return sarvo::DevolveRetorno2(b, buffer, width);
    case Writer::Zeros2:
      return sarvo::DevolveRetorno2Zeros(b, width, buffer);
    case Writer::Espacos2:
      return sarvo::DevolveRetorno2Espacos(b, width, buffer);
  }
}

bool IsSecond(Writer w) {
  return w == Writer::Retorno2 || w == Writer::Zeros2 || w == Writer::Espacos2;
}

TEST_F(Writers, FillTheBufferExactlyAndRewriteRetornoOnlyForTheFirstValue) {
  const std::vector<WriterCase> cases = {
      {"as read", Writer::Retorno, "12345", 4096, std::string("12345\0", 6), "12345"},
      {"as read, cut to its maximum", Writer::Retorno, "ABCDEFGHIJ", 4, std::string("ABCD\0", 5),
       "ABCDEFGHIJ"},
      {"zeros keep the digits only", Writer::Zeros, "12,34", 14,
       std::string("00000000001234\0", 15), "00000000001234"},
      {"zeros keep the rightmost digits", Writer::Zeros, "1234567", 4, std::string("4567\0", 5),
       "4567"},
      {"zeros of an empty value", Writer::Zeros, "", 6, std::string("000000\0", 7), "000000"},
      {"blanks on the right", Writer::Espacos, "ABC", 6, std::string("ABC   \0", 7), "ABC   "},
      {"blanks cut to n", Writer::Espacos, "ABCDEFG", 3, std::string("ABC\0", 4), "ABC"},
      {"second as read", Writer::Retorno2, "235959", 4096, std::string("235959\0", 7), "235959"},
      {"second zeros", Writer::Zeros2, "42", 6, std::string("000042\0", 7), "000042"},
      {"second blanks", Writer::Espacos2, "IE", 15, std::string("IE             \0", 16),
       "IE             "},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("host/RETORNO.TXT", "anterior\r\n");
    (IsSecond(c.writer) ? b.ValorRetorno2 : b.ValorRetorno) = c.value;
    std::string buffer = Preenchido(c.buffer.size() + 4);
    Escreve(b, c.writer, c.width, buffer.data());

    EXPECT_EQ(buffer.substr(0, c.buffer.size()), c.buffer);
    EXPECT_EQ(buffer.substr(c.buffer.size()), "xxxx") << "wrote past the value's terminator";
    EXPECT_EQ(IsSecond(c.writer) ? b.ValorRetorno2 : b.ValorRetorno, c.storedBack);
    EXPECT_EQ(Retorno(), IsSecond(c.writer) ? "anterior\r\n" : c.storedBack + "\r\n");
  }
}

// The buffer of a caller that does not clear it holds no terminator: the log must not look for one
// (AddressSanitizer stops the test when it does).
TEST_F(Writers, LenParmLogsTheLengthOfTheValueWithoutReadingTheBuffer) {
  b.ValorRetorno = "12345";
  char* buffer = new char[6];
  std::memset(buffer, 'x', 6);
  sarvo::DevolveRetorno(b, buffer, 4096);
  EXPECT_EQ(std::string(buffer), "12345");
  delete[] buffer;
  EXPECT_NE(Log().find("=>LenParm=5\r\n"), std::string::npos) << Log();
}

TEST_F(Writers, NullBufferIsSkippedButRetornoIsStillWritten) {
  b.ValorRetorno = "7";
  sarvo::DevolveRetornoZeros(b, 4, nullptr);
  EXPECT_EQ(Retorno(), "0007\r\n");
  b.ValorRetorno2 = "8";
  sarvo::DevolveRetorno2(b, nullptr, 10);
  EXPECT_EQ(b.ValorRetorno2, "8");
}

TEST_F(Writers, RetornoHoldsOnlyTheLastReadersValue) {
  char buffer[32];
  b.ValorRetorno = "primeiro valor mais longo";
  sarvo::DevolveRetorno(b, buffer, sizeof buffer - 1);
  b.ValorRetorno = "2";
  sarvo::DevolveRetornoZeros(b, 4, buffer);
  EXPECT_EQ(Retorno(), "0002\r\n");
}

TEST_F(Writers, UnwritableRetornoStillFillsTheBufferAndIsLogged) {
  b.Path = folder.Root() + "/missing/";
  b.ValorRetorno = "99";
  char buffer[8];
  sarvo::DevolveRetorno(b, buffer, 7);
  EXPECT_STREQ(buffer, "99");
  EXPECT_NE(Log().find("Erro ao gravar " + b.Path + "RETORNO.TXT"), std::string::npos) << Log();
}

TEST_F(Writers, SaidaPicksTheWriterItNames) {
  char first[16], second[16];
  b.ValorRetorno = "5";
  b.ValorRetorno2 = "AB";
  sarvo::DevolvePrimeiro(b, sarvo::Zeros(3, first));
  sarvo::DevolveSegundo(b, sarvo::Espacos(4, second));
  EXPECT_STREQ(first, "005");
  EXPECT_STREQ(second, "AB  ");
  EXPECT_EQ(Retorno(), "005\r\n");
}

struct Reports : Writers {};

TEST_F(Reports, NaoImplementadoEmptiesTheValueAndLeavesTheStatus) {
  b.ValorRetorno = "velho";
  b.ACK = 1, b.ST1 = 2, b.ST2 = 3;
  EXPECT_EQ(sarvo::NaoImplementado(b, " Sarvo_LeituraX"), 0);
  EXPECT_EQ(b.UltimoErro, -3);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado: Sarvo_LeituraX");
  EXPECT_EQ(b.ValorRetorno, "");
  EXPECT_EQ((std::vector<int>{b.ACK, b.ST1, b.ST2}), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(Log().find("=>---[Nao Implementado: Sarvo_LeituraX]---\r\n"), std::string::npos);
}

TEST_F(Reports, ComandoInexistenteKeepsTheValueAndSetsTheStatus) {
  b.ValorRetorno = "velho";
  EXPECT_EQ(sarvo::ComandoInexistente(b, "SARVO650_TotalDocTroco"), 0);
  EXPECT_EQ(b.UltimoErro, -2);
  EXPECT_EQ(b.MensagemErro, "Comando Inexistente para este modelo:SARVO650_TotalDocTroco");
  EXPECT_EQ(b.ValorRetorno, "velho");
  EXPECT_EQ((std::vector<int>{b.ACK, b.ST1, b.ST2}), (std::vector<int>{6, 4, 1}));
  EXPECT_NE(Log().find("=>---[Comando Inexistente para este modelo:SARVO650_TotalDocTroco]---\r\n"),
            std::string::npos);
}

TEST(NomeNoRelatorio, OwnNameWithABlankUnlessTheExportAlwaysUsedAnother) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Sarvo_LeituraX", " Sarvo_LeituraX"},
      {"Sarvo_DownloadMFD", " Sarvo_DownloadMFD"},
      {"Sarvo_LeIndicadores", "Sarvo_LeIndicadores"},
      {"Sarvo_VersaoFirmware", " Sarvo_VersaoFirmWare"},
      {"Sarvo_AcrescimoDescontoItemMFD", " Sarvo_AcrescimoDescontoItemMFD "},
      {"Sarvo_LeituraMemoriaFiscalSerialReducao", "Sarvo_LeituraMemoriaFiscalSerialReducaoMFD"},
      {"Sarvo_AbreComprovanteNaoFiscalVinculadoMFD",
       "SarvoKyt_AbreComprovanteNaoFiscalVinculadoMFD"},
      {"Sarvo_SubTotalComprovanteNaoFiscalMFD", "SubTotalComprovanteNaoFiscalMFD"},
  };
  for (const auto& [exporta, texto] : cases) EXPECT_EQ(sarvo::NomeNoRelatorio(exporta), texto);
}

}  // namespace
