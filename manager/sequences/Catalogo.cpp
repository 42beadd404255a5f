#include "manager/sequences/Catalogo.h"

#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/sequences/TComando.h"
#include "platform/Cp1252.h"

namespace nimbral {

namespace {

constexpr int kOrdemDeCarga[kNumCategorias] = {0, 1, 8, 2, 6, 7, 5, 4, 3, 9, 10};

// ArquivoTexto maps the path as a cp1252 text, name by name, to the UTF-8 names on disk.
std::string Caminho(const std::string& pasta, const char* arquivo) {
  return platform::Utf8ToCp1252(pasta + arquivo);
}

}  // namespace

std::string LinhaCatalogo(const LinhaComando& linha) {
  std::string texto = std::string(linha.nomeCatalogo) + "(";
  for (std::size_t i = 0; i < linha.parametros.size(); ++i) {
    const ParametroCatalogo& p = linha.parametros[i];
    texto += std::string(i ? "; " : "") + (p.saida ? "var " : "") + p.nome + ": " + p.tipo;
  }
  return texto + "): integer; " + std::to_string(linha.parametros.size());
}

bool GravaCatalogo(const std::string& pasta) {
  std::array<std::vector<std::string>, kNumCategorias> linhas;
  for (const LinhaComando& linha : TabelaComandos()) {
    linhas.at(linha.categoria).push_back(LinhaCatalogo(linha));
  }
  for (int c = 0; c < kNumCategorias; ++c) {
    if (!GravaLinhas(Caminho(pasta, CategoriaComandos(c).arquivo), linhas[c])) return false;
  }
  return true;
}

std::optional<std::string> GerarListas(const std::string& pasta, Catalogo& catalogo) {
  for (int c : kOrdemDeCarga) {
    const char* arquivo = CategoriaComandos(c).arquivo;
    std::optional<std::vector<std::string>> linhas = LeLinhas(Caminho(pasta, arquivo));
    if (!linhas) return "Não foi possível ler o arquivo " + std::string(arquivo);
    for (const std::string& linha : *linhas) {
      std::string nome = TiraNomeFuncao(linha);
      if (nome.empty()) return "Linha sem comando no arquivo " + std::string(arquivo);
      catalogo.nomes[c].push_back(std::move(nome));
      catalogo.linhas[c].push_back(linha);
    }
  }
  return std::nullopt;
}

}  // namespace nimbral
