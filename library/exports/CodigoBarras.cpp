// Barcodes, authentication, drawer and paper on the fiscal printers.
#include "commands/Classico.h"
#include "commands/CodigoBarrasCorbex.h"
#include "commands/StatusCorbex.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"
#include "sarvo.h"

using sarvo::Executa;
using sarvo::PorFamilia;
using sarvo::SemImplementacao;
using sarvo::TodaFamilia;

extern "C" {

// --- Barcodes -----------------------------------------------------------------------------

SARVO_API int32_t Sarvo_CodigoBarrasUPCAMFD(const char* codigo) {
  // Only one handler is given to PorFamilia, the Corbex one for family 0, so the classic families
  // have no command behind this export. The other barcode exports below follow the same pattern,
  // each with its own handler, and pass the code on as the host gave it: length, digits and check
  // digit are not looked at here.
  return Executa<PorFamilia<sarvo::CodigoBarrasUPCAMFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasUPCEMFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasUPCEMFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasEAN13MFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasEAN13MFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasEAN8MFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasEAN8MFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasCODE39MFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasCODE39MFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasITFMFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasITFMFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasCODABARMFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasCODABARMFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasCODE128MFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasCODE128MFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasCODE93MFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasCODE93MFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasISBNMFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasISBNMFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasMSIMFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasMSIMFDCorbex>>(__func__, codigo);
}
SARVO_API int32_t Sarvo_CodigoBarrasPLESSEYMFD(const char* codigo) {
  return Executa<PorFamilia<sarvo::CodigoBarrasPLESSEYMFDCorbex>>(__func__, codigo);
}
// Five integers of one type: a change in their order would compile without a warning and reach the
// handler as wrong settings. No range is checked at this level.
SARVO_API int32_t Sarvo_ConfiguraCodigoBarrasMFD(int32_t altura, int32_t largura, int32_t posicao,
                                                 int32_t fonte, int32_t margem) {
  return Executa<PorFamilia<sarvo::ConfiguraCodigoBarrasMFDCorbex>>(__func__, altura, largura,
                                                                    posicao, fonte, margem);
}
// The ten parameters have no names because none is read. They stay in the signature so that a host
// calling with ten arguments still matches it.
SARVO_API int32_t Sarvo_TerminaFechamentoCupomCodigoBarrasMFD(const char*, const char*, const char*,
                                                              const char*, const char*, const char*,
                                                              const char*, const char*, const char*,
                                                              const char*) {
  // Both handlers are nullptr, so no family has a command to run; the third template argument
  // chooses the kind of answer given instead. Only the export's name goes to the dispatch.
  return Executa<PorFamilia<nullptr, nullptr, SemImplementacao::ComandoInexistente>>(__func__);
}

// --- Authentication, drawer and paper -----------------------------------------------------

SARVO_API int32_t Sarvo_Autenticacao(void) {
  // With two handlers, family 0 takes the first and the classic families the second. Swapping them
  // would send each family the other's command.
  return Executa<PorFamilia<sarvo::AutenticacaoCorbex, sarvo::AutenticacaoClassico>>(__func__);
}
SARVO_API int32_t Sarvo_AutenticacaoMFD(const char* linhas, const char* texto) {
  // Unlike Sarvo_Autenticacao, this form has no classic handler. The line count travels as text,
  // so any conversion belongs to the handler.
  return Executa<PorFamilia<sarvo::AutenticacaoMFDCorbex>>(__func__, linhas, texto);
}
SARVO_API int32_t Sarvo_AcionaGaveta(void) {
  return Executa<PorFamilia<sarvo::AcionaGavetaCorbex, sarvo::AcionaGavetaClassico>>(__func__);
}
SARVO_API int32_t Sarvo_VerificaEstadoGaveta(int32_t* estado) {
  // Both handlers receive the same estado pointer, so the host gets its answer in one place
  // whatever the family.
  return Executa<
      PorFamilia<sarvo::VerificaEstadoGavetaCorbex, sarvo::VerificaEstadoGavetaClassico>>(__func__,
                                                                                          estado);
}
SARVO_API int32_t Sarvo_AvancaCorta(int32_t linhas, int32_t tipoCorte) {
  // TodaFamilia gives a single handler to all families, so the classic printers run it too,
  // although its name ends in Corbex. Replacing it with PorFamilia would take the command away
  // from them.
  return Executa<TodaFamilia<sarvo::AvancaCortaCorbex>>(__func__, linhas, tipoCorte);
}
SARVO_API int32_t Sarvo_AcionaGuilhotinaMFD(int32_t tipoCorte) {
  // Here PorFamilia holds only the Corbex handler, so the cutter alone is limited to family 0,
  // while Sarvo_AvancaCorta serves them all.
  return Executa<PorFamilia<sarvo::AcionaGuilhotinaMFDCorbex>>(__func__, tipoCorte);
}

}  // extern "C"
