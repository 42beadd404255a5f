/*
 * Turns non-fiscal receipt operations into Corbex commands, checking codes and amounts before they
 * are put into the parameter text. Cash movements and simple receipts run a whole document in
 * DocumentoNaoFiscal, which goes through every step and reports the first counted failure. The MFD
 * receipt functions send one stage each, so the caller opens the receipt, adds items and then
 * closes it. The sequence fields in Biblioteca carry the first error across steps, since later
 * commands share the same error state.
 */
#include "commands/NaoFiscalCorbex.h"

#include <string>
#include <string_view>

#include "commands/CupomCorbex.h"
#include "commands/DocumentosCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "core/Resultados.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr int kContadorCOO = 6;

// Free text goes through TextoEntreAspas before it is quoted; codes sent without quotes are
// checked with ValorSemAspasValido by the callers instead.
std::string EntreAspas(std::string_view nome, std::string_view texto) {
  return std::string(nome) + "=\"" + TextoEntreAspas(texto) + "\"";
}

int32_t EmiteItem(Biblioteca& b, const std::string& codigo, const std::string& valor) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  return EnviaComandoCorbex(b, "EmiteItemNaoFiscal",
                            "CodNaoFiscal=" + codigo + " Valor=" + FormataValor(valor));
}

// The pair is cleared at the start of each sequence.
void IniciaSequencia(Biblioteca& b) {
  b.ErroSequencia = 0;
  b.MensagemErroSequencia.clear();
  b.FalhaSequencia = false;
}

// 1 when no counted step failed; else the first failure is put back for the caller.
int32_t TerminaSequencia(Biblioteca& b) {
  if (!b.FalhaSequencia) return SARVO_OK;
  return Falha(b, b.ErroSequencia, b.MensagemErroSequencia);
}

// Open, item, payment and close of a non-fiscal receipt, every step whatever the earlier gave.
int32_t DocumentoNaoFiscal(Biblioteca& b, const std::string& codigo, const std::string& valor,
                           const std::string& meio, bool contaPagamento) {
  // EmiteItem makes the same check, but only after the open; testing here keeps a bad amount from
  // opening a receipt.
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  IniciaSequencia(b);
  AcumulaErro(b, EnviaComandoCorbex(b, "AbreCupomNaoFiscal", ""));
  AcumulaErro(b, EmiteItem(b, codigo, valor));
  // The payment is always sent, but its failure counts only with contaPagamento. Otherwise the
  // sequence can give 1 although the payment was refused.
  int32_t pagamento = EfetuaFormaPagamentoCorbex(b, meio, valor);
  if (contaPagamento) AcumulaErro(b, pagamento);
  AcumulaErro(b, EncerraDocumentoCompleto(b, false, ""));
  return TerminaSequencia(b);
}

int32_t ComAvancoECorte(Biblioteca& b, int32_t resultado) {
  // Paper is fed and cut only after a successful print, and the outcome of the cut does not change
  // the result.
  if (resultado == SARVO_OK) AvancaCortaDocumento(b);
  return resultado;
}

}  // namespace

// Keeps only the first failure: if open and item both fail, the open's error is reported. It
// copies MensagemErro and UltimoErro, so it must follow its step before another command runs.
// FalhaSequencia stays set until IniciaSequencia, so a sequence that skips that reset would ignore
// new failures.
void AcumulaErro(Biblioteca& b, int32_t resultado) {
  if (resultado == SARVO_OK || b.FalhaSequencia) return;
  b.FalhaSequencia = true;
  b.MensagemErroSequencia = b.MensagemErro;
  b.ErroSequencia = b.UltimoErro;
}

int32_t AbreComprovanteNaoFiscalVinculadoCorbex(Biblioteca& b, const std::string& meio,
                                                const std::string& valor, const std::string& coo) {
  if (!coo.empty() && !ValorSemAspasValido(coo)) return ParametroInvalido(b, "COO");
  if (!NumerosValidos(
          b, {{"Valor", valor, FormaNumero::Implicitas2}, {"COO", coo, FormaNumero::Inteiro}})) {
    return SARVO_FALHA;
  }
  std::string parametros;
  if (!meio.empty()) {
    // Cash, "-2", is tested by itself so that it goes as a code; other numeric means do too, and
    // anything else is sent as a quoted name. "3" gives CodMeioPagamento=3.
    parametros = meio == "-2" || EhNumerico(meio) ? "CodMeioPagamento=" + meio
                                                  : EntreAspas("NomeMeioPagamento", meio);
  }
  if (!valor.empty()) parametros += " Valor = " + FormataValor(valor);
  if (!coo.empty()) parametros += " COO = " + coo;
  return EnviaComandoCorbex(b, "AbreCreditoDebito", parametros);
}

int32_t AbreComprovanteNaoFiscalVinculadoMFDCorbex(Biblioteca& b, const std::string& meio,
                                                   const std::string& valor, const std::string& coo,
                                                   const std::string&, const std::string&,
                                                   const std::string&) {
  // The last three arguments are accepted but not sent.
  return AbreComprovanteNaoFiscalVinculadoCorbex(b, meio, valor, coo);
}

