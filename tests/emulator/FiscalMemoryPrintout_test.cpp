// The fiscal-memory reading's print image: the complete one carries the basic-software section
// at the columns a host cuts it by; the simplified one does not.
#include <gtest/gtest.h>

#include <string>

#include "emulator/PrinterModel.h"
#include "emulator/Printouts.h"

namespace {

using emulator::PrinterModel;
using emulator::ReportRange;

TEST(FiscalMemoryPrintout, OnlyTheCompleteReadingHasTheBasicSoftwareSection) {
  PrinterModel model;
  model.SetText("VersaoSW", "02.10");
  model.SetText("DataHoraGravacaoSW", "15/03/2027 18:05:59");
  ReportRange range;
  range.first = range.last = 1;
  const std::string completa = emulator::FiscalMemoryPrintout(model, 7, range, false);
  const std::string inicio = "SOFTWARE B\xB5SICO:\n";
  const std::size_t secao = completa.find(inicio);
  ASSERT_NE(secao, std::string::npos);
  const std::size_t linha = secao + inicio.size();
  const std::string gravacao = completa.substr(linha, completa.find('\n', linha) - linha);
  EXPECT_EQ(gravacao.substr(0, 9), "02.10    ");
  EXPECT_EQ(gravacao.substr(9, 10), "15/03/2027");
  EXPECT_EQ(gravacao.substr(22, 8), "18:05:59");
  EXPECT_EQ(completa.compare(completa.find('\n', linha) + 1, 6, "MOEDA:"), 0);

  const std::string simplificada = emulator::FiscalMemoryPrintout(model, 7, range, true);
  EXPECT_EQ(simplificada.find("SOFTWARE"), std::string::npos);
}

}  // namespace
