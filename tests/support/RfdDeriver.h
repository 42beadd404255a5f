// What the RFD file of one Z must hold, derived from what the printer model printed (the facts
// each tape record keeps, its registers), never from the tape's text nor from the library: the
// record layouts and field sources of the RFD Parts (E14 net total, the rounding flag "A",
// "ERRO DESCRICAO", E21 GNF as zeros, cancellations) applied to the model.
#pragma once

#include <string>
#include <vector>

#include "emulator/PrinterModel.h"

namespace testing_support {

// The E12 to E21 lines the conversion of Z crz writes from its detail tape (COO after the
// previous Z's up to this Z's), in tape order; the final file holds them sorted.
std::vector<std::string> ExpectedDocumentLines(const emulator::PrinterModel& model, int crz);

// The [SoftwareHouse] keys of SARVO.INI, as written there.
struct SoftwareHouse {
  std::string cnpj, ie, im, razaoSocial, nomeAplicativo, versao, coo, numeroAplicativo, linha1,
      linha2;
};

// E00, E01 (a file of this Z alone: first and last CRZ crz) and, in the TDM type, E11 with the
// counters as they stand now.
std::vector<std::string> ExpectedIdentificationLines(const emulator::PrinterModel& model, int crz,
                                                     bool tdm, const SoftwareHouse& house);

// Field forms of the record layouts: Z n digits only, rightmost n, zeros on the left; B n cut or
// blank-padded on the right.
std::string FieldZ(const std::string& value, std::size_t width);
std::string FieldB(const std::string& value, std::size_t width);

// The order of the final file: case-insensitive (cp1252), ties by bytes.
void SortAsRfdFile(std::vector<std::string>& lines);

// The fields of a record line by its layout widths (record code first), for a comparison that
// names the field that differs.
std::vector<std::string> RecordFields(const std::string& line);

// The faults of an RFD file's lines (an "EAD" last line left out), each "<check>: <what>", by
// the checks in this order:
//   Width           every record of a known layout and of its layout's width;
//   Order           the lines in the order of the final file (SortAsRfdFile);
//   Identification  one E01 and one E02;
//   Serial          every record carries the serial number and MF letter of the first.
// Empty when the file passes every check.
std::vector<std::string> CheckRfdFile(const std::vector<std::string>& lines);

}  // namespace testing_support
