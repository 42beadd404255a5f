// The Sintegra file in tests: one checker with named checks that every Sintegra test runs, and
// a deriver of the records a run must write from the RFD lines the model's days give
// (RfdDeriver), by the record layouts and field sources of the Sintegra file.
#pragma once

#include <string>
#include <vector>

#include "emulator/PrinterModel.h"

namespace testing_support {

// The faults found, each "<check>: <what>", by the checks in this order:
//   Width126   every line 126 characters + CR LF;
//   Order      10, 11, the 60 records by date (60M, 60A, 60D, 60I within a date), 60R, 75, 90;
//   Period     record 10 characters 108-123: day 01 of the earliest 60M month and the last day
//              of the latest (not checked without 60M);
//   Counts90   CNPJ and IE as in record 10, "60" + lines of type 60, "75" + lines of type 75,
//              "99" + all lines, last character "1";
//   NoRepeats  no record equal to the one before, no 75 repeating characters 3-32 of the 75
//              before;
//   Digits     every Z field holds digits only.
// Empty when the file passes every check (or every check named in only).
std::vector<std::string> CheckSintegraFile(const std::string& text,
                                           const std::vector<std::string>& only = {});

// The fields of a record by its layout (record type first), for a comparison that names the
// field that differs; the line whole when its type is unknown.
std::vector<std::string> SintegraFields(const std::string& record);

// Expects the file's lines to equal the records field by field, each difference naming its record.
void ExpectSintegraRecords(const std::string& file, const std::vector<std::string>& expected);

// The ten company texts the tests give the Sintegra exports, in the exports' order.
inline constexpr const char* kSintegraCompany[10] = {
    "LOJA DO TESTE", "RUA A",          "12", "SALA 1", "CENTRO", "SAO PAULO",
    "01001-000",     "(11) 5555-0000", "",   "ANA"};

struct SintegraRun {
  bool binary = false;  // from an ATO file: items with tax code 0000 left out
  bool with60D = false, with60I = false, with60R = false;
  std::string period;  // record 10 characters 108-123 when no 60M is written
  // Records 10 and 11 as they must be written (the period "xxxxxxxx" "yyyyyyyy" in record 10).
  std::string record10, record11;
  std::string cnpj, ie;    // of the E02 image, for record 90
  std::string grandTotal;  // of the E02 image, for 60M (cents)
  // Each Z's own grand total, in Z order, when every conversion has its own E02 (the text path);
  // empty: grandTotal for every Z.
  std::vector<std::string> grandTotals;
};

// Records 10 and 11 of kSintegraCompany with UF "SP", and the user's CNPJ and IE for 10 and 90.
void SetCompany(SintegraRun& run, const std::string& cnpj, const std::string& ie);

// The records (without line ends) of the file a run over these RFD lines (E12-E21, in the order
// a conversion writes them) must give. firstCoo(crz) is the first COO of a Z's 60M.
std::vector<std::string> ExpectedSintegraRecords(const std::vector<std::string>& rfdLines,
                                                 const std::vector<std::string>& firstCoo,
                                                 int ecfNumber, const SintegraRun& run);

// The RFD lines of Zs first to last of the model (ExpectedDocumentLines), the first COO of each
// Z's 60M (the COO after the previous Z's, 1 for the first Z) and the grand total each Z printed.
struct ModelRfdLines {
  std::vector<std::string> lines, firstCoo, grandTotals;
};
ModelRfdLines RfdLinesOfZs(const emulator::PrinterModel& model, int first, int last);

}  // namespace testing_support
