// What a Z keeps of the day's taxes, under its number n, for the host's last-Z reports: per
// tax-rate slot NN (00 to 15) the money registers AliquotaNNReducao[n] (the rate in hundredths of
// a percent, read as money: 18 % reads 1800) and TotalAliquotaNNReducao[n] (the slot's total) and
// the indicator AliquotaNNICMSReducao[n] (1 ICMS, 0 service tax); the money registers
// TotalAliquotaF1Reducao[n], I1, N1 (ICMS substitution, exemption, non-incidence) and FS1, IS1,
// NS1 (their service-tax counterparts); the integer COOReducao[n] (the COO at the Z).
#pragma once

#include "emulator/PrinterModel.h"

namespace emulator {

// The totalizers without a rate and the day totals they keep: F1, I1, N1 (ICMS substitution,
// exemption, non-incidence) and FS1, IS1, NS1 (their service-tax counterparts).
struct SpecialTotal {
  const char* code;
  const char* dayTotal;
};
inline constexpr SpecialTotal kSpecialTotals[] = {
    {"F1", "TotalDiaSubstituicaoTributariaICMS"},
    {"I1", "TotalDiaIsencaoICMS"},
    {"N1", "TotalDiaNaoTributadoICMS"},
    {"FS1", "TotalDiaSubstituicaoTributariaISSQN"},
    {"IS1", "TotalDiaIsencaoISSQN"},
    {"NS1", "TotalDiaNaoTributadoISSQN"},
};

// Stores the registers above from the day totals under reduction n. A slot not programmed keeps
// rate 0, total 0 and the ICMS indicator on.
void KeepReductionTaxTotals(PrinterModel& model, int reduction);

}  // namespace emulator
