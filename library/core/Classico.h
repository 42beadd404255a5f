// The classic exchanger: one numbered command text, one framed reply, over slot 1 at 9600 8N1.
// Families 1 and 2 only. Unlike the Corbex exchanger it logs nothing, keeps no packet number and
// opens and closes the port around every command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

inline constexpr char kSTX = '\x02';
inline constexpr char kETX = '\x03';
inline constexpr char kESC = '\x1B';

// Sends STX ESC "$" comando ETX and reads the reply up to its final ETX. comando begins with the
// two-digit command number. Status commands (30 to 34) answer with data, which lands in Retorno.
// Results: 1 success (UltimoErro, for a command that is not a status command, = the reply's error
// number, or 0 when that is not two digits); 0 when the printer refuses a command that is not a
// status command, with UltimoErro = its error number (9999 when not two digits) and its text;
// 0 with -1 "Falha de comunicacao" when no reply ends with ETX in time, when the reply holds no
// STX, or when a status command (30 to 34) is not answered with data; -5 "Erro Abertura Porta
// Serial" when the port cannot be opened. A call made while another exchange runs on this thread
// (Ocupado) sends nothing and gives 0 with -1 "Impressora ocupada". ACK/ST1/ST2 are 6, 0, 0 after
// every exchange.
int32_t EnviaComandoClassico(Biblioteca& b, std::string_view comando);

// Reads a whole reply (up to its final ETX) to command numero into the state, as
// EnviaComandoClassico does after its read: every STX in it is looked at in order, the last one
// decides.
int32_t InterpretaRespostaClassico(Biblioteca& b, int numero, std::string_view resposta);

// Reply time-out of a command number, in seconds: 60 for 03, 15 and 16; 20 for 08 and 14; else 10.
int TimeOutClassico(int numeroComando);

// The printer's text for an error number; "Erro retornado pelo ECF: " + recebido (the two
// characters as they came) for a number without a text of its own.
std::string MensagemErroClassico(int32_t numero, std::string_view recebido);

// Code kept in UltimoErro when a reply's error number is not two decimal digits.
inline constexpr int32_t kErroClassicoNaoNumerico = 9999;

}  // namespace sarvo
