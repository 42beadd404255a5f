/*
 * Keeps the outcome of an export in Biblioteca and hands its values to the caller. Failures pass
 * through Falha, which sets the last code and message; ErroGuardado can preserve that pair across
 * a step, and ConcluiUltimoErro settles it at the end of a call. Values wait in ValorRetorno and
 * ValorRetorno2 until DevolvePrimeiro and DevolveSegundo pick a writer by the form the output asks
 * for. The first value also goes to RETORNO.TXT, with a flag in Biblioteca telling whether that
 * file is current. Two name tables supply the wording of the reports for unavailable operations.
 */
#include "core/Resultados.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/Biblioteca.h"
#include "core/Log.h"
#include "platform/Folders.h"
#include "platform/ReplaceFile.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Pairs an export's exact name with the text to report for it. The text is used as it stands, so
// any blank at its start or end belongs in the table.
struct NomeProprio {
  std::string_view exporta;
  std::string_view texto;
};

// Exports whose own -3/-2 report has always named them differently from " " + their name.
constexpr NomeProprio kNomesProprios[] = {
    {"Sarvo_LeIndicadores", "Sarvo_LeIndicadores"},
    {"Sarvo_VerificaZPendente", "Sarvo_VerificaZPendente"},
    {"Sarvo_AbreCupomMFD", "Sarvo_AbreCupomMFD"},
    {"Sarvo_DownloadMF", "Sarvo_DownloadMF"},
    {"Sarvo_DataMovimentoUltimaReducaoMFD", "Sarvo_DataMovimentoUltimaReducaoMFD"},
    {"Sarvo_FormatoDadosMFD", "Sarvo_FormatoDadosMFD"},
    {"Sarvo_TerminaFechamentoCupomCodigoBarrasMFD", "Sarvo_TerminaFechamentoCupomCodigoBarrasMFD"},
    {"Sarvo_LeituraMemoriaFiscalData", " Sarvo_LeituraMemoriaFiscalDataMFD"},
    {"Sarvo_LeituraMemoriaFiscalReducao", " Sarvo_LeituraMemoriaFiscalReducaoMFD"},
    {"Sarvo_LeituraMemoriaFiscalSerialData", " Sarvo_LeituraMemoriaFiscalSerialDataMFD"},
    {"Sarvo_LeituraMemoriaFiscalSerialReducao", "Sarvo_LeituraMemoriaFiscalSerialReducaoMFD"},
    {"Sarvo_VersaoFirmware", " Sarvo_VersaoFirmWare"},
    {"Sarvo_LeituraCheque", " Sarvo_LeituraChequeMFD"},
    {"Sarvo_NomeiaTotalizadorNaoSujeitoIcms", " Sarvo_NomeiaTotalizadorNaoSujeitoICMS"},
    {"Sarvo_AcrescimoDescontoItemMFD", " Sarvo_AcrescimoDescontoItemMFD "},
    {"Sarvo_AcrescimoDescontoSubtotalMFD", " Sarvo_AcrescimoDescontoSubTotalMFD"},
    {"Sarvo_CancelaAcrescimoDescontoSubtotalMFD", " Sarvo_CancelaAcrescimoDescontoSubTotalMFD"},
    {"Sarvo_AbreComprovanteNaoFiscalVinculadoMFD", "SarvoKyt_AbreComprovanteNaoFiscalVinculadoMFD"},
    {"Sarvo_VerificaSensorPoucoPapelMFD", " Sarvo_VerificaPapel"},
    {"Sarvo_SubTotalComprovanteNaoFiscalMFD", "SubTotalComprovanteNaoFiscalMFD"},
};

