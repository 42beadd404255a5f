// Result reporting and the small helpers the pages share. Texts are UTF-8 unless they say cp1252.
#pragma once

#include <cstdint>
#include <string>

#include "manager/calls/Numeros.h"

namespace nimbral {

// The closing texts: "<- " + one of them ends an operation in the user log.
extern const std::string MsgSucesso;  // "Operação executada com Sucesso!"
extern const std::string MsgFalha;    // "Operação falhou!"

// Columns at which a printer report read back from a file is broken into lines for display.
inline constexpr int ColunasImpressao = 48;

// True exactly for result 1. Any other result writes "  <- " and its error text to the user log
// (frmQuadrel().AdicionaRetorno): for 0 the library's last error (LeMensagemErro), else the
// fixed text of the code, or "Erro não identificado".
// For -2 refused by the call layer itself, the line names the value and what it accepts
// (DefineDetalheRecusa).
bool VerificaRetorno(int32_t resultado);
// The value the call layer just refused to send ("\"Senha\" aceita ..."): VerificaRetorno's next
// -2 line ends with it, once.
void DefineDetalheRecusa(const std::string& detalhe);

// "Erro nº: " + code + " - " + message, read through ECF_RetornoImpressora (logged) and converted
// from cp1252; true when that read returned 1.
bool LeMensagemErro(std::string& mensagem);

// True exactly for result 1. Any other result reads the last error directly from the library
// (not logged) and shows it in an error box "Erro".
bool MostraErroImpressora(int32_t resultado);

// "7,5" -> "07,50", "123,456" -> "23,45", ",3" -> "00,30"; a text without ',' is unchanged.
std::string FormataDecimal(const std::string& texto);
// Check digits of a CNPJ (14 digits) and a CPF (11 digits, not one digit repeated); callers
// remove the mask characters first.
bool CNPJValido(const std::string& texto);
bool CPFValido(const std::string& texto);
// The folder browser of the main window; false on cancel.
bool SelecionaPasta(std::string& pasta, const std::string& titulo);

}  // namespace nimbral
