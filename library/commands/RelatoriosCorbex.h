// Family-0 implementations of the report exports that go beyond the shared document operations
// (DocumentosCorbex.h): the Z reduction with its clock correction, the day opening and closing,
// the managerial report by index and the reports the library composes itself. Each returns the
// result of its first failing step, else that of its last step, unless its comment says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// The clock step of a Z reduction. Both times are hhmmss (their digits, the rightmost six, zeros
// on the left). Gives the absolute difference target - printer in seconds. Within 290 seconds the
// target stays; beyond, it becomes the printer's time moved five minutes toward it (the printer's
// seconds kept). A step that would cross midnight leaves the target empty: no clock setting.
int AjustaRelogio(std::string_view impressora, std::string& alvo);

// Z reduction. hora (hhmmss) is the time to set, always sent after the step rule; when it is blank
// and CorrigeRelogioZ is on, the computer's time is the target and is sent only within 30
// minutes of the printer's clock (60 from March to September). A failed clock read cancels the
// reduction. With GeraRFDReducaoZ exactly "1" the reduction counter is read afterwards and its
// result given; when the read succeeded, crz holds it (else crz is empty), for the caller to
// build the RFD file of that Z (files/ReducaoZRFD.h).
int32_t ReducaoZCorbex(Biblioteca& b, const std::string& hora, std::string& crz);

// The X reading, then, when the value is not zero, a cash-in of it with the payment means.
int32_t AberturaDoDiaCorbex(Biblioteca& b, const std::string& valor, const std::string& meio);

// Reads GT, GTInicial, COO and COOInicioDia, makes the Z reduction with the clock correction and,
// once the printer took the reduction, rewrites Path + "60M.TXT" with COOInicioDia, COO, GTInicial
// and GT, one per CR LF line (also when the counter read that GeraRFDReducaoZ adds fails). Gives
// the reduction's result; crz as ReducaoZCorbex gives it.
int32_t FechamentoDoDiaCorbex(Biblioteca& b, std::string& crz);

// Opens the managerial report of that index (digits only, else 0 with UltimoErro -7).
int32_t AbreRelatorioGerencialMFDCorbex(Biblioteca& b, const std::string& indice);

// The printer's settings as 14 lines of 48 characters printed in a managerial report (chunks of at
// most 492 characters), closed, then saved with an empty line as IMPR.TXT and IMPR2.TXT in the
// current directory. A read that fails leaves its value empty; the report goes on.
int32_t ImprimeConfiguracoesCorbex(Biblioteca& b);

// A managerial report holding the printer's department totals.
int32_t ImprimeDepartamentosCorbex(Biblioteca& b);

// Not available in family 0: "Nao Implementado:SarvoKyt_DadosSintegra " (-3).
int32_t DadosSintegraCorbex(Biblioteca& b, const std::string&, const std::string&);

}  // namespace sarvo
