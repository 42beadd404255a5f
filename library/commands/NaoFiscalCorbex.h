// Non-fiscal documents on the Corbex family (family 0): the linked receipt (credit or debit
// voucher), cash-in and cash-out, and the non-fiscal receipt. One implementation per export,
// named after it with the ending Corbex, arguments as the export's (texts as std::string), so an
// export routes to them with PorFamilia (exports/Despacho.h). Each returns the result of its last
// Corbex command unless its comment says otherwise. The subtotal, payment and cancel steps of a
// step-by-step receipt are those of the coupon (CupomCorbex.h).
//
// Values sent without quotes (totalizer codes, SUPRIMENTO and SANGRIA included, item numbers, the
// COO of a linked receipt, when given) accept only digits, letters, ',' and '.', never the empty
// text: anything else gives 0 with
// UltimoErro -7 "Parametro invalido: <parameter name>" and nothing is sent.
#pragma once

#include <cstdint>
#include <string>

namespace sarvo {

class Biblioteca;

// First-failure bookkeeping of a multi-step sequence: the first result other than 1 sets
// FalhaSequencia and copies UltimoErro and MensagemErro into ErroSequencia and
// MensagemErroSequencia; later failures change nothing. A sequence with FalhaSequencia set ends in
// result 0, also when the refusal's code reads as 0.
void AcumulaErro(Biblioteca& b, int32_t resultado);

// Linked receipt. The means is sent as CodMeioPagamento when it is "-2" or digits, else as
// NomeMeioPagamento ("DINHEIRO" is a name here); each part only when its argument is not empty.
int32_t AbreComprovanteNaoFiscalVinculadoCorbex(Biblioteca& b, const std::string& meio,
                                                const std::string& valor, const std::string& coo);
// The consumer arguments are not sent.
int32_t AbreComprovanteNaoFiscalVinculadoMFDCorbex(Biblioteca& b, const std::string& meio,
                                                   const std::string& valor, const std::string& coo,
                                                   const std::string& consumidor,
                                                   const std::string& nome,
                                                   const std::string& endereco);
int32_t UsaComprovanteNaoFiscalVinculadoCorbex(Biblioteca& b, const std::string& texto);
// EncerraDocumentoCompleto with an empty closing text (coupon-ICMS and "Aplicativo:" lines, the
// consumer of ID.TXT, then the close and advance/cut).
int32_t FechaComprovanteNaoFiscalVinculadoCorbex(Biblioteca& b);
// Reverses the voucher whose COO is the printer's current COO (read first; a failed read sends
// nothing more). The consumer arguments are not used. No advance or cut.
int32_t EstornoNaoFiscalVinculadoMFDCorbex(Biblioteca& b, const std::string& consumidor,
                                           const std::string& nome, const std::string& endereco);
// Reprint and second copy of the last voucher, then advance and cut on success.
int32_t ReimpressaoNaoFiscalVinculadoMFDCorbex(Biblioteca& b);
int32_t SegundaViaNaoFiscalVinculadoMFDCorbex(Biblioteca& b);

// Cash movement: open, item under the totalizer (SUPRIMENTO for cash-in, SANGRIA for cash-out),
// payment, close; every step runs whatever the earlier ones gave. The payment counts for cash-in
// only. 1 when no counted step failed; else 0 with the first counted failure's code and message.
int32_t MovimentoCaixa(Biblioteca& b, bool suprimento, const std::string& valor,
                       const std::string& meio);
// Cash-in; an empty (blank) means pays in cash (-2).
int32_t SuprimentoCorbex(Biblioteca& b, const std::string& valor, const std::string& meio);
// Cash-out, paid in cash.
int32_t SangriaCorbex(Biblioteca& b, const std::string& valor);

// One-step non-fiscal receipt: as the cash movement with the given totalizer and means, the
// payment not counted.
int32_t RecebimentoNaoFiscalCorbex(Biblioteca& b, const std::string& codigo,
                                   const std::string& valor, const std::string& meio);

// Step-by-step non-fiscal receipt. The open always sends the three consumer parameters.
int32_t AbreRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& consumidor,
                                          const std::string& nome, const std::string& endereco);
int32_t EfetuaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& codigo,
                                            const std::string& valor);
// Surcharge ("A") or discount (any other flag) of the item just registered, by percentage ("%")
// or amount; the item number is not sent.
int32_t AcrescimoItemNaoFiscalMFDCorbex(Biblioteca& b, const std::string& item,
                                        const std::string& flag, const std::string& tipo,
                                        const std::string& valor);
int32_t CancelaAcrescimoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& item,
                                           const std::string& flag);
int32_t CancelaItemNaoFiscalMFDCorbex(Biblioteca& b, const std::string& item);
// Prints the message (its result not looked at), then closes without closing text.
int32_t FechaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& mensagem);
// The coupon cancel; the consumer arguments are not used.
int32_t CancelaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& consumidor,
                                             const std::string& nome, const std::string& endereco);

}  // namespace sarvo
