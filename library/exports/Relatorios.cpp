// The report and reading exports: X reading, Z reduction, managerial reports, fiscal-memory
// readings, day opening and closing and the reports the library composes. Family 0 through
// commands/DocumentosCorbex.h and commands/RelatoriosCorbex.h, families 1 and 2 through the classic
// command set where they have the operation; every family an export does not serve reports -3 with
// the export's own name text; the Z reduction and the day closing with the RFD file of their Z
// through files/ReducaoZRFD.h. The last-Z reports are in UltimaReducao.cpp.
#include <cstdint>
#include <string_view>
#include <utility>

#include "commands/Classico.h"
#include "commands/DocumentosCorbex.h"
#include "commands/RelatoriosCorbex.h"
#include "core/Corbex.h"
#include "core/Impressao.h"
#include "core/PendenciasCorbex.h"
#include "exports/Exporta.h"
#include "files/ReducaoZRFD.h"
#include "sarvo.h"

using namespace sarvo;

namespace {

// A line printed through Sarvo_RelatorioGerencial leaves [Flags] Gerencial on, in every family, so
// that the next command closes the report; the flag is off while the line is printed.
template <class Rota>
struct MarcaGerencial {
  template <class... Args>
  static int32_t Chama(Biblioteca& b, std::string_view exporta, Args&&... args) {
    GravaGerencial(b, 0);
    int32_t resultado = Rota::Chama(b, exporta, std::forward<Args>(args)...);
    if (resultado == SARVO_OK) GravaGerencial(b, 1);
    return resultado;
  }
};

}  // namespace

extern "C" {

int32_t Sarvo_LeituraX() {
  return Executa<PorFamilia<LeituraXCorbex, LeituraXClassico>>(__func__);
}

int32_t Sarvo_LeituraXSerial() {
  return Executa<PorFamilia<LeituraXArquivo>>(__func__);
}

int32_t Sarvo_ReducaoZ(const char* data, const char* hora) {
  return Executa<PorFamilia<ReducaoZRFDCorbex, ReducaoZClassico>>(__func__, data, hora);
}

int32_t Sarvo_AbreRelatorioGerencial() {
  return Executa<PorFamilia<AbreGerencialCorbex, AbreRelatorioGerencialClassico>>(__func__);
}

int32_t Sarvo_AbreRelatorioGerencialMFD(const char* indice) {
  return Executa<PorFamilia<AbreRelatorioGerencialMFDCorbex, AbreRelatorioGerencialMFDClassico>>(
      __func__, indice);
}

int32_t Sarvo_RelatorioGerencial(const char* texto) {
  return Executa<MarcaGerencial<PorFamilia<RelatorioGerencialCorbex, RelatorioGerencialClassico>>>(
      __func__, texto);
}

int32_t Sarvo_UsaRelatorioGerencialMFD(const char* texto) {
  return Executa<PorFamilia<RelatorioGerencialCorbex, UsaRelatorioGerencialMFDClassico>>(__func__,
                                                                                         texto);
}

int32_t Sarvo_FechaRelatorioGerencial() {
  return Executa<PorFamilia<FechaRelatorioGerencialCorbex, FechaRelatorioGerencialClassico>>(
      __func__);
}

int32_t Sarvo_LeituraMemoriaFiscalData(const char* inicial, const char* final, const char* tipo) {
  return Executa<PorFamilia<LeituraMemoriaFiscalDataCorbex, LeituraMemoriaFiscalDataClassico>>(
      __func__, inicial, final, tipo);
}

int32_t Sarvo_LeituraMemoriaFiscalReducao(const char* inicial, const char* final,
                                          const char* tipo) {
  return Executa<
      PorFamilia<LeituraMemoriaFiscalReducaoCorbex, LeituraMemoriaFiscalReducaoClassico>>(
      __func__, inicial, final, tipo);
}

int32_t Sarvo_LeituraMemoriaFiscalSerialData(const char* inicial, const char* final,
                                             const char* tipo) {
  return Executa<PorFamilia<LeituraMemoriaFiscalSerialDataCorbex>>(__func__, inicial, final, tipo);
}

int32_t Sarvo_LeituraMemoriaFiscalSerialReducao(const char* inicial, const char* final,
                                                const char* tipo) {
  return Executa<PorFamilia<LeituraMemoriaFiscalSerialReducaoCorbex>>(__func__, inicial, final,
                                                                      tipo);
}

int32_t Sarvo_AberturaDoDia(const char* valor, const char* meio) {
  return Executa<PorFamilia<AberturaDoDiaCorbex>>(__func__, valor, meio);
}

int32_t Sarvo_FechamentoDoDia() {
  return Executa<PorFamilia<FechamentoDoDiaRFDCorbex>>(__func__);
}

int32_t Sarvo_ImprimeConfiguracoesImpressora() {
  return Executa<PorFamilia<ImprimeConfiguracoesCorbex>>(__func__);
}

int32_t Sarvo_ImprimeDepartamentos() {
  return Executa<PorFamilia<ImprimeDepartamentosCorbex>>(__func__);
}

int32_t Sarvo_DadosSintegra(const char* primeiro, const char* segundo) {
  return Executa<PorFamilia<DadosSintegraCorbex>>(__func__, primeiro, segundo);
}

int32_t Sarvo_DownloadMF(const char* texto) {
  return Executa<PorFamilia<nullptr>>(__func__, texto);
}

}  // extern "C"
