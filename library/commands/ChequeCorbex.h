// Cheques on the Corbex model with a cheque station (SubModelo 1): printing with the bank's
// positions from CHEQUES.INI, the CMC7 reading and the cheque sensor. On the other sub-models each
// gives 0 with the command-does-not-exist report (-2) and sends nothing.
#pragma once

#include <cstdint>
#include <string>

#include "commands/Classico.h"
#include "core/Resultados.h"

namespace sarvo {

class Biblioteca;

// CHEQUES.INI in the host program folder (any case of the name). Missing: -8 itself (not 0),
// nothing sent. An empty city or payee takes [Opcional] Cidade / Favorecido of SARVO.INI; the city
// is cut to 27 characters and the payee to 45, then trimmed; a message not blank prints on one or
// two lines of 80. The value is sent in the amount-2 form, which keeps only its digits
// (" 15000" and "R$150,00" both give Valor=150,00). A position of the layout travels as written,
// so anything but digits, letters, ',' and '.' there gives 0 with UltimoErro -7 and the key's
// name ("HPosValor" ...).
// data: ddmmyy or ddmmyyyy.
int32_t ImprimeChequeCorbex(Biblioteca& b, const std::string& banco, const std::string& valor,
                            const std::string& favorecido, const std::string& cidade,
                            const std::string& data, const std::string& mensagem);
// A back-printing flag starting with "1" gives -2 itself with UltimoErro -2 "Parametro invalido"
// and nothing sent; otherwise the cheque as above (the last text is not used).
int32_t ImprimeChequeMFDCorbex(Biblioteca& b, const std::string& banco, const std::string& valor,
                               const std::string& favorecido, const std::string& cidade,
                               const std::string& data, const std::string& mensagem,
                               const std::string& verso, const std::string& ultimo);
// The CMC7 line of the inserted cheque into ValorRetorno (empty on failure).
int32_t LeituraChequeCorbex(Biblioteca& b);
// *estado := 3 when the sensor reads on, else 1 (also when the read fails); the read's result.
int32_t VerificaStatusChequeCorbex(Biblioteca& b, int32_t* estado);
// Keeps the default city and payee in SARVO.INI [Opcional]; always 1, nothing sent.
int32_t IncluiCidadeFavorecidoCorbex(Biblioteca& b, const std::string& cidade,
                                     const std::string& favorecido);
// No model offers these: -3 on sub-model 1, -2 elsewhere.
int32_t CancelaImpressaoChequeCorbex(Biblioteca& b);
int32_t ImprimeCopiaChequeCorbex(Biblioteca& b);

}  // namespace sarvo
