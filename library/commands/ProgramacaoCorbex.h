// Printer programming: the settings the library keeps for later documents (operator, application
// id, paper advance between documents) and the Corbex write commands that program the printer's
// tables and registers. Each write reports EnviaComandoCorbex's result unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Library settings; no printer traffic, every family. The INI writes go to [Sistema] of
// SARVO.INI; when the file cannot be written the setting still holds in memory and the result is
// 0 with UltimoErro -8 "Erro ao gravar " + the file's path.
int32_t ProgramaOperador(Biblioteca& b, const std::string& nome);
// An application id holding CR or LF is refused: 0, UltimoErro -2 "Parametro invalido", nothing
// kept or written.
int32_t ProgramaIdAplicativoMFD(Biblioteca& b, const std::string& id);
// EspacamentoDocumentos := linhas, at most 30; status triple 6, 0, 0.
int32_t LinhasEntreCupons(Biblioteca& b, int32_t linhas);

// EscreveTexto of the currency registers; the text goes between quotes.
int32_t ProgramaMoedaPluralCorbex(Biblioteca& b, const std::string& nome);
int32_t ProgramaMoedaSingularCorbex(Biblioteca& b, const std::string& nome);
int32_t AlteraSimboloMoedaCorbex(Biblioteca& b, const std::string& simbolo);

// EscreveInteiro of Arredondamento (1 truncation, 0 rounding), EspacamentoLinhas and
// ImprimeItem1Linha.
int32_t ProgramaTruncamentoCorbex(Biblioteca& b);
int32_t ProgramaArredondamentoCorbex(Biblioteca& b);
int32_t EspacoEntreLinhasCorbex(Biblioteca& b, int32_t espacamento);
int32_t AtivaDesativaVendaUmaLinhaMFDCorbex(Biblioteca& b, int32_t ligado);

// The rate (amount-2 form: 1800 is 18,00; with a comma the percentage, 18,5 is 18,50) into the
// slot AliquotaDisponivel names; tipo 0 is ICMS, any other a service tax. A rate that is empty,
// not digits with at most one comma and two decimals, or above 99,99 gives 0 with UltimoErro -2
// "Parametro invalido" and nothing sent. A failed read of the slot is returned; nothing more is
// sent.
int32_t ProgramaAliquotaCorbex(Biblioteca& b, const std::string& aliquota, int32_t tipo);

// Reads HorarioVerao and enters daylight saving when it is off, leaves it otherwise. A failed
// read is returned; nothing more is sent.
int32_t ProgramaHorarioVeraoCorbex(Biblioteca& b);

// Table names. The name goes between quotes; the managerial report's index travels as given,
// so it must be digits only (else 0, UltimoErro -7 "Parametro invalido: Indice", nothing sent).
int32_t NomeiaDepartamentoCorbex(Biblioteca& b, int32_t indice, const std::string& nome);
int32_t NomeiaTotalizadorNaoSujeitoIcmsCorbex(Biblioteca& b, int32_t indice,
                                              const std::string& nome);
int32_t NomeiaRelatorioGerencialMFDCorbex(Biblioteca& b, const std::string& indice,
                                          const std::string& nome);

// Looks the name up (any case) among payment means 0 to 14, an empty slot (8014) skipped, and
// defines it with the linked-receipt flag ("1" allows): under the printer's spelling when found,
// else as given (a new means). A scan ended by another refusal (or no reply) returns that failure
// and defines nothing, so an unread slot holding the name never gets a duplicate.
int32_t ProgramaFormaPagamentoMFDCorbex(Biblioteca& b, const std::string& nome,
                                        const std::string& vinculado);

// The serial speeds the printer takes, checked before the family: "9600", "19200", "38400",
// "57600" and "115200", exactly. Another text gives 0 with UltimoErro -7 and the list in
// MensagemErro (logged); nothing is sent.
bool VelocidadeAceita(std::string_view velocidade);
int32_t RecusaVelocidade(Biblioteca& b);
// EscreveInteiro of BaudRate; on success [Sistema] BAUD := the speed (the port takes it the next
// time its settings are read).
int32_t ProgramaBaudRateCorbex(Biblioteca& b, const std::string& velocidade);

// Family 0 without the operation: sub-model 1 reports -3, the others -2.
int32_t ProgramaCaracterAutenticacaoCorbex(Biblioteca& b, const std::string& caracter);
// Family 0: -2, nothing sent.
int32_t ResetaImpressoraCorbex(Biblioteca& b);

}  // namespace sarvo
