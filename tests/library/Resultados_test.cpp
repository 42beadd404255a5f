// Result writers and the unavailable-operation reports.
#include "core/Resultados.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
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

// The names ending in 2 work on ValorRetorno2, the others on ValorRetorno. Each group has an
// as-read, a zero-padded and a blank-padded form.
enum class Writer { Retorno, Zeros, Espacos, Retorno2, Zeros2, Espacos2 };

struct WriterCase {
  const char* name;
  Writer writer;
  std::string value;
  int width;               // n, or the maximum for the as-read writers
  std::string buffer;      // the bytes expected, terminator included
  std::string storedBack;  // value left in ValorRetorno / ValorRetorno2
};

// The as-read writers take the buffer before the width, the padding ones the width before the
// buffer. Keeping both orders here lets the table use one width field for them all.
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

// Decides which field a case fills and checks, and whether RETORNO.TXT is expected to change.
bool IsSecond(Writer w) {
  return w == Writer::Retorno2 || w == Writer::Zeros2 || w == Writer::Espacos2;
}

TEST_F(Writers, FillTheBufferExactlyAndRewriteRetornoOnlyForTheFirstValue) {
  // Zeros drops non-digits, then keeps the right end: 12,34 in 14 places is 1234 after ten zeros,
  // and 1234567 in 4 is 4567. Blanks keep the left end. The padding writers store their result
  // back, while the as-read one cuts only the buffer and leaves ABCDEFGHIJ in the field. The
  // explicit lengths keep the \0 in the expected bytes.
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
    // Known content on each pass, so that a writer of the second value can be seen to leave the
    // file alone.
    folder.Write("host/RETORNO.TXT", "anterior\r\n");
    (IsSecond(c.writer) ? b.ValorRetorno2 : b.ValorRetorno) = c.value;
    // Four bytes more than the writer may use. A width of 4 writes five bytes with the terminator,
    // and the x's after them must survive.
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
  // Exactly five characters and a terminator on the heap, so one byte read or written beyond is
  // detected. The 4096 passed below is just a maximum: the value's length decides how much is
  // written.
  char* buffer = new char[6];
  std::memset(buffer, 'x', 6);
  sarvo::DevolveRetorno(b, buffer, 4096);
  EXPECT_EQ(std::string(buffer), "12345");
  delete[] buffer;
  EXPECT_NE(Log().find("=>LenParm=5\r\n"), std::string::npos) << Log();
}

// Without a buffer the value is still padded: 7 becomes 0007 in RETORNO.TXT.
TEST_F(Writers, NullBufferIsSkippedButRetornoIsStillWritten) {
  b.ValorRetorno = "7";
  sarvo::DevolveRetornoZeros(b, 4, nullptr);
  EXPECT_EQ(Retorno(), "0007\r\n");
  b.ValorRetorno2 = "8";
  sarvo::DevolveRetorno2(b, nullptr, 10);
  EXPECT_EQ(b.ValorRetorno2, "8");
}

// The file is replaced, not extended: neither the longer first value nor a remainder of it may
// follow the shorter one.
TEST_F(Writers, RetornoHoldsOnlyTheLastReadersValue) {
  char buffer[32];
  b.ValorRetorno = "primeiro valor mais longo";
  // The maximum doesn't count the terminator, so a buffer of 32 allows 31 characters.
  sarvo::DevolveRetorno(b, buffer, sizeof buffer - 1);
  b.ValorRetorno = "2";
  sarvo::DevolveRetornoZeros(b, 4, buffer);
  EXPECT_EQ(Retorno(), "0002\r\n");
}

TEST_F(Writers, UnwritableRetornoStillFillsTheBufferAndIsLogged) {
  // The file name is appended directly to Path, hence the slash at the end. The folder doesn't
  // exist, which makes the write fail.
  b.Path = folder.Root() + "/missing/";
  b.ValorRetorno = "99";
  char buffer[8];
  sarvo::DevolveRetorno(b, buffer, 7);
  EXPECT_STREQ(buffer, "99");
  EXPECT_NE(Log().find("Erro ao gravar " + b.Path + "RETORNO.TXT"), std::string::npos) << Log();
}

