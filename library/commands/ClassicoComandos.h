// Command texts of the classic command set (families 1 and 2): the two-digit command number
// followed by fixed-width fields, numbers zero-padded on the left (CompletaZeros), texts
// blank-padded on the right (CompletaEspacos). Builders only; EnviaComandoClassico sends them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

inline constexpr std::string_view kClassicoLeituraX = "150";
inline constexpr std::string_view kClassicoAbreGerencial = "151";
inline constexpr std::string_view kClassicoReducaoZ = "160";
inline constexpr std::string_view kClassicoAbreVinculado = "20";
inline constexpr std::string_view kClassicoFechaNaoFiscal = "21";
inline constexpr std::string_view kClassicoAbreNaoFiscal = "22";
inline constexpr std::string_view kClassicoCancelaCupom = "14";
inline constexpr std::string_view kClassicoPreparaAutenticacao = "01000";
inline constexpr std::string_view kClassicoAutentica = "03     ";
inline constexpr std::string_view kClassicoAcionaGaveta = "240\x14P";
inline constexpr std::string_view kClassicoStatusAliquotas = "30";
inline constexpr std::string_view kClassicoStatusFlags = "32";
inline constexpr std::string_view kClassicoStatusDataHora = "33";

inline constexpr std::string_view kRecusaQuantidadeClassico = "Quantidade inv\xE1lida";

// Printer error number that still lets "01000" be followed by the authentication itself.
inline constexpr int32_t kClassicoErroEstadoCheque = 44;

// A command text ready to send, or why it cannot be built: a number whose significant digits
// (leading zeros aside) do not fit its fixed-width field is refused rather than cut, since
// keeping its rightmost digits would send another amount. The refusal is the message for
// MensagemErro: "Valor invalido: " + the argument's name (PrecoUnitario, Desconto, Codigo,
// Aliquota, Item, DataInicial, DataFinal, ReducaoInicial, ReducaoFinal, ValorAcrescimoDesconto,
// FormaPagamento, ValorFormaPagamento, Valor), "Tamanho invalido: Mensagem" for a coupon message
// longer than its 3-digit length can tell, and kRecusaQuantidadeClassico for a sale quantity with
// more digits than the family carries.
struct ComandoClassico {
  std::string texto;
  std::string recusa;  // empty when texto is the command

  bool Recusado() const { return !recusa.empty(); }
};

// "260" + a free text line: 40 columns on family 1, 48 on family 2 (a longer text is cut).
std::string ComandoLinhaTextoClassico(uint8_t familia, std::string_view texto);

// "10", with the consumer text in 28 columns on family 2 only.
std::string ComandoAbreCupomClassico(uint8_t familia, std::string_view consumidor);

// The arguments of a sale as the export passes them.
struct ItemClassico {
  std::string codigo, descricao, aliquota, unidade, quantidade;
  int32_t decimais = 2;
  std::string precoUnitario, desconto;
};

// Largest count of quantity digits the family's sale command carries (6 or 7).
int LarguraQuantidadeClassico(uint8_t familia);

// The "11" sale. Refused when the quantity has more digits than the family carries (leading
// zeros count there), then when the price (11), tax-rate index (2), discount (15) or code (13)
// does not fit. Description and measure line are cut to their widths.
ComandoClassico ComandoVendeItemClassico(uint8_t familia, const ItemClassico& item);

// "12" + item number (3 digits).
ComandoClassico ComandoCancelaItemClassico(std::string_view item);

// "17" + first and last date as ddmmyy. A date given as ddmmyyyy keeps its last two year digits;
// one with more than 8 significant digits is refused.
ComandoClassico ComandoLeituraMFDatasClassico(std::string_view inicio, std::string_view fim);

// "18" + first and last Z number (4 digits each).
ComandoClassico ComandoLeituraMFReducoesClassico(std::string_view inicio, std::string_view fim);

// "06@&" + value for a surcharge (flag "A"), else "06&" + value (15 digits).
ComandoClassico ComandoIniciaFechamentoClassico(std::string_view flag, std::string_view valor);

// "07" + payment number (2 digits) + value (15 digits) + "1". The number is the means plus
// DINHEIRO - 1, or DINHEIRO itself when the means is not an integer; refused outside 0 to 99.
ComandoClassico ComandoFormaPagamentoClassico(std::string_view meio, std::string_view valor,
                                              int32_t dinheiro);

// The zero payment that precedes the close: "07" + the means (2 digits) + 15 zeros + "0".
ComandoClassico ComandoPagamentoFechamentoClassico(std::string_view meio);

// The close with its message: "08S" + the message length (3 digits) + the message.
ComandoClassico ComandoFechaCupomClassico(std::string_view mensagem);

// Cash-in or cash-out line of a non-fiscal document: "23" + means (2 digits) + value (15 digits)
// + "%0000".
ComandoClassico ComandoValorNaoFiscalClassico(std::string_view meio, std::string_view valor);

// Register read: "34M" + the register number (2 digits). A status command.
std::string ComandoLeRegistradorClassico(int registrador);

}  // namespace sarvo
