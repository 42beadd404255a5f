/*
 * Carries out the classic printers' commands: arguments are checked and built into a command text,
 * Envia sends it, and the reply is read from b.Retorno. The next exchange replaces that reply, so
 * a function that needs two replies copies the first. Values for the caller are left in
 * b.ValorRetorno and b.ValorRetorno2, which several functions clear beforehand so that a failure
 * does not show an earlier value. A command refused while being built is not sent.
 */
#include "commands/Classico.h"

#include "commands/ClassicoComandos.h"
#include "commands/ClassicoStatus.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Classico.h"
#include "core/Resultados.h"

namespace sarvo {
namespace {

constexpr int kRegistroDescontos = 36;
constexpr int kRegistroAcrescimos = 37;
constexpr int kRegistroCancelamentos = 38;
constexpr int kRegistroGrandeTotal = 39;
constexpr int kRegistroVendaBruta = 40;
constexpr int kRegistroCOO = 41;
constexpr int kRegistroCRZ = 42;
constexpr int kRegistroCRO = 43;
constexpr int kRegistroVersao = 47;
constexpr int kRegistroCaixa = 48;
constexpr int kRegistroNumeroSerie = 49;
// Both ends count: 65 - 50 + 1 = 16 registers, at up to 16 characters each, so the joined text
// holds at most 256.
constexpr int kRegistroPrimeiraForma = 50;
constexpr int kRegistroUltimaForma = 65;
constexpr int kRegistroDataReducao = 83;
constexpr int kRegistroTributacao = 86;
constexpr int kRegistroSubTotal = 96;
constexpr std::size_t kLarguraFormaPagamento = 16;

int32_t Envia(Biblioteca& b, std::string_view comando) {
  return EnviaComandoClassico(b, comando);
}

// An argument that does not fit its field: nothing is sent.
int32_t Recusa(Biblioteca& b, const ComandoClassico& comando) {
  return Falha(b, SARVO_ERRO_RECUSADO, comando.recusa);
}

int32_t Envia(Biblioteca& b, const ComandoClassico& comando) {
  // The refusal test stands here so that a builder's result can be passed straight in.
  if (comando.Recusado()) return Recusa(b, comando);
  return EnviaComandoClassico(b, comando.texto);
}

int32_t LeValor(Biblioteca& b, int registrador) {
  return LeRegistradorClassico(b, registrador, b.ValorRetorno);
}

// The cash movements: open, the cash line when that opened, and the close in every case. A line
// that cannot be built refuses the movement before anything is sent.
int32_t MovimentoCaixaClassico(Biblioteca& b, const std::string& valor, const std::string& meio) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Inteiro}})) return SARVO_FALHA;
  // Built before the open is sent, since a line refused later would leave a document opened for
  // nothing.
  const ComandoClassico linha = ComandoValorNaoFiscalClassico(meio, valor);
  if (linha.Recusado()) return Recusa(b, linha);
  int32_t primeiraFalha = Envia(b, kClassicoAbreNaoFiscal);
  if (primeiraFalha == SARVO_OK) primeiraFalha = Envia(b, linha);
  // The close would otherwise leave its own (often clean) state behind a failed result.
  ErroGuardado guardado(b);
  const int32_t fechamento = Envia(b, kClassicoFechaNaoFiscal);
  if (primeiraFalha != SARVO_OK) return primeiraFalha;
  // Both earlier steps succeeded, so the saved state is dropped and the close's own error, if it
  // has one, stands.
  guardado.Esquece();
  return fechamento;
}

// Status 32, the status data kept in dados on success.
int32_t LeStatusFlags(Biblioteca& b, std::string& dados) {
  const int32_t resultado = Envia(b, kClassicoStatusFlags);
  // On failure dados keeps what it had; the callers here start it empty and look at it only on
  // success.
  if (resultado == SARVO_OK) dados = b.Retorno;
  return resultado;
}

}  // namespace

int32_t LeRegistradorClassico(Biblioteca& b, int registrador, std::string& valor) {
  const int32_t resultado = Envia(b, ComandoLeRegistradorClassico(registrador));
  valor = b.Retorno;
  return resultado;
}

int32_t LeituraXClassico(Biblioteca& b) {
  return Envia(b, kClassicoLeituraX);
}

