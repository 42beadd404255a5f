// The RFD files of every Z reduction of a date range (RFD_ConvertedaMFDData): the Zs are found
// by the printer's fiscal-memory report by dates and converted one by one, each filtered by its
// own movement date (a Z printed after midnight belongs to the day before).
#pragma once

#include <cstdint>
#include <string_view>

namespace sarvo {

class Biblioteca;

// The lowest and highest Z numbers listed under "REDUÇÕES DIÁRIAS" of the complete fiscal-memory
// reading of inicio..fim (dd/mm/yyyy) sent to the serial line and downloaded into LEITMF.TXT of
// the Path folder. 1 when it named a Z, 0 when it named none; the command's result when the
// printer refused it, the download's (with its error) when that failed.
int32_t FaixaReducoesPorData(Biblioteca& b, std::string_view inicio, std::string_view fim,
                             int& primeiro, int& ultimo);

// The Z numbers of a fiscal-memory reading's text, as FaixaReducoesPorData takes them (9999 and 0
// when it names none); true when it named one.
bool FaixaDaLeituraMF(const Biblioteca& b, std::string_view texto, int& primeiro, int& ultimo);

// RFD_ConvertedaMFDData (dates ddmmyy or ddmmyyyy, other characters ignored). In order:
//   1. the range b.RFDDataInicial..b.RFDDataFinal set; the Zs of the range from
//      FaixaReducoesPorData (121 to 121 in debug mode); when the printer finds no Z for the dates
//      (8089), the first Z whose date (DataReducao[n]) is after the end stands for the range;
//   2. EmiteLMF off (the first conversion reads the fiscal-memory report, the later ones reuse
//      it), SINT.TXT, SINTEGRA.TXT and every file of RFDTEMP deleted;
//   3. the conversion of each Z from the first to one past the last (a Z printed after midnight
//      may still belong to the end date), stopping at the first failure; 1001 on that extra Z
//      counts as success;
//   4. while a Sintegra run is active and all went well: 60D and 60R as the options ask, then
//      SINTEGRA.TXT, whose period is the range when no Z gave a 60M;
//   5. EmiteLMF on again.
// The range and SintegraAtivo are cleared at every exit. 1; the result of the failing command or
// conversion; 0 with UltimoErro 8089 "ErroCMDDataInvalida - Data solicitada inexistente." when
// no Z can be found for the range (or the failed date read's result).
int32_t ConverteMFDPorData(Biblioteca& b, std::string_view inicio, std::string_view fim);

}  // namespace sarvo
