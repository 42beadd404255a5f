// The detail-tape exports: download to a file and formatting of the capture, family 0 only.
#include "files/FitaDetalhe.h"

#include <cstdint>

#include "exports/Exporta.h"
#include "sarvo.h"

using namespace sarvo;

extern "C" {

int32_t Sarvo_DownloadMFD(const char* arquivo, const char* tipo, const char* inicial,
                          const char* final, const char* proprietario) {
  // Classico is left at its nullptr default, so families 1 and 2 get the -3 report and result 0,
  // just as families 4 and 5 do.
  return Executa<PorFamilia<DownloadMFDCorbex>>(__func__, arquivo, tipo, inicial, final,
                                                proprietario);
}

int32_t Sarvo_FormatoDadosMFD(const char* origem, const char* destino, const char* formato,
                              const char* tipo, const char* inicial, const char* final,
                              const char* proprietario) {
  // Arguments are matched by position alone: seven texts of one type, so two swapped here would
  // still compile and reach FormatoDadosMFDCorbex wrong.
  return Executa<PorFamilia<FormatoDadosMFDCorbex>>(__func__, origem, destino, formato, tipo,
                                                    inicial, final, proprietario);
}

}  // extern "C"
