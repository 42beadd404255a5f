/*
 * Fetches printer values for the reader exports and leaves them in ValorRetorno and ValorRetorno2.
 * LeRegistroCorbex does the basic step: it maps the register kind to a command, sends it and
 * copies the reply from Retorno. The other readers chain such reads, where one may supply the
 * index for the next, and stop at the first failure, so values from earlier reads can remain set.
 * A few work on the reply before storing it: the free share and size of the detail memory, and the
 * scrambled serial number.
 */
#include "commands/LeitoresCorbex.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "commands/CupomCorbex.h"
#include "commands/DocumentosCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/QuadroCorbex.h"
#include "records/Texto.h"
#include "sarvo.h"

namespace sarvo {

namespace {

constexpr std::string_view kCodigoDinheiro = "-2";
// Key byte of the serial-number scramble at position 1 is this + 1. Keys 0x80 to 0x9F (positions 1
// to 32) turn every printable ASCII byte into one of 0xA0 to 0xFF.
constexpr unsigned kBaseEmbaralhamento = 0x7F;
// Where the date of movement sits in the last reduction's data (1-based, ddmmyy).
constexpr std::size_t kPosicaoDataMovimento = 583;

struct Leitura {
  std::string_view comando, parametro;
};

// Registro::Moeda gives LeMoeda with NomeDadoMonetario. A new kind needs a case here, otherwise
// both names come back empty.
Leitura LeituraDe(Registro tipo) {
  switch (tipo) {
    case Registro::Inteiro:
      return {"LeInteiro", "NomeInteiro"};
    case Registro::Moeda:
      return {"LeMoeda", "NomeDadoMonetario"};
    case Registro::Texto:
      return {"LeTexto", "NomeTexto"};
    case Registro::Data:
      return {"LeData", "NomeData"};
    case Registro::Hora:
      return {"LeHora", "NomeHora"};
    case Registro::Indicador:
      return {"LeIndicador", "NomeIndicador"};
  }
  return {};
}

// ddmmyyyy as the printer gives it, ddmmyy for the caller.
std::string DataCurta(std::string_view data) {
  // "25122024" gives "2512" and then "24", so "251224". With six characters or fewer only the
  // first four are kept.
  std::string curta(data.substr(0, 4));
  if (data.size() > 6) curta += data.substr(6, 2);
  return curta;
}

std::string Indexado(std::string_view nome, std::string_view indice) {
  return std::string(nome) + "[" + std::string(indice) + "]";
}

double NumeroDosDigitos(std::string_view texto) {
  // A double takes byte counts beyond the range of an int and holds whole numbers exactly up to
  // 2^53. A text without digits gives 0.
  double valor = 0;
  for (char c : SomenteDigitos(texto)) valor = valor * 10 + (c - '0');
  return valor;
}

}  // namespace

bool SoDigitos(std::string_view texto) {
  // The empty text is refused here, whatever EhNumerico answers for it.
  return !texto.empty() && EhNumerico(texto);
}

int32_t LeRegistroCorbex(Biblioteca& b, Registro tipo, std::string_view nome, std::string& valor) {
  // Cleared before nome is used, so nome must not point into valor. Callers that build an indexed
  // name keep the index in a local string.
  valor.clear();
  Leitura leitura = LeituraDe(tipo);
  int32_t resultado = EnviaComandoCorbex(
      b, leitura.comando, std::string(leitura.parametro) + "=\"" + std::string(nome) + "\"");
  if (resultado == SARVO_OK) valor = tipo == Registro::Data ? DataCurta(b.Retorno) : b.Retorno;
  return resultado;
}

int32_t LeValorRetornoCorbex(Biblioteca& b, Registro tipo, std::string_view nome) {
  return LeRegistroCorbex(b, tipo, nome, b.ValorRetorno);
}

int64_t PalavraIndicadores(std::string_view valor) {
  int64_t palavra = 0;
  auto [fim, erro] = std::from_chars(valor.data(), valor.data() + valor.size(), palavra);
  // Text left over after the number also gives 0. DataMovimentoCorbex then sees no bit set and
  // reports no open day.
  if (erro != std::errc() || fim != valor.data() + valor.size()) return 0;
  return palavra;
}

int32_t TotalIcmsCupomCorbex(Biblioteca& b) {
  b.ValorRetorno = b.CupomManiaTotalImp;
  return SARVO_OK;
}

int32_t ClicheProprietarioCorbex(Biblioteca& b) {
  return LeCliche(b, b.ValorRetorno);
}

int32_t GrandeTotalUltimaReducaoMFDCorbex(Biblioteca& b) {
  std::string reducao;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "CRZ", reducao);
  if (resultado != SARVO_OK) return resultado;
  // The index is the CRZ just read: 123 asks for VendaBrutaReducao[123].
  return LeValorRetornoCorbex(b, Registro::Moeda, Indexado("VendaBrutaReducao", reducao));
}

