// The table look-ups of the Corbex model (tax rates, departments, managerial-report counters),
// driven through its command table without a device: the reply shapes the host parses and the
// empty-slot refusals.
#include <gtest/gtest.h>

#include <string>

#include "emulator/CorbexCommands.h"
#include "emulator/CouponCommands.h"
#include "emulator/DocumentCommands.h"
#include "support/CorbexModelTest.h"

namespace emulator {
namespace {

using TableLookupsTest = testing_support::CorbexModelTest;

TEST_F(TableLookupsTest, TaxRateSlotsAnswerKindAndPercentageOrEmptySlot) {
  // The rate is given in hundredths of a percent, so 1705 reads back as 17,05 and 2 as 0,02; the
  // flag becomes the Y or N of AliquotaICMS.
  ProgramTaxRate(model, 5, 1705, true);
  ProgramTaxRate(model, 6, 2, false);
  ClearTaxRate(model, 1);
  struct Case {
    std::string parameters, code, data;
  };
  // Slots 0 and 3 are not programmed above and answer with rates already in the model. A cleared
  // slot and numbers 15 and 16 all give 8005, while leaving the parameter out gives 8001.
  const Case cases[] = {
      {"CodAliquotaProgramavel=0", "0",
       R"(AliquotaICMS=Y CodAliquotaProgramavel=0 DescricaoAliquota="" PercentualAliquota=18,00)"},
      {"CodAliquotaProgramavel=3", "0",
       R"(AliquotaICMS=N CodAliquotaProgramavel=3 DescricaoAliquota="" PercentualAliquota=5,00)"},
      {"CodAliquotaProgramavel=5", "0",
       R"(AliquotaICMS=Y CodAliquotaProgramavel=5 DescricaoAliquota="" PercentualAliquota=17,05)"},
      {"CodAliquotaProgramavel=6", "0",
       R"(AliquotaICMS=N CodAliquotaProgramavel=6 DescricaoAliquota="" PercentualAliquota=0,02)"},
      {"CodAliquotaProgramavel=1", "8005", ""},  // cleared
      {"CodAliquotaProgramavel=15", "8005", ""},
      {"CodAliquotaProgramavel=16", "8005", ""},
      {"", "8001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    CorbexReply reply = Run("LeAliquota", c.parameters);
    EXPECT_EQ(reply.code, c.code);
    // A refusal is judged by its code alone; its data is not compared.
    if (c.code == "0") {
      EXPECT_EQ(reply.data, c.data);
    }
  }
}

TEST_F(TableLookupsTest, DepartmentsAnswerTheirNameOrNotProgrammed) {
  ProgramDepartment(model, 19, "BEBIDAS");
  // Programming an empty name leaves the department unprogrammed, so 0 is refused below with the
  // same 8031 as 20. A code that is not a number gives 8001 instead.
  ProgramDepartment(model, 0, "");
  struct Case {
    std::string parameters, code, data;
  };
  const Case cases[] = {
      {"CodDepartamento=19", "0", "CodDepartamento=19 NomeDepartamento=\"BEBIDAS\""},
      {"CodDepartamento=0", "8031", ""},
      {"CodDepartamento=20", "8031", ""},
      {"CodDepartamento=x", "8001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    CorbexReply reply = Run("LeDepartamento", c.parameters);
    EXPECT_EQ(reply.code, c.code);
    if (c.code == "0") {
      EXPECT_EQ(reply.data, c.data);
    }
  }
}

TEST_F(TableLookupsTest, ManagerialReportCountersExistForEveryReport) {
  // Each counter must already exist at zero before any report is opened, so this loop has to run
  // ahead of the command below.
  for (int n = 0; n < kManagerialReports; ++n) {
    EXPECT_EQ(model.Integer("CER[" + std::to_string(n) + "]"), 0) << n;
  }
  // Opening report 0 takes its own counter from 0 to 1.
  EXPECT_EQ(Run("AbreGerencial", "CodGerencial=0").code, "0");
  EXPECT_EQ(model.Integer("CER[0]"), 1);
}

}  // namespace
}  // namespace emulator
