// Reading the catalogue: free of the command table and the call layer, so it is built alone
// where the catalogue files are fuzzed.
#include "manager/pages/kit/ArquivoTexto.h"
#include "manager/sequences/Catalogo.h"
#include "manager/sequences/TComando.h"
#include "platform/Cp1252.h"

namespace nimbral {

namespace {

const Categoria kCategorias[kNumCategorias] = {
    {"Funções de Impressão de Cheque", "FunçõesImpressãoCheque.txt"},
    {"Funções de Inicialização", "FunçõesInicialização.txt"},
    {"Funções de Cupom Fiscal", "FunçõesCupomFiscal.txt"},
    {"Funções de Relatórios", "FunçõesRelatórios.txt"},
    {"Funções de Operações Não Fiscais", "FunçõesOperaçõesNãoFiscais.txt"},
    {"Funções de Informações da Impressora", "FunçõesInformaçõesImpressora.txt"},
    {"Funções de Gaveta", "FunçõesGaveta.txt"},
    {"Funções de Impressoras MFD", "FunçõesImpressorasMFD.txt"},
    {"Funções de Autenticação", "FunçõesAutenticação.txt"},
    {"Funções de Intervenção", "FunçõesIntervenção.txt"},
    {"Outras Funções", "FunçõesOutras.txt"},
};

constexpr int kOrdemDeCarga[kNumCategorias] = {0, 1, 8, 2, 6, 7, 5, 4, 3, 9, 10};

}  // namespace

const Categoria& CategoriaComandos(int indice) {
  return kCategorias[indice];
}

// ArquivoTexto maps the path as a cp1252 text, name by name, to the UTF-8 names on disk.
std::string CaminhoCategoria(const std::string& pasta, int categoria) {
  return platform::Utf8ToCp1252(pasta + CategoriaComandos(categoria).arquivo);
}

std::optional<std::string> GerarListas(const std::string& pasta, Catalogo& catalogo) {
  for (int c : kOrdemDeCarga) {
    const char* arquivo = CategoriaComandos(c).arquivo;
    std::optional<std::vector<std::string>> linhas = LeLinhas(CaminhoCategoria(pasta, c));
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