int32_t CNPJ_IECorbex(Biblioteca& b) {
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "CNPJ", b.ValorRetorno);
  if (resultado != SARVO_OK) return resultado;
  // When this read fails, ValorRetorno still holds the CNPJ and only the result tells the failure.
  return LeRegistroCorbex(b, Registro::Texto, "IE", b.ValorRetorno2);
}

int32_t DataHoraImpressoraCorbex(Biblioteca& b) {
  int32_t resultado = LeRegistroCorbex(b, Registro::Data, "Data", b.ValorRetorno);
  if (resultado != SARVO_OK) return resultado;
  return LeRegistroCorbex(b, Registro::Hora, "Hora", b.ValorRetorno2);
}

int32_t DataHoraReducaoCorbex(Biblioteca& b) {
  return DataHoraUltimaReducao(b, b.ValorRetorno, b.ValorRetorno2);
}

int32_t DataHoraUltimoDocumentoMFDCorbex(Biblioteca& b) {
  std::string data, hora;
  int32_t resultado = LeRegistroCorbex(b, Registro::Data, "DataUltimoDoc", data);
  if (resultado != SARVO_OK) return resultado;
  resultado = LeRegistroCorbex(b, Registro::Hora, "HoraUltimoDoc", hora);
  // Both parts wait in local strings until the second read succeeds: "251224" and "143005" become
  // "251224143005".
  if (resultado == SARVO_OK) b.ValorRetorno = data + hora;
  return resultado;
}

int32_t DataMovimentoCorbex(Biblioteca& b) {
  constexpr int64_t kDiaAberto = 0x40;
  std::string indicadores;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "Indicadores", indicadores);
  if (resultado != SARVO_OK) return resultado;
  // A word of 68 (0x44) has the bit, so the opening date is read. 132 (0x84) does not, and the
  // zeros are given without a second command.
  if ((PalavraIndicadores(indicadores) & kDiaAberto) == 0) {
    b.ValorRetorno = "000000";
    return SARVO_OK;
  }
  return LeValorRetornoCorbex(b, Registro::Data, "DataAbertura");
}

int32_t DataMovimentoUltimaReducaoMFDCorbex(Biblioteca& b) {
  std::string dados;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "DadosUltimaReducaoZ", dados);
  // The test keeps the start position inside the text and also covers a failed read, which leaves
  // dados empty. Position 583 is index 582. A text that ends early gives fewer than six
  // characters: 585 bytes give three.
  if (dados.size() >= kPosicaoDataMovimento) {
    b.ValorRetorno = dados.substr(kPosicaoDataMovimento - 1, 6);
  }
  return resultado;
}

int32_t InicioFimGTsMFDCorbex(Biblioteca& b) {
  int32_t resultado = LeRegistroCorbex(b, Registro::Moeda, "GT", b.ValorRetorno2);
  if (resultado != SARVO_OK) return resultado;
  return LeValorRetornoCorbex(b, Registro::Moeda, "GTInicial");
}

int32_t InicioFimCOOsMFDCorbex(Biblioteca& b) {
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "COO", b.ValorRetorno2);
  if (resultado != SARVO_OK) return resultado;
  return LeValorRetornoCorbex(b, Registro::Inteiro, "COOInicioDia");
}

int32_t MarcaModeloTipoImpressoraMFDCorbex(Biblioteca& b, std::string* tipo) {
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "Marca", b.ValorRetorno);
  if (resultado != SARVO_OK) return resultado;
  resultado = LeRegistroCorbex(b, Registro::Texto, "Modelo", b.ValorRetorno2);
  if (resultado != SARVO_OK) return resultado;
  std::string lido;
  resultado = LeRegistroCorbex(b, Registro::Texto, "TipoECF", lido);
  // Written even when the type read failed, and then it is empty. A failure on the brand or model
  // returns earlier and leaves *tipo untouched.
  if (tipo) *tipo = lido;
  return resultado;
}

int32_t ValorFormaPagamentoCorbex(Biblioteca& b, const std::string& meio) {
  if (Apara(meio).empty()) return ParametroInvalido(b, "CodMeioPagamento");
  std::string codigo = CodigoMeioPagamento(b, meio);
  if (codigo.empty()) return SARVO_FALHA;
  // Cash has a register of its own. The other means are entries of TotalDiaMeioPagamento, indexed
  // by their code.
  if (codigo == kCodigoDinheiro) {
    return LeValorRetornoCorbex(b, Registro::Moeda, "TotalDiaDinheiro");
  }
  return LeValorRetornoCorbex(b, Registro::Moeda, Indexado("TotalDiaMeioPagamento", codigo));
}

