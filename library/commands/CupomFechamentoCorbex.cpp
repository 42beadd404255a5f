// Subtotal, payments, closing and cancelling of the Corbex coupon.
#include <string>
#include <string_view>

#include "commands/CupomCorbex.h"
#include "commands/DocumentosCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "platform/Cp1252.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// The cut is made before TextoEntreAspas, so whatever the quoting adds is neither counted nor cut
// in half.
constexpr std::size_t kLarguraTextoAdicional = 80;
// The number under which FechaCupomResumidoCorbex asks LeContador for the net total of the coupon.
constexpr int kContadorTotalDocLiquido = 100;

// Takes a finished pair such as ValorAcrescimo=5,00. The sign inside it decides between surcharge
// and discount, so callers must have put it there already.
int32_t AcresceSubtotal(Biblioteca& b, std::string_view ajuste) {
  return EnviaComandoCorbex(b, "AcresceSubtotal", "Cancelar=false " + std::string(ajuste));
}

bool EhDinheiro(std::string_view meio) {
  return platform::UpperCp1252(Apara(meio)) == "DINHEIRO";
}

}  // namespace

int32_t IniciaFechamentoCupomCorbex(Biblioteca& b, const std::string& flag, const std::string& tipo,
                                    const std::string& valor) {
  // Checked before the zero test, so a malformed value is refused and cannot pass as "nothing to
  // adjust".
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  if (ValorZero(valor)) return SARVO_OK;
  std::string campo = tipo == "%" ? "ValorPercentual=" : "ValorAcrescimo=";
  return AcresceSubtotal(b, campo + ValorComSinal(flag, valor));
}

int32_t IniciaFechamentoCupomMFDCorbex(Biblioteca& b, const std::string& flag,
                                       const std::string& tipo, const std::string& acrescimo,
                                       const std::string& desconto) {
  // Tested before the values, so "X" gives the same report whatever the amounts are.
  if (flag == "X") {
    return ComandoInexistente(b, "IniciaFechamentoCupomMFD com Desconto e Acrescimo");
  }
  // Both amounts are checked whatever the flag, so a malformed discount also refuses a call with
  // "A", which would not send it.
  if (!NumerosValidos(b, {{"Acrescimo", acrescimo, FormaNumero::Implicitas2},
                          {"Desconto", desconto, FormaNumero::Implicitas2}})) {
    return SARVO_FALHA;
  }
  std::string campo = tipo == "%" ? "ValorPercentual=" : "ValorAcrescimo=";
  int32_t resultado = SARVO_OK;
  // "D" skips this step and leaves the result at success, which lets the discount below run. With
  // another flag, such as an empty one, 500 and 200 as amounts send ValorAcrescimo=5,00 and then
  // ValorAcrescimo=-2,00.
  if (flag != "D") resultado = AcresceSubtotal(b, campo + FormataValor(acrescimo));
  if (resultado == SARVO_OK && flag != "A") {
    // When this discount fails after a surcharge went through, the surcharge is not taken back and
    // the result is the discount's.
    resultado = AcresceSubtotal(b, campo + "-" + FormataValor(desconto));
  }
  return resultado;
}

int32_t AcrescimoDescontoSubtotalMFDCorbex(Biblioteca& b, const std::string& flag,
                                           const std::string& tipo, const std::string& valor) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  // The default is the reverse of the two functions above: there only "%" means a percentage, here
  // only "$" means an amount. An empty type is therefore a percentage here and an amount there.
  std::string campo = tipo == "$" ? "ValorAcrescimo=" : "ValorPercentual=";
  return AcresceSubtotal(b, campo + ValorComSinal(flag, valor));
}

// The flag is ignored, since the cancel command does not say whether a surcharge or a discount is
// meant.
int32_t CancelaAcrescimoDescontoSubtotalMFDCorbex(Biblioteca& b, const std::string&) {
  return EnviaComandoCorbex(b, "AcresceSubtotal", "Cancelar=true");
}

int32_t EfetuaPagamento(Biblioteca& b, std::string_view meio, std::string_view valor,
                        std::string_view textoAdicional) {
  // The amount is checked before the means, so when both are bad the error names the amount.
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  std::string parteValor = "Valor=" + FormataValor(valor);
  if (!textoAdicional.empty()) {
    parteValor += " TextoAdicional=\"" +
                  TextoEntreAspas(textoAdicional.substr(0, kLarguraTextoAdicional)) + "\"";
  }
  std::string codigo = EhDinheiro(meio) ? "-2" : std::string(meio);
  if (codigo.empty()) return ParametroInvalido(b, "CodMeioPagamento");
  // "-2" is compared on its own because its sign keeps it from being plain digits. "Dinheiro" with
  // 1000 sends CodMeioPagamento=-2 Valor=10,00, while "Cheque" goes by name in quotes.
  if (codigo == "-2" || EhNumerico(codigo)) {
    return EnviaComandoCorbex(b, "PagaCupom", "CodMeioPagamento=" + codigo + " " + parteValor);
  }
  return EnviaComandoCorbex(b, "PagaCupom",
                            "NomeMeioPagamento=\"" + TextoEntreAspas(codigo) + "\" " + parteValor);
}

