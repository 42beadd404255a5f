// libsarvo.so exports exactly the functions sarvo.h declares, and nothing else of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A declared function whose name starts with none of these, in this exact case, is reported as not
// exported, so a new family of exports needs its prefix here.
const char* const kPrefixosExportados[] = {"Sarvo_", "Kiro_",     "SarvoCupom_",
                                           "RFD_",   "Sintegra_", "AtoCotepe_"};

// rfind with position 0 can match only at the start, so this is a prefix test that never searches
// the rest of the name.
bool Exportavel(const std::string& nome) {
  for (const char* prefixo : kPrefixosExportados)
    if (nome.rfind(prefixo, 0) == 0) return true;
  return false;
}

std::set<std::string> DeclaradasNoCabecalho() {
  std::ifstream entrada(SARVO_SOURCE_DIR "/library/include/sarvo.h");
  EXPECT_TRUE(entrada) << "cannot read sarvo.h";
  std::stringstream texto;
  texto << entrada.rdbuf();
  std::string cabecalho = texto.str();
  // Matches only functions returning int32_t; \s+ also accepts a line break between the parts.
  static const std::regex declaracao(R"(SARVO_API\s+int32_t\s+(\w+)\s*\()");
  std::set<std::string> nomes;
  for (std::sregex_iterator i(cabecalho.begin(), cabecalho.end(), declaracao), fim; i != fim; ++i)
    nomes.insert((*i)[1]);
  return nomes;
}

// Names of the dynamic symbols the library defines, version suffixes removed.
std::vector<std::string> DefinidasNaBiblioteca() {
  std::vector<std::string> nomes;
  // --defined-only leaves out the symbols the library merely imports.
  FILE* saida = popen("nm -D --defined-only '" SARVO_LIBRARY_PATH "'", "r");
  if (!saida) {
    ADD_FAILURE() << "cannot run nm";
    return nomes;
  }
  char linha[4096];
  while (std::fgets(linha, sizeof linha, saida)) {
    std::istringstream campos(linha);
    std::string endereco, tipo, nome;
    // A defined symbol prints as address, type and name; a line with fewer fields is skipped.
    if (!(campos >> endereco >> tipo >> nome)) continue;
    // "f@@V1" becomes "f"; without an '@', find gives npos and the whole name stays.
    nomes.push_back(nome.substr(0, nome.find('@')));
  }
  EXPECT_EQ(pclose(saida), 0) << "nm failed";
  return nomes;
}

// Takes nome by value to lower a copy; parte must already be lower case.
bool Minusculas(std::string nome, const std::string& parte) {
  for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nome.find(parte) != std::string::npos;
}

TEST(ExportedSymbols, BibliotecaExportaExatamenteOCabecalho) {
  std::set<std::string> declaradas = DeclaradasNoCabecalho();
  // Empty sets would let the comparison loops below pass without checking anything.
  ASSERT_FALSE(declaradas.empty());
  std::vector<std::string> definidas = DefinidasNaBiblioteca();
  ASSERT_FALSE(definidas.empty());

  std::set<std::string> exportadas;
  for (const std::string& nome : definidas)
    if (Exportavel(nome)) exportadas.insert(nome);
  for (const std::string& nome : declaradas)
    EXPECT_TRUE(exportadas.count(nome)) << "declared in sarvo.h, not exported: " << nome;
  for (const std::string& nome : exportadas)
    EXPECT_TRUE(declaradas.count(nome)) << "exported, not declared in sarvo.h: " << nome;
}

TEST(ExportedSymbols, NadaInternoVaza) {
  for (const std::string& nome : DefinidasNaBiblioteca()) {
    if (Exportavel(nome)) continue;
    EXPECT_FALSE(Minusculas(nome, "sarvo")) << "internal symbol exported: " << nome;
    EXPECT_FALSE(Minusculas(nome, "platform")) << "internal symbol exported: " << nome;
    // In the Itanium C++ ABI, _ZN starts nested names and _ZT starts vtables and type information.
    EXPECT_FALSE(nome.rfind("_ZN", 0) == 0 || nome.rfind("_ZT", 0) == 0)
        << "C++ symbol exported: " << nome;
  }
}

}  // namespace
