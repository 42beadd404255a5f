/*
 * Reads the registers of the last Z and gathers report lines in memory until Conclui writes them
 * out. The values come by two routes: fields cut by position from one long text of the last
 * reduction, and single registers named with the Z number in brackets. The second route needs the
 * reduction counter first, which LeCabecalho reads before it asks for a COO.
 */
#include "files/RegistrosUltimaReducao.h"

#include <charconv>

#include "commands/LeitoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Resultados.h"
#include "platform/Folders.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

// Positions (1-based) in the last reduction's data.
constexpr std::size_t kPosicaoGrandeTotal = 3;
constexpr std::size_t kLarguraGrandeTotal = 18;
constexpr std::size_t kPosicaoData = 583;
constexpr std::size_t kLarguraTotalizador = 14;
// Cancellations and discounts, then the 16 rate totals and F, I, N.
constexpr std::size_t kTotalizadoresIniciais[] = {21, 35};
// The 19 totals lie back to back, 14 characters each: the first at positions 113 to 126, the last
// at 365 to 378.
constexpr std::size_t kPrimeiroTotalizadorAliquota = 113;
constexpr int kTotalizadoresAliquota = 19;

// Register names carry the slot as two digits, so slot 3 is asked for as Aliquota03Reducao.
std::string Faixa(int i) {
  return CompletaZeros(std::to_string(i), 2);
}

}  // namespace

// Until this is called Conclui writes nothing, so a report that stops earlier leaves the file on
// disk alone.
void Relatorio::Reescreve() {
  reescrito_ = true;
  texto_.clear();
}

void Relatorio::Linha(std::string_view texto) {
  texto_ += texto;
  texto_ += "\r\n";
}

void Relatorio::Linha(std::string_view rotulo, std::string_view valor) {
  Linha(JustificaTexto(rotulo, valor, kLarguraLinhaRelatorio));
}

void Relatorio::Apaga() const {
  ApagaArquivo(caminho_);
}

void Relatorio::InicioTipo60(std::string_view subtipo, const DadosUltimaReducao& dados) {
  Linha("Tipo do relatorio         :", "60");
  Linha("Subtipo                   :", subtipo);
  Linha("Data de emissao           :", dados.DataBarras());
}

int32_t Relatorio::Conclui(Biblioteca& b, int32_t resultado) {
  if (!reescrito_) return resultado;
  const bool gravado = GravaArquivo(caminho_, texto_);
  if (caminho_ == CaminhoArquivoRetorno(b)) ArquivoRetornoGravado(b, gravado);
  // A failed read outranks a failed write: the caller gets the read's result even when the file
  // could not be written either.
  if (resultado != SARVO_OK || gravado) return resultado;
  return ImpossivelGravar(b, caminho_);
}

int64_t Numero(std::string_view texto) {
  int64_t valor = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole text must be consumed: "12A" gives 0 and not 12, as do an empty text and a number
  // past 64 bits.
  if (erro != std::errc() || fim != texto.data() + texto.size()) return 0;
  return valor;
}

std::string Valor(int64_t centavos) {
  return FormataValor(std::to_string(centavos));
}

std::string DaReducao(std::string_view nome, std::string_view n) {
  return std::string(nome) + "[" + std::string(n) + "]";
}

// Trecho takes the first and last positions, both included, so 6 characters from 583 end at 588.
std::string DadosUltimaReducao::Campo(std::size_t posicao, std::size_t largura) const {
  return std::string(Trecho(texto, posicao, posicao + largura - 1));
}

std::string DadosUltimaReducao::Data() const {
  return Campo(kPosicaoData, 6);
}

std::string DadosUltimaReducao::DataBarras() const {
  std::string data = Data();
  return data.substr(0, 2) + "/" + Campo(kPosicaoData + 2, 2) + "/" + Campo(kPosicaoData + 4, 2);
}

// Day, month and year are turned round and the century is fixed at 20: 050324 becomes 20240305.
std::string DadosUltimaReducao::DataSintegra() const {
  return "20" + Campo(kPosicaoData + 4, 2) + Campo(kPosicaoData + 2, 2) + Campo(kPosicaoData, 2);
}

std::string DadosUltimaReducao::GrandeTotal() const {
  return Campo(kPosicaoGrandeTotal, kLarguraGrandeTotal);
}

int64_t DadosUltimaReducao::VendaBruta() const {
  int64_t soma = 0;
  for (std::size_t posicao : kTotalizadoresIniciais) {
    soma += Numero(Campo(posicao, kLarguraTotalizador));
  }
  for (int i = 0; i < kTotalizadoresAliquota; ++i) {
    soma +=
        Numero(Campo(kPrimeiroTotalizadorAliquota + i * kLarguraTotalizador, kLarguraTotalizador));
  }
  return soma;
}

int32_t LeDados(Biblioteca& b, DadosUltimaReducao& dados) {
  return LeRegistroCorbex(b, Registro::Texto, "DadosUltimaReducaoZ", dados.texto);
}

int32_t LeAliquota(Biblioteca& b, std::string_view n, int faixa, bool comTipo, Aliquota& aliquota) {
  const std::string nn = Faixa(faixa);
  int32_t resultado = LeRegistroCorbex(b, Registro::Moeda,
                                       DaReducao("Aliquota" + nn + "Reducao", n), aliquota.codigo);
  if (resultado != SARVO_OK) return resultado;
  // Callers skip a slot by comparing with 0000, so a rate of 0 has to be padded to match; 700
  // becomes 0700.
  aliquota.codigo = CompletaZeros(aliquota.codigo, 4);
  resultado = LeRegistroCorbex(b, Registro::Moeda, DaReducao("TotalAliquota" + nn + "Reducao", n),
                               aliquota.total);
  // Without comTipo the third read is saved and icms keeps the value it came in with, true in a
  // new Aliquota.
  if (resultado != SARVO_OK || !comTipo) return resultado;
  std::string tipo;
  resultado =
      LeRegistroCorbex(b, Registro::Indicador, DaReducao("Aliquota" + nn + "ICMSReducao", n), tipo);
  aliquota.icms = tipo == "11";
  return resultado;
}

int32_t LeCabecalho(Biblioteca& b, Cabecalho& c) {
  int32_t resultado = LeCom(b, NumeroSerieCorbex, c.serie);
  if (resultado == SARVO_OK) resultado = LeCom(b, NumeroCaixaCorbex, c.caixa);
  if (resultado == SARVO_OK) resultado = LeCom(b, NumeroIntervencoesCorbex, c.cro);
  if (resultado == SARVO_OK) resultado = LeCom(b, NumeroReducoesCorbex, c.n);
  // The register's name is built from c.n, so this read can only follow a successful read of the
  // counter.
  if (resultado == SARVO_OK) {
    resultado = LeRegistroCorbex(b, Registro::Inteiro, DaReducao("COOReducao", c.n), c.cooFinal);
  }
  if (resultado != SARVO_OK) return resultado;
  // The first COO of Z n is the one after the last of Z n - 1; none before the second Z.
  const int64_t n = Numero(c.n);
  if (n >= 2) {
    std::string anterior;
    LeRegistroCorbex(b, Registro::Inteiro, DaReducao("COOReducao", std::to_string(n - 1)),
                     anterior);
    // Z 12 with COOReducao[11] at 450 starts at 451. For Z 1 this is never reached and the field
    // stays empty in a new Cabecalho.
    c.cooInicial = std::to_string(Numero(anterior) + 1);
  }
  return SARVO_OK;
}

}  // namespace sarvo
