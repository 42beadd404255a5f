/*
 * Strips, punctuates and checks CNPJ texts, and builds the confirmation questions and the address
 * of the homologation page. Punctuating and checking both strip first, so they take a CNPJ with or
 * without its marks. Both questions pass their data lines through Confirmacao, which adds the
 * shared warning and the closing question.
 */
#include "manager/pages/programacao/Identidade.h"

#include "manager/calls/Auxiliar.h"
#include "manager/pages/grades/Respostas.h"

namespace nimbral {

namespace {

constexpr char kCaminhoHomologacao[] =
    "/portalsarvo/Site/EstadosHomologados/EstadosHomologados_mapa.aspx?Divisao=1&maincat=0";

std::string Confirmacao(const std::string& dados) {
  return "Certifique-se que os dados estão corretos, após a execução desse comando não será "
         "possível alterar as informações.\n\n" +
         dados + "\nVocê deseja continuar?";
}

}  // namespace

std::string SemPontuacaoCNPJ(const std::string& texto) {
  std::string limpo;
  for (char c : texto) {
    // Only these three marks are dropped; blanks and letters stay.
    if (c != '.' && c != '/' && c != '-') limpo += c;
  }
  return limpo;
}

std::string PontuaCNPJ(const std::string& texto) {
  std::string pontuado = SemPontuacaoCNPJ(texto);
  // Each position counts the marks already inserted, so the order matters. A mark goes in only
  // when a character follows it, which suits a half-typed number: "12345678" becomes "12.345.678",
  // with no slash yet.
  if (pontuado.size() > 2) pontuado.insert(2, ".");
  if (pontuado.size() > 6) pontuado.insert(6, ".");
  if (pontuado.size() > 10) pontuado.insert(10, "/");
  if (pontuado.size() > 15) pontuado.insert(15, "-");
  return pontuado;
}

bool CNPJAceito(const std::string& texto) {
  std::string digitos = SemPontuacaoCNPJ(texto);
  return !digitos.empty() && CNPJValido(digitos);
}

std::string PerguntaProprietario(const std::string& cnpj, const std::string& ie,
                                 const std::string& im) {
  return Confirmacao("CNPJ: " + cnpj + "\nInscrição Estadual: " + ie +
                     "\nInscrição Municipal: " + im + "\n");
}

std::string PerguntaLacracao(const std::string& serieMFD, const std::string& cnpj,
                             const std::string& ie, const std::string& im) {
  return Confirmacao("Nº da série MFD: " + serieMFD + "\nCNPJ: " + cnpj +
                     "\nInscrição Estadual: " + ie + "\nInscrição Municipal: " + im + "\n");
}

std::string EnderecoHomologacao(const std::string& host) {
  std::string limpo = SemBrancosNasPontas(host);
  // A blank host gives an empty string, not a bare path.
  if (limpo.empty()) return {};
  if (limpo.find("://") == std::string::npos) limpo = "https://" + limpo;
  while (!limpo.empty() && limpo.back() == '/') limpo.pop_back();
  // The path starts with a slash, which is why the host's trailing ones were removed.
  return limpo + kCaminhoHomologacao;
}

}  // namespace nimbral
