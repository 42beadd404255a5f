#include "core/Arquivos.h"

#include <gtest/gtest.h>

#include <string>

#include "support/HostFolder.h"

namespace sarvo {
namespace {

class Arquivos : public ::testing::Test {
 protected:
  testing_support::HostFolder pasta;
};

TEST_F(Arquivos, AnexaLinhaCriaEAcrescentaComCRLF) {
  EXPECT_TRUE(AnexaLinhaArquivo("SAIDA.TXT", "primeira"));
  // The length 8 keeps the zero byte, which would otherwise end the string; two lines of 8 bytes
  // plus CRLF give the 20 expected.
  EXPECT_TRUE(AnexaLinhaArquivo("SAIDA.TXT", std::string("se\0gunda", 8)));
  EXPECT_EQ(pasta.Read("cwd/SAIDA.TXT"), std::string("primeira\r\nse\0gunda\r\n", 20));
}

TEST_F(Arquivos, AnexaArquivoAchaONomeSemDiferencaDeCaixa) {
  pasta.Write("host/DADOS/RETORNO.TXT", "A");
  EXPECT_TRUE(AnexaArquivo("C:\\dados\\retorno.txt", "B"));
  EXPECT_EQ(pasta.Read("host/DADOS/RETORNO.TXT"), "AB");
}

TEST_F(Arquivos, AnexaArquivoFalhaSemPasta) {
  EXPECT_FALSE(AnexaArquivo("C:\\NAOEXISTE\\X.TXT", "B"));
  EXPECT_FALSE(pasta.Exists("host/NAOEXISTE"));
}

TEST_F(Arquivos, ApagaArquivoDizSeExistia) {
  pasta.Write("cwd/VELHO.TXT", "x");
  EXPECT_TRUE(ApagaArquivo("velho.txt"));
  EXPECT_FALSE(pasta.Exists("cwd/VELHO.TXT"));
  EXPECT_FALSE(ApagaArquivo("velho.txt"));
}

TEST_F(Arquivos, CopiaArquivoSubstituiODestinoInteiroOuODeixaComoEstava) {
  pasta.Write("cwd/ORIGEM.TXT", "novo");
  // Longer than the new content, so an overwrite without truncation would leave a tail after
  // "novo".
  pasta.Write("host/DESTINO.TXT", "velho e mais longo");
  EXPECT_TRUE(CopiaArquivo("ORIGEM.TXT", "C:\\DESTINO.TXT"));
  EXPECT_EQ(pasta.Read("host/DESTINO.TXT"), "novo");
  // A copy that cannot be made leaves the destination as it was, never emptied nor removed.
  EXPECT_FALSE(CopiaArquivo("FALTA.TXT", "C:\\DESTINO.TXT"));
  EXPECT_EQ(pasta.Read("host/DESTINO.TXT"), "novo");
  // A folder that cannot be removed stands where the copy should go.
  pasta.Write("host/PASTA.TXT/DENTRO", "x");
  EXPECT_FALSE(CopiaArquivo("ORIGEM.TXT", "C:\\PASTA.TXT"));
}

}  // namespace
}  // namespace sarvo