// The date and time are not sent: the command is a fixed text, so they have no effect here.
int32_t ReducaoZClassico(Biblioteca& b, const std::string&, const std::string&) {
  return Envia(b, kClassicoReducaoZ);
}

int32_t AbreRelatorioGerencialClassico(Biblioteca& b) {
  return Envia(b, kClassicoAbreGerencial);
}

// The index is ignored: this opens the same report as the call without one.
int32_t AbreRelatorioGerencialMFDClassico(Biblioteca& b, const std::string&) {
  return Envia(b, kClassicoAbreGerencial);
}

int32_t RelatorioGerencialClassico(Biblioteca& b, const std::string& texto) {
  // The builder takes the model family, so the command for one text can differ between families.
  return Envia(b, ComandoLinhaTextoClassico(b.FamiliaModelo, texto));
}

int32_t UsaRelatorioGerencialMFDClassico(Biblioteca& b, const std::string& texto) {
  return Envia(b, ComandoLinhaTextoClassico(b.FamiliaModelo, texto));
}

int32_t FechaRelatorioGerencialClassico(Biblioteca& b) {
  // The management report, the linked receipt and the cash movements all end with this same close
  // command.
  return Envia(b, kClassicoFechaNaoFiscal);
}

int32_t AbreComprovanteNaoFiscalVinculadoClassico(Biblioteca& b, const std::string&,
                                                  const std::string&, const std::string&) {
  return Envia(b, kClassicoAbreVinculado);
}

int32_t UsaComprovanteNaoFiscalVinculadoClassico(Biblioteca& b, const std::string& texto) {
  return Envia(b, ComandoLinhaTextoClassico(b.FamiliaModelo, texto));
}

int32_t FechaComprovanteNaoFiscalVinculadoClassico(Biblioteca& b) {
  return Envia(b, kClassicoFechaNaoFiscal);
}

int32_t LeituraMemoriaFiscalDataClassico(Biblioteca& b, const std::string& inicio,
                                         const std::string& fim, const std::string&) {
  return Envia(b, ComandoLeituraMFDatasClassico(inicio, fim));
}

int32_t LeituraMemoriaFiscalReducaoClassico(Biblioteca& b, const std::string& inicio,
                                            const std::string& fim, const std::string&) {
  return Envia(b, ComandoLeituraMFReducoesClassico(inicio, fim));
}

int32_t SuprimentoClassico(Biblioteca& b, const std::string& valor, const std::string& meio) {
  return MovimentoCaixaClassico(b, valor, meio);
}

int32_t SangriaClassico(Biblioteca& b, const std::string& valor) {
  // Same steps as SuprimentoClassico; only the means differs, fixed here at "1".
  return MovimentoCaixaClassico(b, valor, "1");
}

int32_t AbreCupomClassico(Biblioteca& b, const std::string& consumidor) {
  return Envia(b, ComandoAbreCupomClassico(b.FamiliaModelo, consumidor));
}

int32_t AbreCupomMFDClassico(Biblioteca& b, const std::string& consumidor, const std::string&,
                             const std::string&) {
  return AbreCupomClassico(b, consumidor);
}

// A price of 24,90 is passed as "2490" with decimais 2; "24,90" is refused before anything is
// sent.
int32_t VendeItemClassico(Biblioteca& b, const std::string& codigo, const std::string& descricao,
                          const std::string& aliquota, const std::string& unidade,
                          const std::string& quantidade, int32_t decimais,
                          const std::string& precoUnitario, const std::string&,
                          const std::string& desconto) {
  // The classic frame takes the digits as they stand: a separator would travel inside it.
  if (!NumerosValidos(b, {{"Quantidade", quantidade, FormaNumero::Inteiro},
                          {"PrecoUnitario", precoUnitario, FormaNumero::Inteiro},
                          {"Desconto", desconto, FormaNumero::Inteiro}})) {
    return SARVO_FALHA;
  }
  // Filled by position: the texts share one type, so two of them swapped would still compile.
  const ItemClassico item{codigo,     descricao, aliquota,      unidade,
                          quantidade, decimais,  precoUnitario, desconto};
  return Envia(b, ComandoVendeItemClassico(b.FamiliaModelo, item));
}

int32_t CancelaItemGenericoClassico(Biblioteca& b, const std::string& item) {
  return Envia(b, ComandoCancelaItemClassico(item));
}

