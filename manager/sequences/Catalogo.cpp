/*
 * Turns the command table into catalogue text, grouping the rows by category in table order and
 * writing one file per group until one fails.
 */
#include "manager/sequences/Catalogo.h"

#include "manager/pages/kit/ArquivoTexto.h"

namespace nimbral {

std::string LinhaCatalogo(const LinhaComando& linha) {
  std::string texto = std::string(linha.nomeCatalogo) + "(";
  for (std::size_t i = 0; i < linha.parametros.size(); ++i) {
    const ParametroCatalogo& p = linha.parametros[i];
    texto += std::string(i ? "; " : "") + (p.saida ? "var " : "") + p.nome + ": " + p.tipo;
  }
  // The count goes last because GeraListaParametros reads it from the final token.
  return texto + "): integer; " + std::to_string(linha.parametros.size());
}

bool GravaCatalogo(const std::string& pasta) {
  std::array<std::vector<std::string>, kNumCategorias> linhas;
  for (const LinhaComando& linha : TabelaComandos()) {
    // A category outside 0 to 10 throws std::out_of_range here.
    linhas.at(linha.categoria).push_back(LinhaCatalogo(linha));
  }
  for (int c = 0; c < kNumCategorias; ++c) {
    if (!GravaLinhas(CaminhoCategoria(pasta, c), linhas[c])) return false;
  }
  return true;
}

}  // namespace nimbral