int32_t EfetuaFormaPagamentoCorbex(Biblioteca& b, const std::string& meio,
                                   const std::string& valor) {
  return EfetuaPagamento(b, meio, valor, "");
}

int32_t EfetuaFormaPagamentoDescricaoFormaCorbex(Biblioteca& b, const std::string& meio,
                                                 const std::string& valor,
                                                 const std::string& texto) {
  return EfetuaPagamento(b, meio, valor, texto);
}

int32_t EfetuaFormaPagamentoMFDCorbex(Biblioteca& b, const std::string& meio,
                                      const std::string& valor, const std::string& parcelas,
                                      const std::string&) {
  // The count is not sent, but a caller's count that is no count is refused all the same.
  if (!NumerosValidos(b, {{"Parcelas", parcelas, FormaNumero::Inteiro}})) return SARVO_FALHA;
  return EfetuaPagamento(b, meio, valor, "");
}

// A code left by an earlier reply must not pass for this lookup's.
std::string CodigoMeioPagamento(Biblioteca& b, std::string_view meio) {
  // Cash and numeric codes are answered without asking the printer, so only a name costs an
  // exchange.
  if (EhDinheiro(meio) || meio == "-2") return "-2";
  if (EhNumerico(meio)) return std::string(meio);
  b.CodigoProgramado.clear();
  int32_t resultado = EnviaComandoCorbex(b, "LeMeioPagamento",
                                         "NomeMeioPagamento=\"" + TextoEntreAspas(meio) + "\"");
  return resultado == SARVO_OK ? b.CodigoProgramado : std::string();
}

// The destination is looked up only when the origin was found, so a refused lookup of the origin
// keeps its error.
int32_t EstornoFormasPagamentoCorbex(Biblioteca& b, const std::string& origem,
                                     const std::string& destino, const std::string& valor) {
  // The amount is sent exactly as the caller wrote it and without quotes, hence a check of its
  // characters as well as of its form.
  if (!ValorSemAspasValido(valor) || !NumeroValido(valor, FormaNumero::Decimal2)) {
    return ParametroInvalido(b, "Valor");
  }
  // Blank means are refused here, before CodigoMeioPagamento could ask the printer about an empty
  // name.
  if (Apara(origem).empty() || Apara(destino).empty()) {
    return ParametroInvalido(b, "CodMeioPagamento");
  }
  std::string codigoOrigem = CodigoMeioPagamento(b, origem);
  if (codigoOrigem.empty()) return SARVO_FALHA;
  std::string codigoDestino = CodigoMeioPagamento(b, destino);
  if (codigoDestino.empty()) return SARVO_FALHA;
  int32_t resultado =
      EnviaComandoCorbex(b, "EstornaMeioPagamento",
                         "CodMeioPagamentoOrigem=" + codigoOrigem +
                             " CodMeioPagamentoDestino=" + codigoDestino + " Valor=" + valor);
  // The advance and cut follow only a successful reversal, and their own result is dropped, so the
  // caller learns about the reversal alone.
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

int32_t FechaCupomCorbex(Biblioteca& b, const std::string& meio, const std::string& flag,
                         const std::string& tipo, const std::string& valor,
                         const std::string& valorPago, const std::string& mensagem) {
  // This is the only check that stops the closing. The steps below run without their results being
  // looked at, so a malformed amount has to be caught here or the coupon would close without it.
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2},
                          {"ValorPago", valorPago, FormaNumero::Implicitas2}})) {
    return SARVO_FALHA;
  }
  IniciaFechamentoCupomCorbex(b, flag, tipo, valor);
  // An empty means skips the payment altogether. Otherwise EfetuaPagamento would refuse it with an
  // invalid CodMeioPagamento.
  if (!meio.empty()) EfetuaFormaPagamentoCorbex(b, meio, valorPago);
  return EncerraDocumentoCompleto(b, true, mensagem);
}

int32_t FechaCupomResumidoCorbex(Biblioteca& b, const std::string& meio,
                                 const std::string& mensagem) {
  std::string total;
  int32_t resultado = LeContador(b, kContadorTotalDocLiquido, total);
  if (resultado != SARVO_OK) return resultado;
  // The counter text goes straight in as the payment value and is read with two implied decimals:
  // 2590 pays 25,90.
  resultado = EfetuaFormaPagamentoCorbex(b, meio, total);
  if (resultado != SARVO_OK) return resultado;
  return EncerraDocumentoCompleto(b, true, mensagem);
}

int32_t CupomAdicionalMFDCorbex(Biblioteca& b) {
  int32_t resultado = EnviaComandoCorbex(b, "ImprimeCupomAdicional", "");
  // A failed cut does not turn a printed copy into an error, since only the print command's result
  // is returned.
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

int32_t CancelaCupomCorbex(Biblioteca& b) {
  // The operator comes from the library's own state, not from an argument, so NomeOperador must be
  // set before the cancel for the name to appear.
  int32_t resultado =
      EnviaComandoCorbex(b, "CancelaCupom", "Operador=\"" + TextoEntreAspas(b.NomeOperador) + "\"");
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

}  // namespace sarvo
