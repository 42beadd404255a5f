// A month of sales on the emulated printer for the binary memory reading, and a checker of the
// ATO COTEPE lines libATO17.so writes, field by field against the model's own registers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/CorbexCommands.h"
#include "emulator/CorbexParameters.h"
#include "emulator/DocumentCommands.h"
#include "emulator/PrinterModel.h"

namespace testing_support {

inline constexpr char kScenarioSerial[] = "SV0123456789ABCDE";

inline void RunOnModel(emulator::PrinterModel& model, const std::string& command,
                       const std::string& parameters) {
  const emulator::CorbexHandler* handler = emulator::CorbexCommands().Find(command);
  ASSERT_NE(handler, nullptr) << command;
  emulator::CorbexReply reply = (*handler)(model, *emulator::CorbexParameters::Parse(parameters));
  ASSERT_EQ(reply.code, "0") << command << " " << parameters << ": " << reply.data;
}

// Coupons on 4, 5 and 6 March 2024 and on 1 April 2024, each day closed by a Z (CRZ 1 to 4);
// day d sells d x 10,00 at 18 % and 2,50 exempt.
inline void SellScenarioMonth(emulator::PrinterModel& model) {
  model.SetText("NumeroSerieECF", kScenarioSerial);
  model.SetText("CNPJ", "12345678000195");
  model.SetText("IE", "ISENTO");
  struct Day {
    int day, month;
  };
  for (Day day : {Day{4, 3}, Day{5, 3}, Day{6, 3}, Day{1, 4}}) {
    model.SetClock({{day.day, day.month, 2024}, {10, 0, 0}});
    RunOnModel(model, "AbreCupomFiscal", "");
    RunOnModel(model, "VendeItem",
               "CodAliquota=0 CodProduto=\"1\" NomeProduto=\"Arroz\" PrecoUnitario=10,00 "
               "Quantidade=" +
                   std::to_string(day.day));
    RunOnModel(model, "VendeItem",
               "CodAliquota=-3 CodProduto=\"2\" NomeProduto=\"Sal\" PrecoUnitario=2,50 "
               "Quantidade=1");
    RunOnModel(model, "PagaCupom", "CodMeioPagamento=-2 Valor=100,00");
    RunOnModel(model, "EncerraDocumento", "Operador=\"Ana\"");
    emulator::RecordReduction(model, {{day.day, day.month, 2024}, {18, 0, 0}});
  }
  model.SetClock({{2, 4, 2024}, {9, 0, 0}});
}

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the file does not end in CR LF";
  return lines;
}

inline std::int64_t Digits(const std::string& line, std::size_t at, std::size_t width) {
  return std::stoll(line.substr(at, width));
}

inline std::string Yyyymmdd(const emulator::Date& date) {
  return std::to_string(emulator::DateKey(date));
}

// Every E12 and E13 line against the model: the Z's number, COO, date and gross sales; each
// totalizer's value. Returns the CRZ numbers of the E12 lines in file order.
inline std::vector<int> CheckReductionLines(const std::vector<std::string>& lines,
                                            const emulator::PrinterModel& model) {
  std::vector<int> reductions;
  auto cents = [&](const std::string& name) { return model.Money(name).value_or(-100) / 100; };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    if (line.rfind("E12", 0) == 0) {
      EXPECT_EQ(line.size(), 101u);
      int crz = static_cast<int>(Digits(line, 46, 6));
      reductions.push_back(crz);
      EXPECT_EQ(line.substr(3, 20), std::string(kScenarioSerial) + "   ");
      EXPECT_EQ(Digits(line, 52, 6), model.Integer(emulator::Indexed("COOReducao", crz)));
      EXPECT_EQ(line.substr(64, 8),
                Yyyymmdd(*model.DateRegister(emulator::Indexed("DataMovimentoReducao", crz))));
      EXPECT_EQ(Digits(line, 86, 14), cents(emulator::Indexed("VendaBrutaReducao", crz)));
    } else if (line.rfind("E13", 0) == 0) {
      EXPECT_EQ(line.size(), 72u);
      int crz = static_cast<int>(Digits(line, 46, 6));
      std::string totalizer = line.substr(52, 7);
      while (!totalizer.empty() && totalizer.back() == ' ') totalizer.pop_back();
      // The names the Z prints: a rate by its slot ("00T1800"), no DS or AS, and OPNF.
      EXPECT_NE(totalizer, "DS");
      EXPECT_NE(totalizer, "AS");
      std::string reg = totalizer == "Can-T"  ? "CancelamentosICMSReducao"
                        : totalizer == "Can-S" ? "CancelamentosISSQNReducao"
                        : totalizer == "DT"    ? "DescontosReducao"
                        : totalizer == "AT"    ? "AcrescimosReducao"
                        : totalizer == "OPNF"  ? "NaoFiscaisReducao"
                                               : "TotalAliquota" + totalizer + "Reducao";
      if (totalizer.size() == 7 && (totalizer[2] == 'T' || totalizer[2] == 'S')) {
        reg = "TotalAliquota" + totalizer.substr(0, 2) + "Reducao";
      }
      EXPECT_EQ(Digits(line, 59, 13), cents(emulator::Indexed(reg, crz)));
    }
  }
  return reductions;
}

}  // namespace testing_support