int32_t IniciaFechamentoCupomClassico(Biblioteca& b, const std::string& flag, const std::string&,
                                      const std::string& valor) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Inteiro}})) return SARVO_FALHA;
  return Envia(b, ComandoIniciaFechamentoClassico(flag, valor));
}

int32_t EfetuaFormaPagamentoClassico(Biblioteca& b, const std::string& meio,
                                     const std::string& valor) {
  if (!NumerosValidos(b, {{"Valor", valor, FormaNumero::Inteiro}})) return SARVO_FALHA;
  // b.DINHEIRO is passed along, so the command depends on this library state as well as on the
  // arguments.
  return Envia(b, ComandoFormaPagamentoClassico(meio, valor, b.DINHEIRO));
}

// Of the texts given, only the means and the message are used.
int32_t FechaCupomClassico(Biblioteca& b, const std::string& meio, const std::string&,
                           const std::string&, const std::string&, const std::string&,
                           const std::string& mensagem) {
  const ComandoClassico pagamento = ComandoPagamentoFechamentoClassico(meio);
  const ComandoClassico fechamento = ComandoFechaCupomClassico(mensagem);
  if (pagamento.Recusado()) return Recusa(b, pagamento);
  if (fechamento.Recusado()) return Recusa(b, fechamento);
  // The close alone decides the result, so a payment the printer turns down does not keep the
  // close from being sent.
  Envia(b, pagamento);
  return Envia(b, fechamento);
}

int32_t CancelaCupomClassico(Biblioteca& b) {
  return Envia(b, kClassicoCancelaCupom);
}

int32_t AutenticacaoClassico(Biblioteca& b) {
  const int32_t resultado = Envia(b, kClassicoPreparaAutenticacao);
  // Read before the next exchange, which may change UltimoErro. The SARVO_FALHA test keeps the
  // error code from counting when the call returned something else.
  const bool emEstadoCheque = resultado == SARVO_FALHA && b.UltimoErro == kClassicoErroEstadoCheque;
  if (resultado == SARVO_OK || emEstadoCheque) return Envia(b, kClassicoAutentica);
  return resultado;
}

int32_t AcionaGavetaClassico(Biblioteca& b) {
  return Envia(b, kClassicoAcionaGaveta);
}

// This reader and those after it, up to NumeroReducoesClassico, each make one register read and
// differ in the register alone.
int32_t SubTotalClassico(Biblioteca& b) {
  return LeValor(b, kRegistroSubTotal);
}
int32_t NumeroCupomClassico(Biblioteca& b) {
  return LeValor(b, kRegistroCOO);
}
int32_t VersaoFirmwareClassico(Biblioteca& b) {
  return LeValor(b, kRegistroVersao);
}
int32_t AcrescimosClassico(Biblioteca& b) {
  return LeValor(b, kRegistroAcrescimos);
}
int32_t NumeroCaixaClassico(Biblioteca& b) {
  return LeValor(b, kRegistroCaixa);
}
int32_t NumeroSerieClassico(Biblioteca& b) {
  return LeValor(b, kRegistroNumeroSerie);
}
int32_t GrandeTotalClassico(Biblioteca& b) {
  return LeValor(b, kRegistroGrandeTotal);
}
int32_t VendaBrutaClassico(Biblioteca& b) {
  return LeValor(b, kRegistroVendaBruta);
}
int32_t DescontosClassico(Biblioteca& b) {
  return LeValor(b, kRegistroDescontos);
}
int32_t CancelamentosClassico(Biblioteca& b) {
  return LeValor(b, kRegistroCancelamentos);
}
// CRO is register 43 and CRZ, read just below, is 42; swapped, each would still return a plausible
// counter.
int32_t NumeroIntervencoesClassico(Biblioteca& b) {
  return LeValor(b, kRegistroCRO);
}
int32_t NumeroReducoesClassico(Biblioteca& b) {
  return LeValor(b, kRegistroCRZ);
}

int32_t DataHoraReducaoClassico(Biblioteca& b) {
  const int32_t resultado = LeValor(b, kRegistroDataReducao);
  // This read gives no time; clearing keeps one from an earlier call from being taken as part of
  // this answer.
  b.ValorRetorno2.clear();
  return resultado;
}

