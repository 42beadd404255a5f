// The fiscal-coupon exports: family 0 through the Corbex coupon (commands/CupomCorbex.h), families
// 1 and 2 through the classic command set where it has the operation.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "commands/Classico.h"
#include "commands/CupomCorbex.h"
#include "core/Arquivos.h"
#include "exports/Exporta.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {
namespace {

// A coupon opening deletes ID.TXT in every family, before the family's own report or command.
template <class Rota>
struct SemIdConsumidor {
  // Chama has the same shape as the route it wraps, so the wrapper can stand wherever Executa
  // takes a route, and it works for openings with one argument or with three.
  template <class... Args>
  static int32_t Chama(Biblioteca& b, std::string_view exporta, Args&&... args) {
    // The deletion does not depend on what follows: an opening that the route then refuses or that
    // fails has still removed the file. Its outcome is not looked at, so it cannot stop the coupon
    // from opening.
    ApagaArquivo(kArquivoIdConsumidor);
    // The route's result goes back unchanged, and forwarding hands on the arguments as they were
    // received.
    return Rota::Chama(b, exporta, std::forward<Args>(args)...);
  }
};

}  // namespace
}  // namespace sarvo

using namespace sarvo;

extern "C" {

int32_t Sarvo_AbreCupom(const char* consumidor) {
  // The wrapper sits outside PorFamilia, so the deletion comes before the family is chosen. Placed
  // inside, it would need repeating in each handler.
  return Executa<SemIdConsumidor<PorFamilia<AbreCupomCorbex, AbreCupomClassico>>>(__func__,
                                                                                  consumidor);
}

int32_t Sarvo_AbreCupomMFD(const char* consumidor, const char* nome, const char* endereco) {
  // Same wrapping as Sarvo_AbreCupom, and the classic families have a handler here too, which
  // receives the name and address as well.
  return Executa<SemIdConsumidor<PorFamilia<AbreCupomMFDCorbex, AbreCupomMFDClassico>>>(
      __func__, consumidor, nome, endereco);
}

// This route is not wrapped in SemIdConsumidor, since it opens no coupon: the dispatch deletes
// nothing before the handler runs. Family 0 only.
int32_t Sarvo_IdentificaConsumidor(const char* consumidor, const char* nome, const char* endereco) {
  return Executa<PorFamilia<IdentificaConsumidorCorbex>>(__func__, consumidor, nome, endereco);
}

int32_t Sarvo_AumentaDescricaoItem(const char* descricao) {
  return Executa<PorFamilia<AumentaDescricaoItemCorbex>>(__func__, descricao);
}

// casasDecimais is the only integer; quantity, price and discount stay text up to the handler.
// Both handlers must accept these nine arguments in this order, since one call serves either
// family.
int32_t Sarvo_VendeItem(const char* codigo, const char* descricao, const char* aliquota,
                        const char* tipoQuantidade, const char* quantidade, int32_t casasDecimais,
                        const char* valorUnitario, const char* tipoDesconto, const char* desconto) {
  return Executa<PorFamilia<VendeItemCorbex, VendeItemClassico>>(
      __func__, codigo, descricao, aliquota, tipoQuantidade, quantidade, casasDecimais,
      valorUnitario, tipoDesconto, desconto);
}

// Here valorUnitario comes before quantidade, the reverse of Sarvo_VendeItem. Both are texts, so a
// call copied from there would compile and sell with price and quantity exchanged.
int32_t Sarvo_VendeItemDepartamento(const char* codigo, const char* descricao, const char* aliquota,
                                    const char* valorUnitario, const char* quantidade,
                                    const char* acrescimo, const char* desconto,
                                    const char* departamento, const char* unidade) {
  return Executa<PorFamilia<VendeItemDepartamentoCorbex>>(__func__, codigo, descricao, aliquota,
                                                          valorUnitario, quantidade, acrescimo,
                                                          desconto, departamento, unidade);
}

// The item comes first here, while the matching cancel export below takes the flag first. The
// compiler cannot tell the two texts apart.
int32_t Sarvo_AcrescimoDescontoItemMFD(const char* item, const char* flag, const char* tipo,
                                       const char* valor) {
  return Executa<PorFamilia<AcrescimoDescontoItemMFDCorbex>>(__func__, item, flag, tipo, valor);
}

int32_t Sarvo_CancelaAcrescimoDescontoItemMFD(const char* flag, const char* item) {
  return Executa<PorFamilia<CancelaAcrescimoDescontoItemMFDCorbex>>(__func__, flag, item);
}

// No item number is taken, so finding the item is left to the handler. There is no classic
// handler, unlike Sarvo_CancelaItemGenerico, which names the item.
int32_t Sarvo_CancelaItemAnterior() {
  return Executa<PorFamilia<CancelaItemAnteriorCorbex>>(__func__);
}

int32_t Sarvo_CancelaItemGenerico(const char* item) {
  return Executa<PorFamilia<CancelaItemGenericoCorbex, CancelaItemGenericoClassico>>(__func__,
                                                                                     item);
}

int32_t Sarvo_IniciaFechamentoCupom(const char* flag, const char* tipo, const char* valor) {
  return Executa<PorFamilia<IniciaFechamentoCupomCorbex, IniciaFechamentoCupomClassico>>(
      __func__, flag, tipo, valor);
}

// Surcharge and discount arrive as two separate values, where Sarvo_IniciaFechamentoCupom has a
// single valor. This form has no classic handler, so the two are not interchangeable across
// families.
int32_t Sarvo_IniciaFechamentoCupomMFD(const char* flag, const char* tipo, const char* acrescimo,
                                       const char* desconto) {
  return Executa<PorFamilia<IniciaFechamentoCupomMFDCorbex>>(__func__, flag, tipo, acrescimo,
                                                             desconto);
}

// Subtotal counterpart of the item exports: no item argument, and the flag leads in both the apply
// and the cancel call.
int32_t Sarvo_AcrescimoDescontoSubtotalMFD(const char* flag, const char* tipo, const char* valor) {
  return Executa<PorFamilia<AcrescimoDescontoSubtotalMFDCorbex>>(__func__, flag, tipo, valor);
}

int32_t Sarvo_CancelaAcrescimoDescontoSubtotalMFD(const char* flag) {
  return Executa<PorFamilia<CancelaAcrescimoDescontoSubtotalMFDCorbex>>(__func__, flag);
}

// The only one of the three payment exports with a classic handler; the forms with a description
// or instalments below run in family 0 alone.
int32_t Sarvo_EfetuaFormaPagamento(const char* meio, const char* valor) {
  return Executa<PorFamilia<EfetuaFormaPagamentoCorbex, EfetuaFormaPagamentoClassico>>(__func__,
                                                                                       meio, valor);
}

int32_t Sarvo_EfetuaFormaPagamentoDescricaoForma(const char* meio, const char* valor,
                                                 const char* texto) {
  return Executa<PorFamilia<EfetuaFormaPagamentoDescricaoFormaCorbex>>(__func__, meio, valor,
                                                                       texto);
}

int32_t Sarvo_EfetuaFormaPagamentoMFD(const char* meio, const char* valor, const char* parcelas,
                                      const char* descricao) {
  return Executa<PorFamilia<EfetuaFormaPagamentoMFDCorbex>>(__func__, meio, valor, parcelas,
                                                            descricao);
}

// The order is origin, then destination, then value. Exchanging the first two compiles and
// reverses the direction of the transfer.
int32_t Sarvo_EstornoFormasPagamento(const char* origem, const char* destino, const char* valor) {
  return Executa<PorFamilia<EstornoFormasPagamentoCorbex>>(__func__, origem, destino, valor);
}

// valor belongs with the flag and tipo before it, while valorPago is a separate argument; both are
// texts and easily confused.
int32_t Sarvo_FechaCupom(const char* meio, const char* flag, const char* tipo, const char* valor,
                         const char* valorPago, const char* mensagem) {
  return Executa<PorFamilia<FechaCupomCorbex, FechaCupomClassico>>(__func__, meio, flag, tipo,
                                                                   valor, valorPago, mensagem);
}

int32_t Sarvo_FechaCupomResumido(const char* meio, const char* mensagem) {
  return Executa<PorFamilia<FechaCupomResumidoCorbex>>(__func__, meio, mensagem);
}

int32_t Sarvo_TerminaFechamentoCupom(const char* mensagem) {
  // Goes through the export itself, so the dispatch receives the name Sarvo_FechaCupom and not
  // this one. The classic families are served too, and any change to Sarvo_FechaCupom changes this
  // export with it.
  return Sarvo_FechaCupom("", "", "", "", "", mensagem);
}

int32_t Sarvo_CupomAdicionalMFD() {
  return Executa<PorFamilia<CupomAdicionalMFDCorbex>>(__func__);
}

int32_t Sarvo_CancelaCupom() {
  return Executa<PorFamilia<CancelaCupomCorbex, CancelaCupomClassico>>(__func__);
}

int32_t Sarvo_CancelaCupomMFD(const char*, const char*, const char*) {
  // The three arguments are unnamed and dropped: the result and the name seen by the dispatch are
  // those of Sarvo_CancelaCupom, in every family.
  return Sarvo_CancelaCupom();
}

}  // extern "C"
