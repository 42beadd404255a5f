// Family-0 readers of counters, totals and identity: one Corbex read (or a few) whose value lands
// in ValorRetorno (a second value in ValorRetorno2). Each takes the export's arguments and returns
// the result of its first failing read, else 1. On a failure the value is left empty; the export
// then writes it through its result writer as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// The Corbex register kinds and the reading command of each.
enum class Registro : uint8_t { Inteiro, Moeda, Texto, Data, Hora, Indicador };

// One register read: valor is the value as the reply parse leaves it in Retorno (a date as
// ddmmyy), empty when the read fails.
int32_t LeRegistroCorbex(Biblioteca& b, Registro tipo, std::string_view nome, std::string& valor);

// An index that travels without quotes (a managerial report's CodGerencial): one digit or more,
// nothing else.
bool SoDigitos(std::string_view texto);

// The indicator word of a LeInteiro "Indicadores" value: its digits as a number, 0 when it is not
// one (bit 0x40 the open fiscal day, 0x80 a pending Z reduction).
int64_t PalavraIndicadores(std::string_view valor);

// A register name as a template argument, so that a one-register reader is one line.
template <std::size_t N>
struct NomeRegistro {
  char texto[N];
  constexpr NomeRegistro(const char (&nome)[N]) {
    for (std::size_t i = 0; i < N; ++i) texto[i] = nome[i];
  }
  constexpr std::string_view Texto() const { return {texto, N - 1}; }
};

// One register read into ValorRetorno (empty on failure).
int32_t LeValorRetornoCorbex(Biblioteca& b, Registro tipo, std::string_view nome);

template <Registro tipo, NomeRegistro nome>
int32_t LeValorCorbex(Biblioteca& b) {
  return LeValorRetornoCorbex(b, tipo, nome.Texto());
}

// Integer and money counters.
inline constexpr auto NumeroCupomCorbex = LeValorCorbex<Registro::Inteiro, "COO">;
inline constexpr auto NumeroCaixaCorbex = LeValorCorbex<Registro::Inteiro, "ECF">;
inline constexpr auto NumeroLojaCorbex = LeValorCorbex<Registro::Inteiro, "Loja">;
inline constexpr auto NumeroIntervencoesCorbex = LeValorCorbex<Registro::Inteiro, "CRO">;
inline constexpr auto NumeroReducoesCorbex = LeValorCorbex<Registro::Inteiro, "CRZ">;
inline constexpr auto NumeroSubstituicoesProprietarioCorbex =
    LeValorCorbex<Registro::Inteiro, "ContadorProprietarios">;
inline constexpr auto ContadorOperacoesNaoFiscaisCanceladasMFDCorbex =
    LeValorCorbex<Registro::Inteiro, "NFC">;
inline constexpr auto NumeroCuponsCanceladosCorbex = LeValorCorbex<Registro::Inteiro, "CFC">;
inline constexpr auto NumeroOperacoesNaoFiscaisCorbex = LeValorCorbex<Registro::Inteiro, "GNF">;
inline constexpr auto UltimoItemVendidoCorbex =
    LeValorCorbex<Registro::Inteiro, "ContadorDocUltimoItemVendido">;
inline constexpr auto ContadorCupomFiscalMFDCorbex = LeValorCorbex<Registro::Inteiro, "CCF">;
inline constexpr auto ContadorFitaDetalheMFDCorbex = LeValorCorbex<Registro::Inteiro, "CFD">;
inline constexpr auto ContadorRelatoriosGerenciaisMFDCorbex =
    LeValorCorbex<Registro::Inteiro, "GRG">;
inline constexpr auto ContadorComprovantesCreditoMFDCorbex =
    LeValorCorbex<Registro::Inteiro, "CDC">;
inline constexpr auto ComprovantesNaoFiscaisNaoEmitidosMFDCorbex =
    LeValorCorbex<Registro::Inteiro, "NCN">;
inline constexpr auto ReducoesRestantesMFDCorbex = LeValorCorbex<Registro::Inteiro, "CRZRestantes">;
inline constexpr auto TotalLivreMFDCorbex = LeValorCorbex<Registro::Inteiro, "MFDLivre">;
inline constexpr auto MinutosImprimindoCorbex =
    LeValorCorbex<Registro::Inteiro, "TempoEmitindoDocFiscal">;
inline constexpr auto MinutosEmitindoDocumentosFiscaisMFDCorbex =
    LeValorCorbex<Registro::Inteiro, "TempoEmitindoDocFiscal">;
inline constexpr auto MinutosLigadaCorbex = LeValorCorbex<Registro::Inteiro, "TempoOperacional">;
inline constexpr auto TempoOperacionalMFDCorbex =
    LeValorCorbex<Registro::Inteiro, "TempoOperacional">;
inline constexpr auto SubTotalCorbex = LeValorCorbex<Registro::Moeda, "TotalDocLiquido">;
inline constexpr auto SubTotalComprovanteNaoFiscalMFDCorbex =
    LeValorCorbex<Registro::Moeda, "TotalDocLiquido">;
inline constexpr auto GrandeTotalCorbex = LeValorCorbex<Registro::Moeda, "GT">;
inline constexpr auto VendaBrutaCorbex = LeValorCorbex<Registro::Moeda, "TotalDiaVendaBruta">;
inline constexpr auto VendaLiquidaCorbex = LeValorCorbex<Registro::Moeda, "TotalDiaVendaLiquida">;
inline constexpr auto DescontosCorbex = LeValorCorbex<Registro::Moeda, "TotalDiaDescontos">;
inline constexpr auto CancelamentosCorbex =
    LeValorCorbex<Registro::Moeda, "TotalDiaCancelamentosICMS">;
