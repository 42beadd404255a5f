// Reports of the last Z reduction of a Corbex printer, written as text in the Path folder for
// host programs that keep their own fiscal books. Each reads the registers the printer keeps for
// that Z and gives 1, or the result of the first read that failed; what was written up to then
// stays in the file.
#pragma once

#include <cstdint>

namespace sarvo {

class Biblioteca;

// Type-60 analytic report: RETORNO.TXT, one "label ... value" line of 48 characters per total
// (cancellations, discounts, F, I, N, FS, IS, NS, each rate with movement).
int32_t RelatorioTipo60AnaliticoCorbex(Biblioteca& b);
// Type-60 master report: RETORNO.TXT with the Z's date, identity, COO range, counters, gross
// sales and grand total.
int32_t RelatorioTipo60MestreCorbex(Biblioteca& b);
// Summary map: built in RETORNO.DAT, then RETORNO.TXT (with the gross and net sales and the ISS
// total) once every read succeeded; RETORNO.DAT is then deleted. After a failure RETORNO.DAT
// stays and RETORNO.TXT is not touched.
int32_t MapaResumoCorbex(Biblioteca& b);
// Sintegra lines of the Z: one 60M record and the 60A records, 126 characters each, in
// RETORNO.TXT.
int32_t RegistrosTipo60Corbex(Biblioteca& b);

}  // namespace sarvo
