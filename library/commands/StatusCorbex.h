// Printer state read over Corbex (status triple, fiscal flags, indicators, sensors) and the port
// selection and test. Each returns the result of its first failing read, else 1, unless its
// comment says otherwise. Integer outputs may be NULL (skipped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Clears ST2, UltimoErro and MensagemErro; gives 1. Used to accept an empty-slot refusal and
// after a successful port test.
int32_t LimpaErroCorbex(Biblioteca& b);

// The status triple: ACK 6; ST1 as the previous library command left it (8 bits) with 0x02 set
// for an open coupon, 0x80 for paper out, 0x40 for paper near its end (never with 0x80); ST2 as
// left with 0x04 cleared. The outputs are written only on result 1. Served in every family.
int32_t VerificaEstadoImpressoraCorbex(Biblioteca& b, int32_t* ack, int32_t* st1, int32_t* st2);
// ST1 and ST2 rebuilt from the kept values and what the status query read.
int32_t RefazST1(int32_t guardado, bool cupomAberto, bool semPapel, bool poucoPapel);
int32_t RefazST2(int32_t guardado);

// Fiscal flags: 0x01 coupon in issue, 0x02 totalizing or paying, 0x04 daylight saving, 0x08 day
// closed, 0x20 coupon in issue or last document a coupon. The output is 0 until every read
// succeeded.
int32_t FlagsFiscaisCorbex(Biblioteca& b, int32_t* flags);
// The flags as three digits ("033") in ValorRetorno.
int32_t FlagsFiscaisStrCorbex(Biblioteca& b);
// The indicator word; written only on success.
int32_t LeIndicadoresCorbex(Biblioteca& b, int32_t* indicadores);
// 1 when a Z reduction is pending (bit 0x80 of the indicator word), else 0; written only on
// success.
int32_t VerificaZPendenteCorbex(Biblioteca& b, int32_t* pendente);
// The code of the fiscal state: 8 totalizing or paying, 4 managerial report, 2 linked receipt,
// 1 non-fiscal receipt, 0 anything else. Set to 0 first. Served in every family.
int32_t StatusEstendidoMFDCorbex(Biblioteca& b, int32_t* codigo);
// The extended state code of a state text (blanks around ignored).
int32_t CodigoEstadoFiscal(std::string_view estado);

// "1" in normal operation, "0" under technical intervention (ValorRetorno).
int32_t VerificaModoOperacaoCorbex(Biblioteca& b);
// "1" when the printer truncates, "0" when it rounds (ValorRetorno).
int32_t VerificaTruncamentoCorbex(Biblioteca& b);
// Type 1 once the printer type could be read (the text is not interpreted).
int32_t VerificaTipoImpressoraCorbex(Biblioteca& b, int32_t* tipo);
// The text of type 1 (ValorRetorno).
int32_t VerificaTipoImpressoraStrCorbex(Biblioteca& b);
// The drawer sensor: the first character of its value as a digit (0 when it is none or the read
// failed), inverted (0 -> 1, anything else -> 0) when [Sistema] ModoGaveta is "1". Gives the
// read's result; estado is written in every case.
int32_t VerificaEstadoGavetaCorbex(Biblioteca& b, int32_t* estado);
// The drawer state as "0" or "1" (ValorRetorno), only on success.
int32_t VerificaEstadoGavetaStrCorbex(Biblioteca& b);
// The first character of the near-end sensor's value, "0" when the read fails (ValorRetorno).
int32_t VerificaSensorPoucoPapelMFDCorbex(Biblioteca& b);
// 1 when the drawer reading succeeds; -6 for any failure (UltimoErro keeps the read's code).
int32_t VerificaImpressoraLigadaCorbex(Biblioteca& b);
// Reads the serial number into ValorRetorno; the flag is not used.
int32_t HabilitaDesabilitaRetornoEstendidoMFDCorbex(Biblioteca& b, const std::string& flag);

// Every family, no printer traffic.
int32_t VerificaReducaoZAutomatica(Biblioteca& b, int32_t* automatica);  // 0, gives 1
// UltimoErro into codigo, MensagemErro into mensagem (at most maximo bytes); gives 1.
int32_t RetornoImpressora(Biblioteca& b, int32_t* codigo, char* mensagem, std::size_t maximo);
// The first line of Path + "RETORNO.TXT" into linha (at most maximo bytes) and 1; 0 when the file
// is missing, with nothing else changed.
int32_t LeArquivoRetorno(Biblioteca& b, char* linha, std::size_t maximo);

// Port test: the port settings read again from SARVO.INI (normalised and written back), port 1
// opened and closed again. 1 with the error state cleared, or -5 with UltimoErro -5 and "Erro
// Abertura Porta Serial".
int32_t TestaAberturaPorta(Biblioteca& b);
// The port name for a text such as "COM3": "COM" + characters 4 and 5 as a number (1 when they
// are not one).
std::string NomePortaCOM(std::string_view texto);
// Writes that port name to [Sistema] Porta for good, then tests it.
int32_t IniciaPorta(Biblioteca& b, const std::string& texto);
// Closes port 1 and leaves no last error; gives 1.
int32_t FechaPortaSerialCorbex(Biblioteca& b);

}  // namespace sarvo
