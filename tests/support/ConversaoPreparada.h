// A conversion set up as the fiscal-memory tests expect it: the printer's identity, the movement
// date, the Z's header and the shop's E02 data.
#pragma once

#include <string>

#include "records/EstadoConversaoRFD.h"
#include "records/RegistrosRFD.h"

namespace testing_support {

// serial B 20, MF letter B 1, model B 20 of the conversion's header
inline const std::string kIdConversao =
    "SV0123456789        "
    " "
    "SARVO KYT           ";

inline void PreparaConversao(sarvo::ConversaoRFD& c) {
  sarvo::IniciaConversaoRFD(c);
  c.cabecalho = {"", "SV0123456789", "", "SARVO KYT", "01", "", ""};
  c.DataMovimentoRFD = "20240305";
  c.tipoECF = "ECF-IF";
  c.marca = "SARVO";
  c.modeloECF = "SARVO KYT";
  c.imagens.e12.codigo = "E12";
  sarvo::CopiaCabecalhoRFD(c.imagens.e12, c.cabecalho);
  c.imagens.e02.nome = "LOJA";
  c.imagens.e02.endereco = "RUA A";
  c.imagens.e02.gt = "123456";
}

}  // namespace testing_support
