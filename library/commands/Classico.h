// The classic implementations (families 1 and 2) that the exports call, one per export, named
// after it with the ending Classico. Each returns the result of its last exchange
// (EnviaComandoClassico) unless its comment says otherwise; a value for the caller lands in
// ValorRetorno (and ValorRetorno2 for a second value). Arguments are those of the export, texts as
// std::string, so an export routes to them with PorFamilia (exports/Despacho.h). A number that
// does not fit its fixed-width field (ComandoClassico in commands/ClassicoComandos.h) gives 0 with
// UltimoErro -6 and a message naming the argument, and nothing is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Resultados.h"

namespace sarvo {

class Biblioteca;

// Register read "34M" + register: valor := the reply's status data, whatever the result.
int32_t LeRegistradorClassico(Biblioteca& b, int registrador, std::string& valor);

// Reports and documents.
int32_t LeituraXClassico(Biblioteca& b);
int32_t ReducaoZClassico(Biblioteca& b, const std::string& data, const std::string& hora);
int32_t AbreRelatorioGerencialClassico(Biblioteca& b);
int32_t AbreRelatorioGerencialMFDClassico(Biblioteca& b, const std::string& indice);
int32_t RelatorioGerencialClassico(Biblioteca& b, const std::string& texto);
int32_t UsaRelatorioGerencialMFDClassico(Biblioteca& b, const std::string& texto);
int32_t FechaRelatorioGerencialClassico(Biblioteca& b);
int32_t AbreComprovanteNaoFiscalVinculadoClassico(Biblioteca& b, const std::string& meio,
                                                  const std::string& valor, const std::string& coo);
int32_t UsaComprovanteNaoFiscalVinculadoClassico(Biblioteca& b, const std::string& texto);
int32_t FechaComprovanteNaoFiscalVinculadoClassico(Biblioteca& b);
// Dates as ddmmyy (ddmmyyyy is taken too); the kind of reading is not sent.
int32_t LeituraMemoriaFiscalDataClassico(Biblioteca& b, const std::string& inicio,
                                         const std::string& fim, const std::string& tipo);
int32_t LeituraMemoriaFiscalReducaoClassico(Biblioteca& b, const std::string& inicio,
                                            const std::string& fim, const std::string& tipo);
// "22", the cash line when that opened, then "21" in every case. Gives the first failure (its
// code and message put back after the close), else the result of "21". A value or means that
// does not fit refuses the whole movement before "22".
int32_t SuprimentoClassico(Biblioteca& b, const std::string& valor, const std::string& meio);
int32_t SangriaClassico(Biblioteca& b, const std::string& valor);

// Fiscal coupon.
int32_t AbreCupomClassico(Biblioteca& b, const std::string& consumidor);
// Sarvo_AbreCupomMFD: opens with the consumer id only.
int32_t AbreCupomMFDClassico(Biblioteca& b, const std::string& consumidor, const std::string& nome,
                             const std::string& endereco);
// A quantity with more digits than the family carries gives 0 with UltimoErro -6 "Quantidade
// invalida" and nothing sent. The discount type is not used.
int32_t VendeItemClassico(Biblioteca& b, const std::string& codigo, const std::string& descricao,
                          const std::string& aliquota, const std::string& unidade,
                          const std::string& quantidade, int32_t decimais,
                          const std::string& precoUnitario, const std::string& tipoDesconto,
                          const std::string& desconto);
int32_t CancelaItemGenericoClassico(Biblioteca& b, const std::string& item);
int32_t IniciaFechamentoCupomClassico(Biblioteca& b, const std::string& flag,
                                      const std::string& tipo, const std::string& valor);
int32_t EfetuaFormaPagamentoClassico(Biblioteca& b, const std::string& meio,
                                     const std::string& valor);
// The zero payment of the means (result not looked at), then the close with the message; both
// are built first, so a refused argument sends neither.
int32_t FechaCupomClassico(Biblioteca& b, const std::string& meio, const std::string& flag,
                           const std::string& tipo, const std::string& valor,
                           const std::string& valorPago, const std::string& mensagem);
int32_t CancelaCupomClassico(Biblioteca& b);

// Drawer and authentication.
// "01000"; when that succeeds or the printer is in cheque state (44), the authentication itself,
// whose result is returned.
int32_t AutenticacaoClassico(Biblioteca& b);
int32_t AcionaGavetaClassico(Biblioteca& b);

// Readers: the value in ValorRetorno, whatever the result.
int32_t SubTotalClassico(Biblioteca& b);
int32_t NumeroCupomClassico(Biblioteca& b);
int32_t VersaoFirmwareClassico(Biblioteca& b);
int32_t AcrescimosClassico(Biblioteca& b);
int32_t NumeroCaixaClassico(Biblioteca& b);
int32_t NumeroSerieClassico(Biblioteca& b);
int32_t GrandeTotalClassico(Biblioteca& b);
int32_t VendaBrutaClassico(Biblioteca& b);
int32_t DescontosClassico(Biblioteca& b);
int32_t CancelamentosClassico(Biblioteca& b);
int32_t NumeroIntervencoesClassico(Biblioteca& b);
int32_t NumeroReducoesClassico(Biblioteca& b);
// Date of the last Z (register 83); the time (ValorRetorno2) is empty.
int32_t DataHoraReducaoClassico(Biblioteca& b);
// Gross sales - cancellations - discounts; "000" and the failure when a read fails.
int32_t VendaLiquidaClassico(Biblioteca& b);
// The first 16 characters of registers 50 to 65, stopping after the first failing read.
int32_t VerificaFormasPagamentoClassico(Biblioteca& b);
// Tax rates of status 30 with their kind from register 86; empty when the status read fails.
int32_t RetornoAliquotasClassico(Biblioteca& b);
// Date (ValorRetorno) and time (ValorRetorno2) of status 33; both empty on failure.
int32_t DataHoraImpressoraClassico(Biblioteca& b);
int32_t DataMovimentoClassico(Biblioteca& b);

// Status 32 readings; the value only after a successful read (the flags and drawer outputs are 0
// until then, NULL skipped; the texts empty).
int32_t FlagsFiscaisClassico(Biblioteca& b, int32_t* flags);
int32_t VerificaModoOperacaoClassico(Biblioteca& b);
int32_t VerificaEstadoGavetaClassico(Biblioteca& b, int32_t* estado);
int32_t VerificaSensorPoucoPapelMFDClassico(Biblioteca& b);

// Exports the classic printers lack. Each reports "Nao Implementado:" (-3) with the export's
// name (or the name given) and changes nothing else; it takes the export's arguments, whatever
// they are, and ignores them.
template <std::size_t N>
struct NomeRelato {
  char texto[N];
  constexpr NomeRelato(const char (&nome)[N]) {
    for (std::size_t i = 0; i < N; ++i) texto[i] = nome[i];
  }
  constexpr std::string_view Texto() const { return {texto, N - 1}; }
};

template <NomeRelato nome>
struct NaoImplementadoClassico {
  template <class... Args>
  int32_t operator()(Biblioteca& b, Args&&...) const {
    return NaoImplementado(b, nome.Texto());
  }
};

inline constexpr NaoImplementadoClassico<"Sarvo_CNPJMFD"> CNPJMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_CNPJ_IE"> CNPJ_IEClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ClicheProprietario"> ClicheProprietarioClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ComprovantesNaoFiscaisNaoEmitidosMFD">
    ComprovantesNaoFiscaisNaoEmitidosMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ContadorComprovantesCreditoMFD">
    ContadorComprovantesCreditoMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ContadorCupomFiscalMFD">
    ContadorCupomFiscalMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ContadorFitaDetalheMFD">
    ContadorFitaDetalheMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ContadorOperacoesNaoFiscaisCanceladasMFD">
    ContadorOperacoesNaoFiscaisCanceladasMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ContadorRelatoriosGerenciaisMFD">
    ContadorRelatoriosGerenciaisMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ContadoresTotalizadoresNaoFiscais">
    ContadoresTotalizadoresNaoFiscaisClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_DataHoraUltimoDocumentoMFD">
    DataHoraUltimoDocumentoMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_FechaPortaSerial"> FechaPortaSerialClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_FlagsFiscaisStr"> FlagsFiscaisStrClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_HabilitaDesabilitaRetornoEstendidoMFD">
    HabilitaDesabilitaRetornoEstendidoMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_InscricaoEstadualMFD">
    InscricaoEstadualMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_InscricaoMunicipalMFD">
    InscricaoMunicipalMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_MarcaModeloTipoImpressoraMFD">
    MarcaModeloTipoImpressoraMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_MinutosEmitindoDocumentosFiscaisMFD">
    MinutosEmitindoDocumentosFiscaisMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_MinutosImprimindo"> MinutosImprimindoClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_MinutosLigada"> MinutosLigadaClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_NumeroCuponsCancelados">
    NumeroCuponsCanceladosClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_NumeroLoja"> NumeroLojaClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_NumeroOperacoesNaoFiscais">
    NumeroOperacoesNaoFiscaisClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_NumeroSerieMemoriaMFD">
    NumeroSerieMemoriaMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_NumeroSubstituicoesProprietario">
    NumeroSubstituicoesProprietarioClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_PercentualLivreMFD"> PercentualLivreMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ReducoesRestantesMFD">
    ReducoesRestantesMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_SimboloMoeda"> SimboloMoedaClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_TamanhoTotalMFD"> TamanhoTotalMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_TempoOperacionalMFD"> TempoOperacionalMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_TotalLivreMFD"> TotalLivreMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_UltimoItemVendido"> UltimoItemVendidoClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ValorPagoUltimoCupom">
    ValorPagoUltimoCupomClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_ValorTotalizadorNaoFiscal">
    ValorTotalizadorNaoFiscalClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaAliquotasIss">
    VerificaAliquotasIssClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaDepartamentos">
    VerificaDepartamentosClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaEstadoGavetaStr">
    VerificaEstadoGavetaStrClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaImpressoraLigada">
    VerificaImpressoraLigadaClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaIndiceAliquotasIss">
    VerificaIndiceAliquotasIssClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaRecebimentoNaoFiscal">
    VerificaRecebimentoNaoFiscalClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaRelatorioGerencialMFD">
    VerificaRelatorioGerencialMFDClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaTipoImpressora">
    VerificaTipoImpressoraClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaTipoImpressoraStr">
    VerificaTipoImpressoraStrClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaTotalizadoresNaoFiscais">
    VerificaTotalizadoresNaoFiscaisClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaTotalizadoresParciais">
    VerificaTotalizadoresParciaisClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_VerificaTruncamento"> VerificaTruncamentoClassico{};
inline constexpr NaoImplementadoClassico<"Sarvo_AcrescimoDescontoSubTotalMFD">
    AcrescimoDescontoSubtotalMFDClassico{};

// -3 with "Dados Ultima Reducao"; the value is 8 blanks.
int32_t DadosUltimaReducaoClassico(Biblioteca& b);
// "Comando Inexistente para este modelo:" (-2).
int32_t TotalDocTrocoClassico(Biblioteca& b);
int32_t TotalDiaTrocoClassico(Biblioteca& b);

}  // namespace sarvo
