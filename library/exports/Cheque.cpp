// Cheques: printing with the bank's layout, the CMC7 reading and the cheque sensor (family 0,
// sub-model 1; the classic families report -3).
#include "commands/ChequeCorbex.h"
#include "exports/Despacho.h"
#include "exports/Exporta.h"
#include "sarvo.h"

using sarvo::ComoLido;
using sarvo::Executa;
using sarvo::Le;
using sarvo::PorFamilia;

extern "C" {

// The six texts go on unchanged, with no check at this level. __func__ hands the export's own name
// to the dispatch, so renaming the function also changes that name.
SARVO_API int32_t Sarvo_ImprimeCheque(const char* banco, const char* valor, const char* favorecido,
                                      const char* cidade, const char* data, const char* mensagem) {
  return Executa<PorFamilia<sarvo::ImprimeChequeCorbex>>(__func__, banco, valor, favorecido, cidade,
                                                         data, mensagem);
}
// The first six arguments keep the order of Sarvo_ImprimeCheque, with verso and ultimo added at
// the end. All eight have the same type, so a swapped pair would still compile.
SARVO_API int32_t Sarvo_ImprimeChequeMFD(const char* banco, const char* valor,
                                         const char* favorecido, const char* cidade,
                                         const char* data, const char* mensagem, const char* verso,
                                         const char* ultimo) {
  return Executa<PorFamilia<sarvo::ImprimeChequeMFDCorbex>>(__func__, banco, valor, favorecido,
                                                            cidade, data, mensagem, verso, ultimo);
}
SARVO_API int32_t Sarvo_LeituraCheque(char* cmc7) {
  // ComoLido ties the host's buffer to its limit, so the two must change together.
  return Le<PorFamilia<sarvo::LeituraChequeCorbex>>(__func__, ComoLido(SARVO_MAX_CMC7, cmc7));
}
// The state is a number handed back through the pointer, so this goes through Executa and not
// through Le with a text buffer.
SARVO_API int32_t Sarvo_VerificaStatusCheque(int32_t* estado) {
  return Executa<PorFamilia<sarvo::VerificaStatusChequeCorbex>>(__func__, estado);
}
// Here cidade comes before favorecido, the reverse of the cheque printing exports.
SARVO_API int32_t Sarvo_IncluiCidadeFavorecido(const char* cidade, const char* favorecido) {
  return Executa<PorFamilia<sarvo::IncluiCidadeFavorecidoCorbex>>(__func__, cidade, favorecido);
}
SARVO_API int32_t Sarvo_CancelaImpressaoCheque(void) {
  return Executa<PorFamilia<sarvo::CancelaImpressaoChequeCorbex>>(__func__);
}
SARVO_API int32_t Sarvo_ImprimeCopiaCheque(void) {
  return Executa<PorFamilia<sarvo::ImprimeCopiaChequeCorbex>>(__func__);
}

}  // extern "C"
