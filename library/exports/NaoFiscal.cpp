// The non-fiscal document exports: family 0 through commands/NaoFiscalCorbex.h (the subtotal
// steps of a receipt through the coupon's own, commands/CupomCorbex.h); families 1 and 2 through
// the classic command set for the linked receipt and the cash movements. The other exports report
// -3 in families 1 and 2 as in every family they do not serve, with the export's own name text.
#include <cstdint>

#include "commands/Classico.h"
#include "commands/CupomCorbex.h"
#include "commands/NaoFiscalCorbex.h"
#include "exports/Exporta.h"
#include "sarvo.h"

using namespace sarvo;

extern "C" {

// Opening, using and closing the linked receipt all have a family 0 and a classic route, so the
// basic sequence can be carried through in families 0, 1 and 2.
int32_t Sarvo_AbreComprovanteNaoFiscalVinculado(const char* meio, const char* valor,
                                                const char* coo) {
  // __func__ has to be read in the export itself, since a shared helper would pass on its own name
  // instead.
  return Executa<PorFamilia<AbreComprovanteNaoFiscalVinculadoCorbex,
                            AbreComprovanteNaoFiscalVinculadoClassico>>(__func__, meio, valor, coo);
}

int32_t Sarvo_AbreComprovanteNaoFiscalVinculadoMFD(const char* meio, const char* valor,
                                                   const char* coo, const char* consumidor,
                                                   const char* nome, const char* endereco) {
  // All six arguments have the same type, so the compiler would not notice two of them swapped.
  // Their order has to match the parameters of the route.
  return Executa<PorFamilia<AbreComprovanteNaoFiscalVinculadoMFDCorbex>>(
      __func__, meio, valor, coo, consumidor, nome, endereco);
}

int32_t Sarvo_UsaComprovanteNaoFiscalVinculado(const char* texto) {
  return Executa<
      PorFamilia<UsaComprovanteNaoFiscalVinculadoCorbex, UsaComprovanteNaoFiscalVinculadoClassico>>(
      __func__, texto);
}

int32_t Sarvo_FechaComprovanteNaoFiscalVinculado() {
  return Executa<PorFamilia<FechaComprovanteNaoFiscalVinculadoCorbex,
                            FechaComprovanteNaoFiscalVinculadoClassico>>(__func__);
}

// Family 0 only, although the opening without the MFD suffix also works in families 1 and 2: there
// a linked receipt can be opened and closed, but this export reports -3.
int32_t Sarvo_EstornoNaoFiscalVinculadoMFD(const char* consumidor, const char* nome,
                                           const char* endereco) {
  return Executa<PorFamilia<EstornoNaoFiscalVinculadoMFDCorbex>>(__func__, consumidor, nome,
                                                                 endereco);
}

int32_t Sarvo_ReimpressaoNaoFiscalVinculadoMFD() {
  return Executa<PorFamilia<ReimpressaoNaoFiscalVinculadoMFDCorbex>>(__func__);
}

int32_t Sarvo_SegundaViaNaoFiscalVinculadoMFD() {
  return Executa<PorFamilia<SegundaViaNaoFiscalVinculadoMFDCorbex>>(__func__);
}

// The value comes first and the payment means second, the reverse of
// Sarvo_AbreComprovanteNaoFiscalVinculado. Both are plain strings, so a mix-up still compiles.
int32_t Sarvo_Suprimento(const char* valor, const char* meio) {
  return Executa<PorFamilia<SuprimentoCorbex, SuprimentoClassico>>(__func__, valor, meio);
}

int32_t Sarvo_Sangria(const char* valor) {
  // Has a classic route like Sarvo_Suprimento, but takes no payment means.
  return Executa<PorFamilia<SangriaCorbex, SangriaClassico>>(__func__, valor);
}

int32_t Sarvo_RecebimentoNaoFiscal(const char* codigo, const char* valor, const char* meio) {
  // Takes code, value and payment means in one call, while the MFD exports below spread a receipt
  // over separate opening, item and closing calls.
  return Executa<PorFamilia<RecebimentoNaoFiscalCorbex>>(__func__, codigo, valor, meio);
}

int32_t Sarvo_AbreRecebimentoNaoFiscalMFD(const char* consumidor, const char* nome,
                                          const char* endereco) {
  return Executa<PorFamilia<AbreRecebimentoNaoFiscalMFDCorbex>>(__func__, consumidor, nome,
                                                                endereco);
}

int32_t Sarvo_EfetuaRecebimentoNaoFiscalMFD(const char* codigo, const char* valor) {
  // Takes no payment means, unlike Sarvo_RecebimentoNaoFiscal, so the two are not interchangeable.
  return Executa<PorFamilia<EfetuaRecebimentoNaoFiscalMFDCorbex>>(__func__, codigo, valor);
}

int32_t Sarvo_AcrescimoItemNaoFiscalMFD(const char* item, const char* flag, const char* tipo,
                                        const char* valor) {
  // flag and tipo are passed on as text without a check here, so whatever they may hold is decided
  // by the route.
  return Executa<PorFamilia<AcrescimoItemNaoFiscalMFDCorbex>>(__func__, item, flag, tipo, valor);
}

int32_t Sarvo_CancelaAcrescimoNaoFiscalMFD(const char* item, const char* flag) {
  // The item and the flag are enough to name what is cancelled; the tipo and valor given to the
  // surcharge export are not asked for again.
  return Executa<PorFamilia<CancelaAcrescimoNaoFiscalMFDCorbex>>(__func__, item, flag);
}

int32_t Sarvo_CancelaItemNaoFiscalMFD(const char* item) {
  return Executa<PorFamilia<CancelaItemNaoFiscalMFDCorbex>>(__func__, item);
}

int32_t Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD(const char* flag, const char* tipo,
                                                      const char* valor) {
  // This is the coupon's own route, so a change made to it for coupons also changes receipts. Only
  // the name from __func__ tells the two uses apart.
  return Executa<PorFamilia<AcrescimoDescontoSubtotalMFDCorbex>>(__func__, flag, tipo, valor);
}

int32_t Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD(const char* flag) {
  // Pairs with the export above and uses the coupon's route as well, so both have to be kept in
  // step with the coupon commands.
  return Executa<PorFamilia<CancelaAcrescimoDescontoSubtotalMFDCorbex>>(__func__, flag);
}

int32_t Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD(const char* flag, const char* tipo,
                                                      const char* acrescimo, const char* desconto) {
  // Surcharge and discount are both passed on whatever flag says; no choice between them is made
  // here. The route is again the coupon's.
  return Executa<PorFamilia<IniciaFechamentoCupomMFDCorbex>>(__func__, flag, tipo, acrescimo,
                                                             desconto);
}

int32_t Sarvo_FechaRecebimentoNaoFiscalMFD(const char* mensagem) {
  // From here the receipt leaves the coupon's routes: the closing has one of its own, though
  // Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD borrows the coupon's.
  return Executa<PorFamilia<FechaRecebimentoNaoFiscalMFDCorbex>>(__func__, mensagem);
}

int32_t Sarvo_CancelaRecebimentoNaoFiscalMFD(const char* consumidor, const char* nome,
                                             const char* endereco) {
  // Takes the same three consumer fields in the same order as the opening of the receipt.
  return Executa<PorFamilia<CancelaRecebimentoNaoFiscalMFDCorbex>>(__func__, consumidor, nome,
                                                                   endereco);
}

}  // extern "C"
