// The state of one RFD conversion that the tape rules, the fiscal-memory records and the file
// assembly share; no library state and no printer in it.
#pragma once

#include <string>

#include "records/RegistrosRFD.h"

namespace sarvo {

// The company of a Sintegra run: filled from the Sintegra export's arguments, and records 10 and
// 11 as built at the users part of the fiscal-memory report.
struct DadosEmpresaSintegra {
  std::string razaoSocial, endereco, numero, complemento, bairro, municipio, uf, cep, telefone, fax,
      contato;
  std::string registro10, registro11;
};

struct ConversaoRFD {
  // Header record of the document being read: serial, MF letter, model, user order (the
  // printer's, "01" when it cannot be read), COO, CCF. Copied into each image the conversion
  // stores.
  RegistroRFD cabecalho;
  std::string DataMovimentoRFD;            // yyyymmdd of the Z
  std::string CodigoFabricanteRFD = "QV";  // "SR" once a banner of the maker's own printers is read
  std::string tipoECF, marca, modeloECF;   // banner line: "ECF-IF", "SARVO", "SARVO KYT"
  ImagensRFD imagens;
  DadosEmpresaSintegra empresa;
};

// Start of a run: maker code "QV", movement date and E02 address cleared, and the E01 and E02
// fields that the fiscal-memory report fills emptied, so a run without the report never carries
// the previous run's values.
void IniciaConversaoRFD(ConversaoRFD& c);

}  // namespace sarvo