int32_t ValorTotalizadorNaoFiscalCorbex(Biblioteca& b, const std::string& totalizador) {
  std::string indice = totalizador;
  // A text of digits is taken directly as the index, so a totalizer whose name is all digits
  // cannot be reached by name.
  if (!SoDigitos(totalizador)) {
    // Emptied first, so that a code left by an earlier command is not taken for this totalizer's
    // index.
    b.CodigoProgramado.clear();
    int32_t resultado = EnviaComandoCorbex(
        b, "LeNaoFiscal", "NomeNaoFiscal=\"" + TextoEntreAspas(totalizador) + "\"");
    if (resultado != SARVO_OK) return resultado;
    indice = b.CodigoProgramado;
  }
  return LeValorRetornoCorbex(b, Registro::Moeda, Indexado("TotalDiaNaoFiscal", indice));
}

int32_t LeNomeRelatorioGerencialCorbex(Biblioteca& b, const std::string& indice) {
  if (!SoDigitos(indice)) return ParametroInvalido(b, "Indice");
  int32_t resultado = EnviaComandoCorbex(b, "LeGerencial", "CodGerencial=" + indice);
  if (resultado == SARVO_OK) b.ValorRetorno = b.Retorno;
  return resultado;
}

std::string PercentualLivre(std::string_view usado) {
  constexpr int kCheio = 9999;
  // Leading zeros go before the length is tested: "00012" is 12, not a five-digit value.
  std::string digitos = TiraZerosEsquerda(SomenteDigitos(usado));
  // The length is tested before the conversion, so a long run of digits never has to fit an int.
  int centesimos = digitos.size() > 4 ? kCheio : InteiroOuPadrao(digitos, 0);
  // A used share of "1234" leaves 8765, shown as "87,65%". The scale ends at 9999, so nothing used
  // gives "99,99%" and "10000" gives "00,00%".
  std::string livre = CompletaZeros(std::to_string(kCheio - std::min(centesimos, kCheio)), 4);
  return livre.substr(0, 2) + "," + livre.substr(2, 2) + "%";
}

// Sizes of the detail memory by its total in MiB; the thresholds are those the printers have
// always been sorted by.
std::string TamanhoMFD(double livre, int p) {
  // Full memory, and the guard against dividing by zero below.
  if (p == 0) return "0";
  // livre / p is the size of one hundredth of a percent. Times 10000 and divided by 1048576 it is
  // the total in MiB, which is the single division by 104.8576. 50331648 bytes free at p 7500 give
  // 64, below the limit of 65, so "67108864".
  double x = livre / p / 104.8576;
  if (x == 0) return "0";
  if (x < 8) return "8388608";
  if (x < 16) return "16777216";
  if (x < 32) return "33554432";
  if (x < 65) return "67108864";
  if (x < 129) return "134217728";
  return "268435456";
}

int32_t PercentualLivreMFDCorbex(Biblioteca& b) {
  std::string usado;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "PercentualMFDUtilizada", usado);
  if (resultado == SARVO_OK) b.ValorRetorno = PercentualLivre(usado);
  return resultado;
}

int32_t TamanhoTotalMFDCorbex(Biblioteca& b) {
  std::string livre, usado;
  int32_t resultado = LeRegistroCorbex(b, Registro::Inteiro, "MFDLivre", livre);
  if (resultado != SARVO_OK) return resultado;
  resultado = LeRegistroCorbex(b, Registro::Inteiro, "PercentualMFDUtilizada", usado);
  if (resultado != SARVO_OK) return resultado;
  // The share goes through its text form and back: "75,00%" becomes 7500, the same figure that
  // PercentualLivreMFDCorbex shows. "00,00%" becomes 0, which TamanhoMFD answers with "0".
  int p = InteiroOuPadrao(SomenteDigitos(PercentualLivre(usado)), 0);
  b.ValorRetorno = TamanhoMFD(NumeroDosDigitos(livre), p);
  return SARVO_OK;
}

std::string EmbaralhaNumeroSerie(std::string_view texto) {
  std::string embaralhado(texto);
  for (std::size_t i = 0; i < embaralhado.size(); ++i) {
    // The key depends on the position alone. "AB" is 0x41 with 0x80 and 0x42 with 0x81, giving
    // 0xC1 and 0xC3. The cast keeps the low byte, so the key wraps to 0 at position 129.
    auto chave = static_cast<unsigned char>(kBaseEmbaralhamento + i + 1);
    embaralhado[i] = static_cast<char>(static_cast<unsigned char>(embaralhado[i]) ^ chave);
  }
  return embaralhado;
}

int32_t NumeroSerieCriptografadoCorbex(Biblioteca& b) {
  std::string serie;
  int32_t resultado = LeRegistroCorbex(b, Registro::Texto, "NumeroSerieECF", serie);
  // The plain number stays in the local string, and ValorRetorno receives only the scrambled one.
  if (resultado == SARVO_OK) b.ValorRetorno = EmbaralhaNumeroSerie(serie);
  return resultado;
}

int32_t NumeroSerieDescriptografado(Biblioteca& b, const std::string& texto) {
  // The same xor undoes itself: 0xC1 at position 1 gives 0x41 again. The text must start at its
  // first byte, or the keys no longer line up.
  b.ValorRetorno = EmbaralhaNumeroSerie(texto);
  return SARVO_OK;
}

}  // namespace sarvo