// Families 1-2: the exports the classic command set has no operation for. Each reports -3 with its
// own name, without the blank, whatever other families do.
constexpr std::string_view kSoRelatamNoClassico[] = {
    "Sarvo_AberturaDoDia",
    "Sarvo_AbreRecebimentoNaoFiscalMFD",
    "Sarvo_AcrescimoDescontoItemMFD",
    "Sarvo_AcrescimoDescontoSubtotalRecebimentoMFD",
    "Sarvo_AcrescimoItemNaoFiscalMFD",
    "Sarvo_AlteraSimboloMoeda",
    "Sarvo_AumentaDescricaoItem",
    "Sarvo_CNPJMFD",
    "Sarvo_CNPJ_IE",
    "Sarvo_CancelaAcrescimoDescontoItemMFD",
    "Sarvo_CancelaAcrescimoDescontoSubtotalRecebimentoMFD",
    "Sarvo_CancelaAcrescimoNaoFiscalMFD",
    "Sarvo_CancelaImpressaoCheque",
    "Sarvo_CancelaItemAnterior",
    "Sarvo_CancelaItemNaoFiscalMFD",
    "Sarvo_CancelaRecebimentoNaoFiscalMFD",
    "Sarvo_ClicheProprietario",
    "Sarvo_CodigoBarrasCODABARMFD",
    "Sarvo_CodigoBarrasCODE128MFD",
    "Sarvo_CodigoBarrasCODE39MFD",
    "Sarvo_CodigoBarrasCODE93MFD",
    "Sarvo_CodigoBarrasEAN13MFD",
    "Sarvo_CodigoBarrasEAN8MFD",
    "Sarvo_CodigoBarrasISBNMFD",
    "Sarvo_CodigoBarrasITFMFD",
    "Sarvo_CodigoBarrasMSIMFD",
    "Sarvo_CodigoBarrasPLESSEYMFD",
    "Sarvo_CodigoBarrasUPCAMFD",
    "Sarvo_CodigoBarrasUPCEMFD",
    "Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD",
    "Sarvo_ConfiguraCodigoBarrasMFD",
    "Sarvo_ContadorComprovantesCreditoMFD",
    "Sarvo_ContadorCupomFiscalMFD",
    "Sarvo_ContadorFitaDetalheMFD",
    "Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD",
    "Sarvo_ContadorRelatoriosGerenciaisMFD",
    "Sarvo_ContadoresTotalizadoresNaoFiscais",
    "Sarvo_CupomAdicionalMFD",
    "Sarvo_DadosSintegra",
    "Sarvo_DataHoraUltimoDocumentoMFD",
    "Sarvo_EfetuaFormaPagamentoDescricaoForma",
    "Sarvo_EfetuaFormaPagamentoMFD",
    "Sarvo_EfetuaRecebimentoNaoFiscalMFD",
    "Sarvo_EspacoEntreLinhas",
    "Sarvo_EstornoFormasPagamento",
    "Sarvo_EstornoNaoFiscalVinculadoMFD",
    "Sarvo_FechaCupomResumido",
    "Sarvo_FechaPortaSerial",
    "Sarvo_FechaRecebimentoNaoFiscalMFD",
    "Sarvo_FechamentoDoDia",
    "Sarvo_FlagsFiscaisStr",
    "Sarvo_HabilitaDesabilitaRetornoEstendidoMFD",
    "Sarvo_ImprimeCheque",
    "Sarvo_ImprimeChequeMFD",
    "Sarvo_ImprimeConfiguracoesImpressora",
    "Sarvo_ImprimeCopiaCheque",
    "Sarvo_ImprimeDepartamentos",
    "Sarvo_IncluiCidadeFavorecido",
    "Sarvo_IniciaFechamentoCupomMFD",
    "Sarvo_IniciaFechamentoRecebimentoNaoFiscalMFD",
    "Sarvo_InscricaoEstadualMFD",
    "Sarvo_InscricaoMunicipalMFD",
    "Sarvo_LeituraCheque",
    "Sarvo_LeituraXSerial",
    "Sarvo_MapaResumo",
    "Sarvo_MarcaModeloTipoImpressoraMFD",
    "Sarvo_MinutosEmitindoDocumentosFiscaisMFD",
    "Sarvo_MinutosImprimindo",
    "Sarvo_MinutosLigada",
    "Sarvo_NomeiaDepartamento",
    "Sarvo_NomeiaRelatorioGerencialMFD",
    "Sarvo_NumeroCuponsCancelados",
    "Sarvo_NumeroLoja",
    "Sarvo_NumeroOperacoesNaoFiscais",
    "Sarvo_NumeroSerieMemoriaMFD",
    "Sarvo_NumeroSubstituicoesProprietario",
    "Sarvo_PercentualLivreMFD",
    "Sarvo_ProgramaAliquota",
    "Sarvo_ProgramaArredondamento",
    "Sarvo_ProgramaCaracterAutenticacao",
    "Sarvo_ProgramaFormaPagamentoMFD",
    "Sarvo_ProgramaHorarioVerao",
    "Sarvo_ProgramaMoedaPlural",
    "Sarvo_ProgramaMoedaSingular",
    "Sarvo_ProgramaTruncamento",
    "Sarvo_RecebimentoNaoFiscal",
    "Sarvo_ReducoesRestantesMFD",
    "Sarvo_RegistrosTipo60",
    "Sarvo_ReimpressaoNaoFiscalVinculadoMFD",
    "Sarvo_RelatorioTipo60Analitico",
    "Sarvo_RelatorioTipo60Mestre",
    "Sarvo_ResetaImpressora",
    "Sarvo_SegundaViaNaoFiscalVinculadoMFD",
    "Sarvo_SimboloMoeda",
    "Sarvo_TamanhoTotalMFD",
    "Sarvo_TempoOperacionalMFD",
    "Sarvo_TotalLivreMFD",
    "Sarvo_UltimoItemVendido",
    "Sarvo_ValorPagoUltimoCupom",
    "Sarvo_ValorTotalizadorNaoFiscal",
    "Sarvo_VendeItemDepartamento",
    "Sarvo_VerificaAliquotasIss",
    "Sarvo_VerificaDepartamentos",
    "Sarvo_VerificaEstadoGavetaStr",
    "Sarvo_VerificaImpressoraLigada",
    "Sarvo_VerificaIndiceAliquotasIss",
    "Sarvo_VerificaRecebimentoNaoFiscal",
    "Sarvo_VerificaRelatorioGerencialMFD",
    "Sarvo_VerificaStatusCheque",
    "Sarvo_VerificaTipoImpressora",
    "Sarvo_VerificaTipoImpressoraStr",
    "Sarvo_VerificaTotalizadoresNaoFiscais",
    "Sarvo_VerificaTotalizadoresParciais",
    "Sarvo_VerificaTruncamento",
};