inline constexpr auto AcrescimosCorbex = LeValorCorbex<Registro::Moeda, "TotalDiaAcrescimos">;
inline constexpr auto TotalDocTrocoCorbex = LeValorCorbex<Registro::Moeda, "TotalDocTroco">;
inline constexpr auto TotalDiaTrocoCorbex = LeValorCorbex<Registro::Moeda, "TotalDiaTroco">;
inline constexpr auto ValorPagoUltimoCupomCorbex =
    LeValorCorbex<Registro::Moeda, "TotalDocValorPago">;

// Identity texts.
inline constexpr auto NumeroSerieCorbex = LeValorCorbex<Registro::Texto, "NumeroSerieECF">;
inline constexpr auto VersaoFirmwareCorbex = LeValorCorbex<Registro::Texto, "VersaoSW">;
inline constexpr auto ModeloImpressoraCorbex = LeValorCorbex<Registro::Texto, "Modelo">;
inline constexpr auto SimboloMoedaCorbex = LeValorCorbex<Registro::Texto, "SimboloMoeda">;
inline constexpr auto CNPJMFDCorbex = LeValorCorbex<Registro::Texto, "CNPJ">;
inline constexpr auto InscricaoEstadualMFDCorbex = LeValorCorbex<Registro::Texto, "IE">;
inline constexpr auto InscricaoMunicipalMFDCorbex = LeValorCorbex<Registro::Texto, "IM">;
inline constexpr auto NumeroSerieMemoriaMFDCorbex =
    LeValorCorbex<Registro::Texto, "NumeroSerieMFD">;

// The coupon's ICMS kept by the coupon-ICMS line ("0,56"); no printer traffic, always 1.
int32_t TotalIcmsCupomCorbex(Biblioteca& b);
// The owner's cliche.
int32_t ClicheProprietarioCorbex(Biblioteca& b);
// The gross sales of the last reduction: CRZ, then VendaBrutaReducao[CRZ].
int32_t GrandeTotalUltimaReducaoMFDCorbex(Biblioteca& b);

// CNPJ (ValorRetorno), then, when that succeeded, the state registration (ValorRetorno2).
int32_t CNPJ_IECorbex(Biblioteca& b);
// Printer date ddmmyy, then, when that succeeded, its time hhmmss (ValorRetorno2).
int32_t DataHoraImpressoraCorbex(Biblioteca& b);
// Date ddmmyy and time hhmmss of the last Z reduction.
int32_t DataHoraReducaoCorbex(Biblioteca& b);
// Date and time of the last document as one text ddmmyyhhmmss, only when both reads succeeded.
int32_t DataHoraUltimoDocumentoMFDCorbex(Biblioteca& b);
// The opening date of the fiscal day (ddmmyy), or "000000" with result 1 when no day is open.
int32_t DataMovimentoCorbex(Biblioteca& b);
// The date of movement (ddmmyy) of the last reduction's data.
int32_t DataMovimentoUltimaReducaoMFDCorbex(Biblioteca& b);
// GT into ValorRetorno2 (end), then GTInicial into ValorRetorno (start).
int32_t InicioFimGTsMFDCorbex(Biblioteca& b);
// COO into ValorRetorno2 (end), then COOInicioDia into ValorRetorno (start).
int32_t InicioFimCOOsMFDCorbex(Biblioteca& b);
// Brand (ValorRetorno), model (ValorRetorno2) and printer type, stopping at the first failure;
// tipo may be NULL.
int32_t MarcaModeloTipoImpressoraMFDCorbex(Biblioteca& b, std::string* tipo);

// The day amount paid with a payment means given by name, code, "-2" or "DINHEIRO" (any case,
// blanks around). 0 when the means does not resolve to a code.
int32_t ValorFormaPagamentoCorbex(Biblioteca& b, const std::string& meio);
// The day amount of a non-fiscal totalizer given by index or name.
int32_t ValorTotalizadorNaoFiscalCorbex(Biblioteca& b, const std::string& totalizador);
// The name of a managerial report. The index travels without quotes: anything but digits gives
// 0 with UltimoErro -7 "Parametro invalido: Indice" and nothing is sent.
int32_t LeNomeRelatorioGerencialCorbex(Biblioteca& b, const std::string& indice);

// Free share of the detail memory as "dd,dd%". A used share above 9999 counts as 9999 (full).
int32_t PercentualLivreMFDCorbex(Biblioteca& b);
// Size class of the detail memory in bytes ("8388608" ... "268435456"), "0" when it is full.
int32_t TamanhoTotalMFDCorbex(Biblioteca& b);
// The text "dd,dd%" for a used share in hundredths of a percent (the digits of usado).
std::string PercentualLivre(std::string_view usado);
// The size class of a detail memory with livre free bytes at p hundredths of a percent free.
std::string TamanhoMFD(double livre, int p);

// The serial number scrambled (EmbaralhaNumeroSerie).
int32_t NumeroSerieCriptografadoCorbex(Biblioteca& b);
// Each byte xor (base + its 1-based position); applying it twice gives the text back. For up to
// 32 printable ASCII characters the result holds only bytes 0xA0 to 0xFF: never NUL, CR, LF or
// a byte that cp1252 leaves undefined.
std::string EmbaralhaNumeroSerie(std::string_view texto);
// The unscrambled text; no printer traffic, always 1, every family.
int32_t NumeroSerieDescriptografado(Biblioteca& b, const std::string& texto);

}  // namespace sarvo
