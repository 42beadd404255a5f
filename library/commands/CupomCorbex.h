// The fiscal coupon on the Corbex family (family 0): one implementation per coupon export, named
// after it with the ending Corbex, and the operations the non-fiscal receipts reuse. Each returns
// the result of its last Corbex command (1 success; 0 with UltimoErro/MensagemErro; -5, -8) unless
// its comment says otherwise. Arguments are the export's, texts as std::string, so an export routes
// to them with PorFamilia (exports/Despacho.h).
//
// Caller texts placed between double quotes go through TextoEntreAspas (after any cut to width).
// Caller values sent without quotes (item numbers, tax codes such as T1, the department and its
// price, the reversal amount) accept only digits, letters, ',' and '.', never the empty text (an
// empty payment means included): anything else gives 0 with
// UltimoErro -7 "Parametro invalido: <parameter name>" and nothing is sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Hand-over files in the host program's current directory.
inline constexpr std::string_view kArquivoIdConsumidor = "ID.TXT";
inline constexpr std::string_view kArquivoAumentaDescricao = "AUMENTA.TXT";

// Opening. AbreCupomCorbex takes the coupon-ICMS opening reading after a successful open and
// gives its result. The exports delete ID.TXT before either, in every family.
int32_t AbreCupomCorbex(Biblioteca& b, const std::string& consumidor);
int32_t AbreCupomMFDCorbex(Biblioteca& b, const std::string& consumidor, const std::string& nome,
                           const std::string& endereco);

// Hand-over files: nothing is sent. 1 when the file was written; 0 with UltimoErro -8 and
// "Erro ao gravar <file>" when it could not be.
int32_t IdentificaConsumidorCorbex(Biblioteca& b, const std::string& consumidor,
                                   const std::string& nome, const std::string& endereco);
int32_t AumentaDescricaoItemCorbex(Biblioteca& b, const std::string& descricao);

// Sales. VendeItemCorbex consumes AUMENTA.TXT first (also when the sale then fails). A tax rate of
// more than two characters sells by percentage, first as ICMS and, when the printer answers 8005,
// once more as service tax. A non-zero discount follows as an item discount, whose result then
// counts (the item stays sold when it fails).
int32_t VendeItemCorbex(Biblioteca& b, const std::string& codigo, const std::string& descricao,
                        const std::string& aliquota, const std::string& tipoQuantidade,
                        const std::string& quantidade, int32_t casasDecimais,
                        const std::string& valorUnitario, const std::string& tipoDesconto,
                        const std::string& desconto);
int32_t VendeItemDepartamentoCorbex(Biblioteca& b, const std::string& codigo,
                                    const std::string& descricao, const std::string& aliquota,
                                    const std::string& valorUnitario, const std::string& quantidade,
                                    const std::string& acrescimo, const std::string& desconto,
                                    const std::string& departamento, const std::string& unidade);

// Item surcharge ("A") or discount (any other flag), by percentage ("%") or amount.
int32_t AcrescimoDescontoItemMFDCorbex(Biblioteca& b, const std::string& item,
                                       const std::string& flag, const std::string& tipo,
                                       const std::string& valor);
int32_t CancelaAcrescimoDescontoItemMFDCorbex(Biblioteca& b, const std::string& flag,
                                              const std::string& item);
int32_t CancelaItemAnteriorCorbex(Biblioteca& b);
int32_t CancelaItemGenericoCorbex(Biblioteca& b, const std::string& item);

// Subtotal surcharge or discount. IniciaFechamentoCupomCorbex sends nothing and gives 1 for a
// zero value; AcrescimoDescontoSubtotalMFDCorbex sends also a zero value.
int32_t IniciaFechamentoCupomCorbex(Biblioteca& b, const std::string& flag, const std::string& tipo,
                                    const std::string& valor);
// Flag "A" sends the surcharge, "D" the discount, "X" fails as a command the model lacks (-2),
// any other both (surcharge first, the discount only when the surcharge went through).
int32_t IniciaFechamentoCupomMFDCorbex(Biblioteca& b, const std::string& flag,
                                       const std::string& tipo, const std::string& acrescimo,
                                       const std::string& desconto);
// Type "$" is an amount, any other a percentage.
int32_t AcrescimoDescontoSubtotalMFDCorbex(Biblioteca& b, const std::string& flag,
                                           const std::string& tipo, const std::string& valor);
int32_t CancelaAcrescimoDescontoSubtotalMFDCorbex(Biblioteca& b, const std::string& flag);

// Payment of a means ("DINHEIRO" in any case and blanks around it is cash, -2; "-2" or digits
// are a means code; anything else a means name) with the value in cents (1000 pays 10,00) and an
// optional text (its first 80 characters are printed).
int32_t EfetuaPagamento(Biblioteca& b, std::string_view meio, std::string_view valor,
                        std::string_view textoAdicional);
int32_t EfetuaFormaPagamentoCorbex(Biblioteca& b, const std::string& meio,
                                   const std::string& valor);
int32_t EfetuaFormaPagamentoDescricaoFormaCorbex(Biblioteca& b, const std::string& meio,
                                                 const std::string& valor,
                                                 const std::string& texto);
// The number of instalments and the description are not sent.
int32_t EfetuaFormaPagamentoMFDCorbex(Biblioteca& b, const std::string& meio,
                                      const std::string& valor, const std::string& parcelas,
                                      const std::string& descricao);
// The code of a payment means: "-2" for cash, digits as they are, a name looked up in the
// printer (its programmed code). Empty when the lookup fails or the text is empty.
std::string CodigoMeioPagamento(Biblioteca& b, std::string_view meio);
// Moves value (written by the caller in the printer's form, 10,00) from one means to another.
// Gives 0 without sending the reversal when either means has no code.
int32_t EstornoFormasPagamentoCorbex(Biblioteca& b, const std::string& origem,
                                     const std::string& destino, const std::string& valor);

// Closing. FechaCupomCorbex runs the subtotal step, the payment (when a means is given) and the
// close whatever the earlier steps gave, and returns the close's result only.
int32_t FechaCupomCorbex(Biblioteca& b, const std::string& meio, const std::string& flag,
                         const std::string& tipo, const std::string& valor,
                         const std::string& valorPago, const std::string& mensagem);
// Reads the coupon's net total, pays it with the means and closes; stops at the first failure.
int32_t FechaCupomResumidoCorbex(Biblioteca& b, const std::string& meio,
                                 const std::string& mensagem);

// The additional copy of the last coupon, then advance and cut on success.
int32_t CupomAdicionalMFDCorbex(Biblioteca& b);
// The printer's coupon cancel with the operator's name, then advance and cut on success.
int32_t CancelaCupomCorbex(Biblioteca& b);

}  // namespace sarvo