// Of those reports, the ones that have always named another text.
constexpr NomeProprio kNomesProprioClassico[] = {
    {"Sarvo_LeituraMemoriaFiscalSerialData", "Sarvo_LeituraMemoriaFiscalSerialDataMFD"},
    {"Sarvo_LeituraMemoriaFiscalSerialReducao", "Sarvo_LeituraMemoriaFiscalSerialReducaoMFD"},
    {"Sarvo_NomeiaTotalizadorNaoSujeitoIcms", "Sarvo_NomeiaTotalizadorNaoSujeitoICMS"},
    {"Sarvo_AcrescimoDescontoSubtotalMFD", "Sarvo_AcrescimoDescontoSubTotalMFD"},
    {"Sarvo_CancelaAcrescimoDescontoSubtotalMFD", "Sarvo_CancelaAcrescimoDescontoSubTotalMFD"},
};

// RETORNO.TXT in the Path folder, rewritten whole (never a cut file). The export goes on when it
// cannot be written; the failure is logged and the earlier file is not taken for this value.
void GravaArquivoRetorno(Biblioteca& b, std::string_view valor) {
  // The success is passed on in both cases, since ArquivoRetornoGravado has to clear the stale
  // mark after a good write as well as set it after a bad one.
  std::string caminho = CaminhoArquivoRetorno(b);
  const bool gravado =
      platform::ReplaceFile(platform::NativePath(caminho), std::string(valor) + "\r\n");
  if (!gravado) GravaLog(b, "Erro ao gravar " + caminho);
  ArquivoRetornoGravado(b, gravado);
}

}  // namespace

// Emptying ValorRetorno means that a first-value writer called afterwards hands back an empty
// text, not the value of an earlier call.
int32_t NaoImplementado(Biblioteca& b, std::string_view nome) {
  b.ValorRetorno.clear();
  return Falha(b, SARVO_ERRO_NAO_IMPLEMENTADO, "Nao Implementado:" + std::string(nome),
               RegistroFalha::Destacada);
}

// Leaves ValorRetorno alone, unlike NaoImplementado, so a writer called afterwards still hands
// back what was there.
int32_t ComandoInexistente(Biblioteca& b, std::string_view nome) {
  Falha(b, SARVO_ERRO_COMANDO_INEXISTENTE,
        "Comando Inexistente para este modelo:" + std::string(nome), RegistroFalha::Destacada);
  b.ACK = 6;
  b.ST1 = 4;
  b.ST2 = 1;
  return SARVO_FALHA;
}