int32_t VendaLiquidaClassico(Biblioteca& b) {
  std::string bruta, cancelamentos, descontos;
  int32_t resultado = LeRegistradorClassico(b, kRegistroVendaBruta, bruta);
  if (resultado == SARVO_OK)
    resultado = LeRegistradorClassico(b, kRegistroCancelamentos, cancelamentos);
  if (resultado == SARVO_OK) resultado = LeRegistradorClassico(b, kRegistroDescontos, descontos);
  // One failed read of the three gives "000", not a partial sum. With 10000 gross, 500 cancelled
  // and 300 discounted the net is 9200.
  b.ValorRetorno = resultado == SARVO_OK
                       ? VendaLiquidaDeRegistradoresClassico(bruta, cancelamentos, descontos)
                       : "000";
  return resultado;
}

int32_t VerificaFormasPagamentoClassico(Biblioteca& b) {
  std::string formas;
  int32_t resultado = SARVO_OK;
  // The loop stops only after the failing register's reply has been added, so on failure the text
  // ends with whatever that reply held.
  for (int registrador = kRegistroPrimeiraForma;
       registrador <= kRegistroUltimaForma && resultado == SARVO_OK; ++registrador) {
    std::string valor;
    resultado = LeRegistradorClassico(b, registrador, valor);
    // A reply shorter than 16 characters, even an empty one, is added as it is, without padding.
    formas += valor.substr(0, kLarguraFormaPagamento);
  }
  b.ValorRetorno = formas;
  return resultado;
}

int32_t RetornoAliquotasClassico(Biblioteca& b) {
  b.ValorRetorno.clear();
  const int32_t status = Envia(b, kClassicoStatusAliquotas);
  if (status != SARVO_OK) return status;
  // Kept aside because the register read below overwrites b.Retorno.
  const std::string taxas = b.Retorno;
  std::string tributacao;
  const int32_t resultado = LeRegistradorClassico(b, kRegistroTributacao, tributacao);
  // Built even if the register read failed: the caller then gets a value together with the failure
  // result.
  b.ValorRetorno = AliquotasDeStatusClassico(taxas, tributacao);
  return resultado;
}

int32_t DataHoraImpressoraClassico(Biblioteca& b) {
  b.ValorRetorno.clear();
  b.ValorRetorno2.clear();
  const int32_t resultado = Envia(b, kClassicoStatusDataHora);
  if (resultado == SARVO_OK) DataHoraDeStatusClassico(b.Retorno, &b.ValorRetorno, &b.ValorRetorno2);
  return resultado;
}

// Same status read as DataHoraImpressoraClassico, with the time dropped afterwards.
int32_t DataMovimentoClassico(Biblioteca& b) {
  const int32_t resultado = DataHoraImpressoraClassico(b);
  b.ValorRetorno2.clear();
  return resultado;
}

int32_t FlagsFiscaisClassico(Biblioteca& b, int32_t* flags) {
  // Set before the exchange so that a failure leaves 0; with a null pointer the status is still
  // read and its result returned.
  if (flags) *flags = 0;
  std::string status;
  const int32_t resultado = LeStatusFlags(b, status);
  if (resultado == SARVO_OK && flags) *flags = FlagsFiscaisDeStatusClassico(status);
  return resultado;
}

// The flags, the mode, the drawer and the paper sensor all come from the same status command; only
// the decoding function differs.
int32_t VerificaModoOperacaoClassico(Biblioteca& b) {
  b.ValorRetorno.clear();
  std::string status;
  const int32_t resultado = LeStatusFlags(b, status);
  if (resultado == SARVO_OK) b.ValorRetorno = ModoOperacaoDeStatusClassico(status);
  return resultado;
}

int32_t VerificaEstadoGavetaClassico(Biblioteca& b, int32_t* estado) {
  if (estado) *estado = 0;
  std::string status;
  const int32_t resultado = LeStatusFlags(b, status);
  if (resultado == SARVO_OK && estado) *estado = GavetaDeStatusClassico(status);
  return resultado;
}

int32_t VerificaSensorPoucoPapelMFDClassico(Biblioteca& b) {
  // Without this, a failed read would leave the value of an earlier call, which could pass for a
  // paper reading.
  b.ValorRetorno.clear();
  std::string status;
  const int32_t resultado = LeStatusFlags(b, status);
  if (resultado == SARVO_OK) b.ValorRetorno = PoucoPapelDeStatusClassico(status);
  return resultado;
}

}  // namespace sarvo
