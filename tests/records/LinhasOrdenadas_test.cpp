/*
 * Compares a line sorter that works within a byte limit with one plain sort of the same lines in
 * memory. Lines go in through Adiciona and come out through Grava, with a filter that here drops
 * the E21 records. The expected text uses the same order and filter, so the two must match byte
 * for byte.
 */
#include "records/LinhasOrdenadas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "records/RegistrosRFD.h"
#include "support/HostFolder.h"

namespace {

using sarvo::LinhasOrdenadas;

// Lines of several records, cases and lengths, some equal, in no order.
std::vector<std::string> Linhas() {
  std::vector<std::string> linhas;
  const char* prefixos[] = {"E15", "E14", "e15", "E12", "E01", "E21", "E13"};
  for (int i = 0; i < 400; ++i) {
    // As 3 and 7 share no factor, the prefixes come round in scattered order: i = 0, 1, 2 gives
    // E15, E12, E13.
    std::string linha = prefixos[(i * 3) % 7];
    linha += std::to_string((i * 7919) % 97);
    linha += std::string(static_cast<std::size_t>(i % 13), i % 2 ? 'a' : 'B');
    linhas.push_back(linha);
  }
  linhas.push_back("");
  linhas.push_back("E15 com\nquebra");
  linhas.push_back(linhas[10]);
  return linhas;
}

bool SemE21(std::string_view linha) {
  return !linha.starts_with("E21");
}

// What one sort of every line in memory writes.
std::string Esperado(const std::vector<std::string>& linhas) {
  std::vector<std::string_view> vistas(linhas.begin(), linhas.end());
  sarvo::OrdenaNaOrdemRFD(vistas);
  std::string texto;
  for (std::string_view linha : vistas) {
    if (SemE21(linha)) texto += std::string(linha) + "\r\n";
  }
  return texto;
}

TEST(LinhasOrdenadas, RunsMergedGiveTheTextOfOneSortAndAreRemoved) {
  testing_support::HostFolder pasta;
  const std::string saidas = pasta.Root() + "/saidas";
  std::filesystem::create_directories(saidas);
  const std::vector<std::string> linhas = Linhas();
  struct Caso {
    std::size_t bytesPorCorrida;
    bool corridas;
  };
  // The lines total over 4,000 bytes, so a limit of 1 MiB needs no run while 2000 and 1 do.
  for (Caso caso : {Caso{std::size_t{1} << 20, false}, Caso{2000, true}, Caso{1, true}}) {
    SCOPED_TRACE(caso.bytesPorCorrida);
    std::ostringstream saida;
    {
      // The inner scope destroys the sorter before the folder is checked for leftover runs.
      LinhasOrdenadas ordenadas(saidas + "/destino.txt", caso.bytesPorCorrida);
      for (const std::string& linha : linhas) ordenadas.Adiciona(linha);
      EXPECT_EQ(ordenadas.Corridas() > 0, caso.corridas);
      EXPECT_TRUE(ordenadas.Grava(saida, SemE21));
    }
    EXPECT_EQ(saida.str(), Esperado(linhas));
    EXPECT_TRUE(std::filesystem::is_empty(saidas)) << "a run left behind";
  }
}

TEST(LinhasOrdenadas, ARunThatCannotBeWrittenFailsTheWriting) {
  testing_support::HostFolder pasta;
  // The folders sem/pasta do not exist; the test expects the failure to come out as Grava's false.
  LinhasOrdenadas ordenadas(pasta.Root() + "/sem/pasta/destino.txt", 1);
  ordenadas.Adiciona("E12");
  ordenadas.Adiciona("E13");
  std::ostringstream saida;
  EXPECT_FALSE(ordenadas.Grava(saida, SemE21));
}

}  // namespace