// Zeros and Espacos bundle a format, a width and a buffer. Which value is written depends on the
// function that receives the bundle, and just the first value reaches the file.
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
  // Three different values, so that a status that was overwritten or swapped would show.
  b.ACK = 1, b.ST1 = 2, b.ST2 = 3;
  EXPECT_EQ(sarvo::NaoImplementado(b, " Sarvo_LeituraX"), 0);
  EXPECT_EQ(b.UltimoErro, -3);
  EXPECT_EQ(b.MensagemErro, "Nao Implementado: Sarvo_LeituraX");
  EXPECT_EQ(b.ValorRetorno, "");
  EXPECT_EQ((std::vector<int>{b.ACK, b.ST1, b.ST2}), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(Log().find("=>---[Nao Implementado: Sarvo_LeituraX]---\r\n"), std::string::npos);
}

// The opposite of the report above on both points: the stored value survives, and the status
// becomes 6, 4, 1.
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

// The usual text is the export's name after one blank. The exceptions lose the blank, gain one at
// the end, or carry another spelling or prefix, so the result can't be derived from the name
// alone.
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

// The last error an outermost export leaves: a success none; a failure always a code and a
// message, its own when it set them.
TEST(ConcluiUltimoErro, AFailureNeverLeavesWithoutCodeOrMessage) {
  struct Caso {
    const char* nome;
    int32_t resultado;
    int32_t codigoAntes;
    std::string mensagemAntes;
    int32_t codigo;
    std::string mensagem;
  };
  const std::string semMotivo(sarvo::kSemMotivo);
  // A result of 1 clears the error and one above 1 leaves it untouched. For 0 or less a code
  // already set is kept; otherwise a negative result becomes the code, -5 giving -5, and 0 gives
  // -1. An empty message is then filled with kSemMotivo, even beside an existing code such as
  // 1234.
  const Caso casos[] = {
      {"success clears", 1, 8000, "recusado", 0, ""},
      {"failure with its own error", 0, 8089, "ErroCMDDataInvalida - x", 8089,
       "ErroCMDDataInvalida - x"},
      {"failure that set nothing", 0, 0, "", -1, semMotivo},
      {"negative result that set nothing", -5, 0, "", -5, semMotivo},
      {"a code without a message", 0, 1234, "", 1234, semMotivo},
      {"a negative result with a code without a message", -8, -8, "", -8, semMotivo},
      {"a state above 1 keeps what was set", 2, 0, "", 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Biblioteca b;
    b.UltimoErro = c.codigoAntes;
    b.MensagemErro = c.mensagemAntes;
    // The result comes back unchanged, whatever was done to the error.
    EXPECT_EQ(sarvo::ConcluiUltimoErro(b, c.resultado), c.resultado);
    EXPECT_EQ(b.UltimoErro, c.codigo);
    EXPECT_EQ(b.MensagemErro, c.mensagem);
  }
}

// The saved error comes back however the scope is left, unless the step's own error is to stand.
TEST(ErroGuardado, PutsTheSavedErrorBackOnEveryWayOut) {
  enum class Saida { FimDoBloco, RetornoAntecipado, Excecao, Esquecido };
  struct Caso {
    const char* nome;
    Saida saida;
    int32_t codigo;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"end of the block", Saida::FimDoBloco, 8010, "guardado"},
      {"early return", Saida::RetornoAntecipado, 8010, "guardado"},
      {"exception", Saida::Excecao, 8010, "guardado"},
      {"Esquece: the step's error stands", Saida::Esquecido, -1, "do passo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Biblioteca b;
    b.UltimoErro = 8010;
    b.MensagemErro = "guardado";
    auto passo = [&]() {
      // Must be created before the step sets its own error, because it keeps the 8010 found at
      // this moment and puts it back when the scope ends.
      sarvo::ErroGuardado guardado(b);
      sarvo::Falha(b, -1, "do passo");
      switch (c.saida) {
        case Saida::RetornoAntecipado:
          return;
        case Saida::Excecao:
          throw std::runtime_error("passo");
        case Saida::Esquecido:
          guardado.Esquece();
          return;
        case Saida::FimDoBloco:
          break;
      }
      // Reached only by the end-of-block case. It shows that the saved error also returns over an
      // error that has been cleared, not just over a newer one.
      sarvo::LimpaErro(b);
    };
    if (c.saida == Saida::Excecao) {
      // The exception has to be caught for the scope to be unwound; the guard has put the error
      // back by the time the checks below run.
      EXPECT_THROW(passo(), std::runtime_error);
    } else {
      passo();
    }
    EXPECT_EQ(b.UltimoErro, c.codigo);
    EXPECT_EQ(b.MensagemErro, c.mensagem);
  }
}

}  // namespace