int32_t UsaComprovanteNaoFiscalVinculadoCorbex(Biblioteca& b, const std::string& texto) {
  return EnviaComandoCorbex(b, "ImprimeTexto", EntreAspas("TextoLivre", texto));
}

int32_t FechaComprovanteNaoFiscalVinculadoCorbex(Biblioteca& b) {
  return EncerraDocumentoCompleto(b, true, "");
}

int32_t EstornoNaoFiscalVinculadoMFDCorbex(Biblioteca& b, const std::string&, const std::string&,
                                           const std::string&) {
  std::string coo;
  // The COO comes from the printer's counter and not from the arguments, which are ignored. If the
  // counter cannot be read, nothing is reversed.
  int32_t resultado = LeContador(b, kContadorCOO, coo);
  if (resultado != SARVO_OK) return resultado;
  return EnviaComandoCorbex(b, "EstornaCreditoDebito", "COO=" + coo);
}

int32_t ReimpressaoNaoFiscalVinculadoMFDCorbex(Biblioteca& b) {
  return ComAvancoECorte(b, EnviaComandoCorbex(b, "ReimprimeViaCreditoDebito", ""));
}

int32_t SegundaViaNaoFiscalVinculadoMFDCorbex(Biblioteca& b) {
  return ComAvancoECorte(b, EnviaComandoCorbex(b, "EmiteViaCreditoDebito", ""));
}

int32_t MovimentoCaixa(Biblioteca& b, bool suprimento, const std::string& valor,
                       const std::string& meio) {
  const std::string& codigo = suprimento ? b.SUPRIMENTO : b.SANGRIA;
  if (!ValorSemAspasValido(codigo)) return ParametroInvalido(b, "CodNaoFiscal");
  // Cash-out always pays with "-2"; cash-in does so only when meio is blank. Trimming serves the
  // test alone, and a given meio is passed on as it came. The payment result counts only for
  // cash-in.
  std::string pagamento = !suprimento || Apara(meio).empty() ? std::string("-2") : meio;
  return DocumentoNaoFiscal(b, codigo, valor, pagamento, suprimento);
}

int32_t SuprimentoCorbex(Biblioteca& b, const std::string& valor, const std::string& meio) {
  return MovimentoCaixa(b, true, valor, meio);
}

int32_t SangriaCorbex(Biblioteca& b, const std::string& valor) {
  return MovimentoCaixa(b, false, valor, "-2");
}

int32_t RecebimentoNaoFiscalCorbex(Biblioteca& b, const std::string& codigo,
                                   const std::string& valor, const std::string& meio) {
  if (!ValorSemAspasValido(codigo)) return ParametroInvalido(b, "CodNaoFiscal");
  // Passes false, so a refused payment is not reported to the caller.
  return DocumentoNaoFiscal(b, codigo, valor, meio, false);
}

int32_t AbreRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& consumidor,
                                          const std::string& nome, const std::string& endereco) {
  return EnviaComandoCorbex(b, "AbreCupomNaoFiscal",
                            EntreAspas("IdConsumidor", consumidor) + " " +
                                EntreAspas("EnderecoConsumidor", endereco) + " " +
                                EntreAspas("NomeConsumidor", nome));
}

int32_t EfetuaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& codigo,
                                            const std::string& valor) {
  if (!ValorSemAspasValido(codigo)) return ParametroInvalido(b, "CodNaoFiscal");
  return EmiteItem(b, codigo, valor);
}

int32_t AcrescimoItemNaoFiscalMFDCorbex(Biblioteca& b, const std::string&, const std::string& flag,
                                        const std::string& tipo, const std::string& valor) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Implicitas2}})) return SARVO_FALHA;
  // Only the exact text "%" selects a percentage; any other tipo is sent as an amount. The item
  // argument is unused, so no NumItem goes out, unlike in the cancellation.
  std::string campo = tipo == "%" ? "ValorPercentual=" : "ValorAcrescimo=";
  return EnviaComandoCorbex(b, "AcresceItemNaoFiscal",
                            "Cancelar=false " + campo + ValorComSinal(flag, valor));
}

int32_t CancelaAcrescimoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& item,
                                           const std::string&) {
  if (!ValorSemAspasValido(item)) return ParametroInvalido(b, "NumItem");
  return EnviaComandoCorbex(b, "AcresceItemNaoFiscal", "Cancelar=true NumItem=" + item);
}

int32_t CancelaItemNaoFiscalMFDCorbex(Biblioteca& b, const std::string& item) {
  if (!ValorSemAspasValido(item)) return ParametroInvalido(b, "NumItem");
  return EnviaComandoCorbex(b, "CancelaItemNaoFiscal", "NumItem=" + item);
}

int32_t FechaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string& mensagem) {
  // A failed message does not stop the close, and the result is that of the close alone.
  EnviaComandoCorbex(b, "ImprimeTexto", EntreAspas("TextoLivre", mensagem));
  return EncerraDocumentoCompleto(b, false, "");
}

int32_t CancelaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b, const std::string&, const std::string&,
                                             const std::string&) {
  // The three arguments are ignored; the receipt is cancelled by the same call as a fiscal coupon.
  return CancelaCupomCorbex(b);
}

}  // namespace sarvo