// The comparison is exact, letter case included. An export missing from the table needs no entry:
// Sarvo_Abc is reported as " Sarvo_Abc".
std::string NomeNoRelatorio(std::string_view exporta) {
  for (const NomeProprio& nome : kNomesProprios) {
    if (nome.exporta == exporta) return std::string(nome.texto);
  }
  return std::string(" ").append(exporta);
}

// Having a value tells the caller that the export is one the classic set just reports, so an entry
// in either table changes more than wording. The texts can differ from NomeNoRelatorio:
// Sarvo_AcrescimoDescontoItemMFD comes out plain here, but with a blank on both sides there.
std::optional<std::string> NomeSoRelatadoNoClassico(std::string_view exporta) {
  // The exports in this table are not repeated in the plain list, so both have to be searched.
  for (const NomeProprio& nome : kNomesProprioClassico) {
    if (nome.exporta == exporta) return std::string(nome.texto);
  }
  for (std::string_view nome : kSoRelatamNoClassico) {
    if (nome == exporta) return std::string(nome);
  }
  return std::nullopt;
}

// The buffer needs room for maximo + 1 bytes: "12345" with maximo 3 writes "123" and the zero
// byte, four in all. Bytes after the terminator are left as they were.
void CopiaSaida(char* buffer, std::string_view valor, std::size_t maximo) {
  if (!buffer) return;
  std::size_t n = valor.size() < maximo ? valor.size() : maximo;
  std::memcpy(buffer, valor.data(), n);
  buffer[n] = '\0';
}

// The log shows the length of the value handed back, not of what the buffer held: the buffer may
// hold no terminator at all.
void DevolveRetorno(Biblioteca& b, char* buffer, std::size_t maximo) {
  GravaLog(b, "LenParm=" + std::to_string(b.ValorRetorno.size()));
  // The cut to maximo applies to the buffer alone; ValorRetorno and RETORNO.TXT keep the whole
  // value.
  CopiaSaida(buffer, b.ValorRetorno, maximo);
  GravaArquivoRetorno(b, b.ValorRetorno);
}

// The buffer gets the padded value at its full length, with no separate limit, so it must hold n
// characters and the terminator. With n 6, "42" goes out as "000042".
void DevolveRetornoZeros(Biblioteca& b, int n, char* buffer) {
  // Stored back before the two writes, so that the buffer, RETORNO.TXT and later users of
  // ValorRetorno agree on the padded text.
  b.ValorRetorno = CompletaZeros(b.ValorRetorno, n);
  CopiaSaida(buffer, b.ValorRetorno, b.ValorRetorno.size());
  GravaArquivoRetorno(b, b.ValorRetorno);
}

// Works as DevolveRetornoZeros does, but fills on the right: with n 5, "42" is followed by three
// blanks.
void DevolveRetornoEspacos(Biblioteca& b, int n, char* buffer) {
  b.ValorRetorno = CompletaEspacos(b.ValorRetorno, n);
  CopiaSaida(buffer, b.ValorRetorno, b.ValorRetorno.size());
  GravaArquivoRetorno(b, b.ValorRetorno);
}

// RETORNO.TXT is not touched: it is rewritten whole each time, so writing the second value there
// would replace the first.
void DevolveRetorno2(Biblioteca& b, char* buffer, std::size_t maximo) {
  CopiaSaida(buffer, b.ValorRetorno2, maximo);
}

// The padded text replaces ValorRetorno2, and its own length sets how much is copied: the buffer
// needs n characters plus the terminator.
void DevolveRetorno2Zeros(Biblioteca& b, int n, char* buffer) {
  b.ValorRetorno2 = CompletaZeros(b.ValorRetorno2, n);
  CopiaSaida(buffer, b.ValorRetorno2, b.ValorRetorno2.size());
}

void DevolveRetorno2Espacos(Biblioteca& b, int n, char* buffer) {
  b.ValorRetorno2 = CompletaEspacos(b.ValorRetorno2, n);
  CopiaSaida(buffer, b.ValorRetorno2, b.ValorRetorno2.size());
}

