/*
 * Drives the log writers with a clock that stands still, then reads back the two files they
 * produce: LOG.DAT as plain text and HOMOL.DAT as hex lines that are decoded here. The fixture
 * installs the clock and turns Homologar on before a test body runs, and a test moves time by
 * assigning relogio.instant between calls. HOMOL.DAT is split into lines first and decoded second.
 * The remaining tests call the scrambler, the password mask and the hex dump directly, without the
 * fixture.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/Biblioteca.h"
#include "platform/Clock.h"
#include "support/HostFolder.h"

namespace sarvo {
namespace {

using namespace std::chrono;

class FixedClock : public platform::Clock {
 public:
  system_clock::time_point WallNow() const override { return instant; }
  system_clock::time_point instant;
};

// 01/02/2024 13:05:09.250 in UTC: 47109.25 seconds since midnight.
system_clock::time_point Instante(milliseconds extra = milliseconds(0)) {
  return sys_days(year(2024) / 2 / 1) + hours(13) + minutes(5) + seconds(9) + milliseconds(250) +
         extra;
}

std::vector<std::string> Linhas(const std::string& conteudo) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  // A CR LF ends a line instead of separating two, so "a\r\nb\r\n" gives "a" and "b" and empty
  // content gives no lines. Text left after the last pair is reported as a failure and not
  // returned.
  for (std::size_t fim; (fim = conteudo.find("\r\n", inicio)) != std::string::npos;
       inicio = fim + 2)
    linhas.push_back(conteudo.substr(inicio, fim - inicio));
  EXPECT_EQ(inicio, conteudo.size()) << "text after the last CR LF";
  return linhas;
}

// The caller must make sure that i + 1 is inside the text. "2F" gives 2 * 16 + 15 = 47; a
// lower-case digit fails the test and counts as 0.
int Hex(const std::string& texto, std::size_t i) {
  auto digito = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    ADD_FAILURE() << "not an upper-case hex digit: " << c;
    return 0;
  };
  return digito(texto[i]) * 16 + digito(texto[i + 1]);
}

// Undoes EmbaralhaLinha and checks that every key is odd.
std::string Decodifica(const std::string& linha) {
  EXPECT_EQ(linha.size() % 4, 0u);
  std::string texto;
  // A byte takes four characters, the scrambled value and then its key: "4203" is 0x42 ^ 0x03 =
  // 0x41, "A". The bound keeps Hex inside the text even when the length check above has failed,
  // since EXPECT_EQ does not stop the function.
  for (std::size_t i = 0; i + 4 <= linha.size(); i += 4) {
    int chave = Hex(linha, i + 2);
    EXPECT_EQ(chave % 2, 1) << "even key at byte " << i / 4;
    texto += static_cast<char>(Hex(linha, i) ^ chave);
  }
  return texto;
}

class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    relogio.instant = Instante();
    platform::SetClock(&relogio);
    b.Homologar = true;
  }
  // The clock is a member of the fixture, so its pointer has to be withdrawn before the fixture is
  // destroyed.
  void TearDown() override { platform::SetClock(nullptr); }

  std::string LogDat() const { return pasta.Read("cwd/LOG.DAT"); }
  std::string HomolDat() const { return pasta.Read("cwd/HOMOL.DAT"); }

  testing_support::HostFolder pasta;
  FixedClock relogio;
  Biblioteca b;
};

TEST_F(Log, DesligadoNaoCriaNemTocaArquivos) {
  b.Homologar = false;
  GravaLog(b, "mensagem");
  GravaVersaoLog(b);
  EXPECT_FALSE(pasta.Exists("cwd/LOG.DAT"));
  EXPECT_FALSE(pasta.Exists("cwd/HOMOL.DAT"));

  pasta.Write("cwd/LOG.DAT", "antes\r\n");
  GravaLog(b, "mensagem");
  EXPECT_EQ(LogDat(), "antes\r\n");
}

TEST_F(Log, LogDatTemDataHoraSetaEMensagemAcrescentadas) {
  pasta.Write("cwd/LOG.DAT", "linha antiga\r\n");
  GravaLog(b, "{1;LeHora;;9}");
  // 13:05:09.250 less 13:05:08 leaves 00:00:01.250, which LOG.DAT shows as 00:00:01, without the
  // fraction.
  relogio.instant = Instante(hours(-13) - minutes(5) - seconds(8));
  GravaVersaoLog(b);
  EXPECT_EQ(LogDat(),
            "linha antiga\r\n"
            "01/02/2024 13:05:09=>{1;LeHora;;9}\r\n"
            "01/02/2024 00:00:01=>---------------[1.0.0.7]------------\r\n");
}

TEST_F(Log, HomolDatDecodificaParaSegundosDoDiaEMensagem) {
  GravaLog(b, "0123456789");
  // Exactly midnight: the seconds of the day are then written as a bare "0", with no decimals.
  relogio.instant = Instante(hours(-13) - minutes(5) - seconds(9) - milliseconds(250));
  GravaLog(b, "meia-noite \xE7");
  std::vector<std::string> linhas = Linhas(HomolDat());
  ASSERT_EQ(linhas.size(), 2u);
  std::string primeira = "47109.25**0123456789";
  EXPECT_EQ(linhas[0].size(), 4 * primeira.size());
  EXPECT_EQ(Decodifica(linhas[0]), primeira);
  EXPECT_EQ(Decodifica(linhas[1]), "0**meia-noite \xE7");
}

TEST_F(Log, ChaveSorteadaDeNovoACadaMensagemPeloRelogio) {
  GravaLog(b, "mesma mensagem");
  GravaLog(b, "mesma mensagem");
  // A full day later the time of day is the same, so the decoded text is equal and a difference
  // between the lines can come only from the keys.
  relogio.instant = Instante(hours(24));
  GravaLog(b, "mesma mensagem");
  std::vector<std::string> linhas = Linhas(HomolDat());
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], linhas[1]) << "same instant, same seed";
  EXPECT_EQ(Decodifica(linhas[2]), Decodifica(linhas[0])) << "same time of day";
  EXPECT_NE(linhas[2], linhas[0]) << "another instant, other keys";
}

TEST(EmbaralhaLinha, TodoByteVoltaComChaveImpar) {
  std::string todos;
  for (int byte = 0; byte < 256; ++byte) todos += static_cast<char>(byte);
  // Doubling the 256 values gives 512 bytes, so the scrambled line must be 2048 characters long.
  todos += todos;
  std::string linha = EmbaralhaLinha(todos);
  ASSERT_EQ(linha.size(), 4 * todos.size());
  EXPECT_EQ(Decodifica(linha), todos);
  EXPECT_EQ(EmbaralhaLinha(""), "");
}

TEST_F(Log, SenhaMascaradaNosDoisArquivos) {
  GravaLog(b, "{7;DefineProprietario;CNPJ=\"1\" Senha=98765432;40}");
  GravaLog(b, "senha=\"abc def\" x");
  std::string log = LogDat();
  EXPECT_EQ(log.find("98765432"), std::string::npos);
  EXPECT_EQ(log.find("abc def"), std::string::npos);
  EXPECT_NE(log.find("=>{7;DefineProprietario;CNPJ=\"1\" Senha=****;40}\r\n"), std::string::npos);
  std::vector<std::string> homol = Linhas(HomolDat());
  ASSERT_EQ(homol.size(), 2u);
  EXPECT_EQ(Decodifica(homol[0]), "47109.25**{7;DefineProprietario;CNPJ=\"1\" Senha=****;40}");
  EXPECT_EQ(Decodifica(homol[1]), "47109.25**senha=\"****\" x");
}

TEST(MascaraSenhas, ValorAspasOuAteBrancoOuPontoEVirgula) {
  // An unquoted value ends at a blank or a semicolon, a quoted one at its closing quote or at the
  // end of the text. The mask is four asterisks whatever the length, so "12" and "1234" look
  // alike. The key matches in any case and as the end of a longer name (NovaSenha), but needs its
  // "=", and an empty value stays as it is.
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"Senha=1234", "Senha=****"},
      {"A=1 Senha=1234 B=2", "A=1 Senha=**** B=2"},
      {"{1;X;Senha=12;20}", "{1;X;Senha=****;20}"},
      {"Senha=\"um dois\";", "Senha=\"****\";"},
      {"Senha=\"sem fim", "Senha=\"****"},
      {"SENHA=1 NovaSenha=2", "SENHA=**** NovaSenha=****"},
      {"Senha= x", "Senha= x"},
      {"Senha=\"\"", "Senha=\"\""},
      {"Senha=", "Senha="},
      {"CNPJ=\"123\" Operador=\"Senha\"", "CNPJ=\"123\" Operador=\"Senha\""},
  };
  for (const auto& caso : casos) EXPECT_EQ(MascaraSenhas(caso.texto), caso.esperado) << caso.texto;
}

TEST(DumpHex, DoisDigitosEUmBrancoPorByte) {
  // The length is given because the text starts with a zero byte, and the literal is split so that
  // "1" is not read as part of the \xAB escape.
  EXPECT_EQ(DumpHex(std::string("\x00\xAB"
                                "1",
                                3)),
            "00 AB 31 ");
  EXPECT_EQ(DumpHex(""), "");
}

}  // namespace
}  // namespace sarvo
