// The owner and sealing pages' text rules: CNPJ punctuation as typed, the check, the questions
// without the password and the approved-states address.
#include "manager/pages/programacao/Identidade.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls the identity text functions directly with literal inputs, with no window, library or log
// behind them. The punctuation test feeds each result back in with one more digit, so PontuaCNPJ
// has to accept its own partly punctuated output, and the finished text then goes to CNPJAceito.
TEST(Identidade, CnpjIsPunctuatedStepByStepAsItIsTyped) {
  const std::string digitos = "11222333000181";
  // A separator arrives with the digit after it: "11" stays bare and the next 2 gives "11.2",
  // never "11.".
  const std::string esperado[] = {"1",
                                  "11",
                                  "11.2",
                                  "11.22",
                                  "11.222",
                                  "11.222.3",
                                  "11.222.33",
                                  "11.222.333",
                                  "11.222.333/0",
                                  "11.222.333/00",
                                  "11.222.333/000",
                                  "11.222.333/0001",
                                  "11.222.333/0001-8",
                                  "11.222.333/0001-81"};
  std::string campo;
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    campo = nimbral::PontuaCNPJ(campo + digitos[i]);
    EXPECT_EQ(campo, esperado[i]);
  }
  EXPECT_TRUE(nimbral::CNPJAceito(campo));
  EXPECT_FALSE(nimbral::CNPJAceito(""));
  // The last check digit for 11.222.333/0001 is 1, so 82 is well formed yet refused.
  EXPECT_FALSE(nimbral::CNPJAceito("11.222.333/0001-82"));
}

TEST(Identidade, QuestionsNameTheDataButNotThePassword) {
  EXPECT_EQ(nimbral::PerguntaProprietario("11.222.333/0001-81", "ISENTO", ""),
            "Certifique-se que os dados estão corretos, após a execução desse comando não será "
            "possível alterar as informações.\n\nCNPJ: 11.222.333/0001-81\nInscrição Estadual: "
            "ISENTO\nInscrição Municipal: \n\nVocê deseja continuar?");
  // The line break after "CNPJ: 1" pins the whole value, so a longer number would not match.
  EXPECT_NE(
      nimbral::PerguntaLacracao("MFD1", "1", "2", "3").find("Nº da série MFD: MFD1\nCNPJ: 1\n"),
      std::string::npos);
}

TEST(Identidade, ThePortalAddressGetsItsPath) {
  EXPECT_EQ(nimbral::EnderecoHomologacao(""), "");
  EXPECT_EQ(nimbral::EnderecoHomologacao("portal.example/"),
            "https://portal.example/portalsarvo/Site/EstadosHomologados/"
            "EstadosHomologados_mapa.aspx?Divisao=1&maincat=0");
  EXPECT_EQ(nimbral::EnderecoHomologacao("http://10.0.0.1").rfind("http://10.0.0.1/portalsarvo", 0),
            0u);
}

}  // namespace