// A new Forma needs a case here and in DevolveSegundo; without one the switch falls through to the
// end and the buffer is never written.
void DevolvePrimeiro(Biblioteca& b, const Saida& saida) {
  // The padded forms were built from an int, so this conversion gives back the n the export
  // passed. ComoLido keeps using the unsigned width.
  int n = static_cast<int>(saida.largura);
  switch (saida.forma) {
    case Saida::Forma::ComoLido:
      return DevolveRetorno(b, saida.buffer, saida.largura);
    case Saida::Forma::Zeros:
      return DevolveRetornoZeros(b, n, saida.buffer);
    case Saida::Forma::Espacos:
      return DevolveRetornoEspacos(b, n, saida.buffer);
  }
}

// The caller has to fill ValorRetorno2 beforehand; nothing here checks that it belongs to the
// current call.
void DevolveSegundo(Biblioteca& b, const Saida& saida) {
  int n = static_cast<int>(saida.largura);
  switch (saida.forma) {
    case Saida::Forma::ComoLido:
      return DevolveRetorno2(b, saida.buffer, saida.largura);
    case Saida::Forma::Zeros:
      return DevolveRetorno2Zeros(b, n, saida.buffer);
    case Saida::Forma::Espacos:
      return DevolveRetorno2Espacos(b, n, saida.buffer);
  }
}

// Replaces any earlier code and message, so the last failure reported wins unless an ErroGuardado
// puts the earlier one back. Returning resultado lets a caller report and leave in one statement.
int32_t Falha(Biblioteca& b, int32_t codigo, std::string_view mensagem, RegistroFalha registro,
              int32_t resultado) {
  b.UltimoErro = codigo;
  // The copy is made before the assignment, so a message that is itself a view of MensagemErro
  // still arrives intact.
  b.MensagemErro = std::string(mensagem);
  if (registro == RegistroFalha::Mensagem) GravaLog(b, b.MensagemErro);
  if (registro == RegistroFalha::Destacada) GravaLog(b, "---[" + b.MensagemErro + "]---");
  return resultado;
}

int32_t LimpaErro(Biblioteca& b) {
  b.UltimoErro = 0;
  b.MensagemErro.clear();
  return SARVO_OK;
}

// The error is copied here, so the guard must be created before the step whose error is to be
// dropped. It holds a reference to the Biblioteca, which must outlive it.
ErroGuardado::ErroGuardado(Biblioteca& b)
    : b_(b), codigo_(b.UltimoErro), mensagem_(b.MensagemErro) {}

// Runs on every way out of the scope, early returns included. The saved pair goes back even when
// the step succeeded and cleared the error.
ErroGuardado::~ErroGuardado() {
  if (!ativo_) return;
  b_.UltimoErro = codigo_;
  b_.MensagemErro = std::move(mensagem_);
}

// Fills only what is missing: a result of -5 with nothing set leaves code -5 and kSemMotivo, while
// a result of 0 after Falha with 8014 keeps 8014 and its message.
int32_t ConcluiUltimoErro(Biblioteca& b, int32_t resultado) {
  if (resultado == SARVO_OK) {
    // An inner step may have failed and been tolerated; its error must not outlive a call that
    // succeeded.
    LimpaErro(b);
  } else if (resultado <= SARVO_FALHA) {
    if (b.UltimoErro == 0) b.UltimoErro = resultado < 0 ? resultado : SARVO_ERRO_COMUNICACAO;
    if (b.MensagemErro.empty()) b.MensagemErro = kSemMotivo;
  }
  return resultado;
}

// No separator is added, so Path must already end with one. The result still has to go through
// NativePath before a file call.
std::string CaminhoArquivoRetorno(const Biblioteca& b) {
  return b.Path + "RETORNO.TXT";
}

void ArquivoRetornoGravado(Biblioteca& b, bool gravado) {
  // Marked before the removal is tried, and its outcome is ignored: if the old file cannot be
  // deleted, the flag alone tells that its value is out of date.
  b.RetornoDesatualizado = !gravado;
  if (!gravado) std::remove(platform::NativePath(CaminhoArquivoRetorno(b)).c_str());
}

// Gives back the default result of Falha, SARVO_FALHA, so an export can return this call directly.
int32_t ImpossivelGravar(Biblioteca& b, std::string_view caminho) {
  return Falha(b, SARVO_ERRO_ARQUIVO, "Impossivel Gravar " + platform::NativePath(caminho));
}

}  // namespace sarvo
