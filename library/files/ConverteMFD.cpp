/*
 * Converts the detail tape of one Z, from the rate table to the final RFD file, and holds the
 * switches that steer it. Conversao checks the Z number, takes its rates from the printer, a
 * stored file or a fixed debug table, then runs FitaRFD twice over DETALHE.TXT and hands over to
 * FechaConversaoRFD. FitaRFD reaches the library through the functions given to it, for document
 * files, log lines and the ISSQN question. The state lives in b.RFD, which outlasts the run, so
 * each run starts by resetting it.
 */
#include "files/ConverteMFD.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commands/LeitoresCorbex.h"
#include "commands/ValoresCorbex.h"
#include "core/Arquivos.h"
#include "core/Biblioteca.h"
#include "core/Corbex.h"
#include "core/Impressao.h"
#include "core/Log.h"
#include "core/Resultados.h"
#include "files/ArmazemRFD.h"
#include "files/ArquivoRFD.h"
#include "files/ConversaoRFD.h"
#include "files/FitaDetalhe.h"
#include "files/MemoriaFiscalRFD.h"
#include "platform/Folders.h"
#include "records/FitaRFD.h"
#include "records/LinhasMFD.h"
#include "records/Texto.h"

namespace sarvo {

namespace {

constexpr std::size_t kFaixas = TabelaAliquotas::kFaixas;

const char* const kAliquotasDepuracao[] = {"T0700", "T1200", "T1800", "T2500", "S0203",
                                           "T0800", "T1320", "T2600", "T0012", "T9999",
                                           "T8000", "T6000", "T4000", "T2000"};

// The tape rules keep their records in the library's record store (ArmazemRFD.h).
class ArmazemDaBiblioteca : public ArmazemDocumento {
 public:
  explicit ArmazemDaBiblioteca(Biblioteca& b) : b_(b) {}
  bool Grava(ImagensRFD& imagens, int tipo, int indice) override {
    return GravaRegistroRFD(b_, imagens, tipo, indice) == SARVO_OK;
  }
  bool Le(ImagensRFD& imagens, int tipo, int indice) override {
    return LeRegistroRFD(imagens, tipo, indice) == SARVO_OK;
  }
  int Conta(int tipo) override { return ContaRegistrosRFD(tipo); }
  void Apaga() override { ApagaRegistrosRFD(); }

 private:
  Biblioteca& b_;
};

// Holds one run. The lambdas given to fita_ capture this, so an object must stay where it was
// built. Members are initialised in declaration order, so c_ and armazem_ have to be declared
// before fita_, whose constructor uses them.
class Conversao {
 public:
  Conversao(Biblioteca& b, std::string_view crz)
      : b_(b),
        c_(b.RFD),
        crz_(crz),
        armazem_(b),
        fita_(c_, armazem_, crz,
              {b.ModoStorage, b.RFDDataInicial, b.RFDDataFinal, [this] { return PermiteISS(); },
               [this](const std::string& texto) { GravaLog(b_, texto); },
               [this] { return GeraArquivoRFD(b_, c_) == SARVO_OK; }}) {}

  int32_t Executa();

 private:
  // Steps 2 and 3, with the record store in memory.
  int32_t Converte();
  // Step 2.
  int32_t TabelaEFita();
  void TabelaArmazenada();
  void TabelaDepuracao();
  int32_t TabelaImpressora();
  int32_t LeCOO(int reducao, std::string& coo);

  std::string OrdemUsuario();

  // Step 3.
  void CabecalhoPelaLeituraX();
  int32_t FitaIncompleta();
  bool PermiteISS();

  Biblioteca& b_;
  ConversaoRFD& c_;
  std::string crz_;
  int numeroZ_ = 0;
  ArmazemDaBiblioteca armazem_;
  FitaRFD fita_;
};

int32_t Conversao::Executa() {
  if (crz_.empty() || crz_.size() > 6 || !EhNumerico(crz_)) return ParametroInvalido(b_, "crz");
  numeroZ_ = InteiroOuPadrao(crz_, 0);
  // The records of each document live only until the document's lines are written.
  ArmazemRFDEmMemoria armazem;
  const int32_t resultado = Converte();
  const std::optional<std::string> falha = armazem.Descarrega();
  // A failed run keeps its own failure; the store is still written as the run left it.
  if (resultado != SARVO_OK || !falha) return resultado;
  return Falha(b_, SARVO_ERRO_ARQUIVO, *falha);
}

int32_t Conversao::Converte() {
  IniciaConversaoRFD(c_);
  c_.tipoECF.clear();
  c_.marca.clear();
  c_.modeloECF.clear();
  c_.cabecalho = RegistroRFD{};
  if (CriaPastaRFDTemp(b_) != SARVO_OK) return SARVO_FALHA;

  int32_t resultado = TabelaEFita();
  if (resultado != SARVO_OK) return resultado;
  c_.cabecalho.usuario = OrdemUsuario();

  const std::string detalhe = PastaRFDTemp() + "DETALHE.TXT";
  const bool detalheLido = platform::FileExists(detalhe);
  if (detalheLido) {
    const std::string texto = LeArquivo(detalhe).value_or("");
    const std::vector<std::string_view> linhas = LinhasDoTexto(texto);
    // A false here ends the run as a success without the closing steps, so no final file is
    // written.
    if (!fita_.PrimeiraPassagem(linhas)) return SARVO_OK;
    if (Apara(c_.imagens.e02.nome).empty() || Apara(c_.imagens.e02.endereco).empty()) {
      CabecalhoPelaLeituraX();
    }
    // ConsolidaRFD gathers every file named RFD plus six digits, so those left by a failed run
    // would slip into this one.
    ApagaDocumentosRFD();
    if (!fita_.SegundaPassagem(linhas)) return SARVO_FALHA;
    if (!fita_.ReducaoCompleta()) return FitaIncompleta();
  }
  return FechaConversaoRFD(b_, c_, crz_, detalheLido);
}

// --- Step 2 --------------------------------------------------------------------------------

int32_t Conversao::TabelaEFita() {
  if (b_.ModoStorage) {
    TabelaArmazenada();
    return SARVO_OK;
  }
  if (b_.ModoDepuracao) {
    TabelaDepuracao();
    return SARVO_OK;
  }
  return TabelaImpressora();
}

// Reads the rates from the first line of the file kept for this Z: crz 58 gives ALQ_0058.TXT, and
// T0700T1200 fills two slots from proximaLivre on. A rest under 5 characters is ignored, as are
// rates beyond kFaixas. Without the file no slot is filled.
void Conversao::TabelaArmazenada() {
  const std::string arquivo = PastaRFDTemp() + "ALQ_" + CompletaZeros(crz_, 4) + ".TXT";
  if (std::optional<std::string> texto = LeArquivo(arquivo)) {
    std::string_view primeira = std::string_view(*texto).substr(0, texto->find_first_of("\r\n"));
    while (fita_.tabela.proximaLivre < kFaixas && primeira.size() >= 5) {
      fita_.tabela.faixas[fita_.tabela.proximaLivre++] = std::string(primeira.substr(0, 5));
      primeira.remove_prefix(5);
    }
  }
  fita_.tabela.PrimeiroTotalizador();
}

void Conversao::TabelaDepuracao() {
  fita_.tabela.primeiroTotalizador = 1;
  c_.imagens.e12.primeiroCOO = "700";
  for (std::size_t faixa = 1; faixa <= 14; ++faixa)
    fita_.tabela.faixas[faixa] = kAliquotasDepuracao[faixa - 1];
  AvisoDepuracao(b_, "Modo Debug1 iCountAliq=(1)- Nao deve ser usado em producao");
}

// Reads the COO of one Z as 1 to 9 digits. That limit lets TabelaImpressora add 1 in an int:
// 999999999 + 1 still fits in 32 bits.
int32_t Conversao::LeCOO(int reducao, std::string& coo) {
  const std::string registro = "COOReducao[" + std::to_string(reducao) + "]";
  int32_t resultado = LeRegistroCorbex(b_, Registro::Inteiro, registro, coo);
  if (resultado != SARVO_OK) return resultado;
  coo = Apara(coo);
  if (coo.empty() || coo.size() > 9 || !EhNumerico(coo)) {
    return Falha(b_, SARVO_ERRO_PARAMETRO_INVALIDO, "Resposta invalida de " + registro + ": " + coo,
                 RegistroFalha::Mensagem);
  }
  return SARVO_OK;
}

// Asks the printer for what the passes need. The documents run from the COO after the previous Z's
// to this Z's own: with 1180 for Z 57 and 1234 for Z 58, converting Z 58 downloads 1181 to 1234.
// The first failed read or download ends the run.
int32_t Conversao::TabelaImpressora() {
  std::string ultimo, base = "0";
  int32_t resultado = LeCOO(numeroZ_, ultimo);
  if (resultado != SARVO_OK) return resultado;
  // Z 1 has no Z before it, so base stays 0 and the tape starts at COO 1.
  if (numeroZ_ >= 2 && (resultado = LeCOO(numeroZ_ - 1, base)) != SARVO_OK) return resultado;
  const std::string primeiro = std::to_string(InteiroOuPadrao(base, 0) + 1);
  c_.imagens.e12.primeiroCOO = CompletaZeros(primeiro, 6);

  const std::string pasta = PastaRFDTemp();
  const std::string original = pasta + "DETORG.TXT", detalhe = pasta + "DETALHE.TXT";
  resultado = BaixaFitaDetalhe(b_, false, original, "2", primeiro, ultimo, "");
  if (resultado != SARVO_OK) return resultado;

  const std::string indice = "Reducao[" + std::to_string(numeroZ_) + "]";
  for (std::size_t faixa = 0; faixa < kFaixas; ++faixa) {
    const std::string nn = CompletaZeros(std::to_string(faixa), 2);
    std::string indicador, aliquota;
    resultado =
        LeRegistroCorbex(b_, Registro::Indicador, "Aliquota" + nn + "ICMS" + indice, indicador);
    if (resultado != SARVO_OK) return resultado;
    resultado = LeRegistroCorbex(b_, Registro::Moeda, "Aliquota" + nn + indice, aliquota);
    if (resultado != SARVO_OK) return resultado;
    // Indicator 11 gives T, anything else S; with the rate 700 the slot becomes T0700.
    fita_.tabela.faixas[faixa] = indicador == "11" ? 'T' : 'S';
    fita_.tabela.faixas[faixa] += CompletaZeros(aliquota, 4);
  }
  fita_.tabela.PrimeiroTotalizador();

  resultado = FormatoDadosMFDCorbex(b_, original, detalhe, "0", "", "", "", "");
  if (resultado != SARVO_OK) return resultado;
  // The next conversion from the printer writes DETALHE.TXT anew; this copy keeps the text under
  // its own Z number.
  const std::string copia = pasta + "DET_" + crz_ + ".TXT";
  if (CopiaArquivo(detalhe, copia, platform::Durable::Yes)) return SARVO_OK;
  return ImpossivelGravar(b_, copia);
}

// The printer's current user order, read once for the records of the conversion; "01" when it
// cannot be read (no printer in storage or debug mode), and a failed read fails nothing.
std::string Conversao::OrdemUsuario() {
  if (b_.ModoStorage || b_.ModoDepuracao) return "01";
  ErroGuardado guardado(b_);
  std::string valor;
  if (LeRegistroCorbex(b_, Registro::Inteiro, "ContadorProprietarios", valor) == SARVO_OK) {
    valor = Apara(valor);
    const int32_t ordem = InteiroOuPadrao(valor, 0);
    // Only 1 to 99 is taken, to fit two digits: 3 gives 03, while 0 or 120 falls through to 01.
    if (EhNumerico(valor) && ordem >= 1 && ordem <= 99) return CompletaZeros(valor, 2);
  }
  return "01";
}

// The header of an X reading sent to the serial line, when the tape's was blank.
void Conversao::CabecalhoPelaLeituraX() {
  const std::string arquivo = b_.Path + "IMPRESSAO.TXT";
  // Removed first, so that a file found after the reading comes from it and not from an earlier
  // one.
  ApagaArquivo(arquivo);
  LeituraXArquivo(b_);
  std::optional<std::string> texto = LeArquivo(arquivo);
  // The reading's own result is not looked at: a missing file ends the attempt, with the tape's
  // header fields left alone.
  if (!texto) return;
  c_.imagens.e02.nome.clear();
  c_.imagens.e02.endereco.clear();
  CabecalhoUsuario cabecalho(c_.imagens.e02);
  for (std::string_view linha : LinhasDoTexto(*texto)) {
    if (!cabecalho.Le(linha)) break;
  }
  ApagaArquivo(arquivo);
}

// --- Second pass ---------------------------------------------------------------------------

// A tape cut before the Z's footer (or inside a document before it) would give a file of blank
// serial and model, or a coupon without its E14: no file then.
int32_t Conversao::FitaIncompleta() {
  // Both the stored records and the document files already written go, so nothing of the cut tape
  // reaches a later run.
  fita_.ApagaArmazem();
  ApagaDocumentosRFD();
  return Falha(b_, SARVO_ERRO_ARQUIVO, "Fita detalhe sem a Reducao Z " + crz_ + " completa",
               RegistroFalha::Destacada);
}

// The printer allows the ISSQN discount: its reply, taken whole, holds "ValorInteiro=" and 15 at
// its characters 14-15.
bool Conversao::PermiteISS() {
  const int32_t resultado = ExecutaLeituraCorbex(b_, "LeInteiro", "NomeInteiro=\"PermiteISS\"");
  // ValorInteiro= is 13 characters long, so in a reply that starts with it characters 14-15 are
  // the first two of the value.
  const std::string& resposta = b_.ValorRetorno;
  return resultado == SARVO_OK && resposta.find("ValorInteiro=") != std::string::npos &&
         Trecho(resposta, 14, 15) == "15";
}

}  // namespace

int32_t ConverteMFD(Biblioteca& b, std::string_view crz) {
  return Conversao(b, crz).Executa();
}

void SetaStorage(Biblioteca& b, int32_t flag) {
  // Only the low byte counts: 1 turns the mode on, 256 turns it off.
  b.ModoStorage = (flag & 0xFF) != 0;
}

void SetaTDM(Biblioteca& b, int32_t flag) {
  b.ArquivoTDM = (flag & 0xFF) != 0;
}

int32_t SetaEmiteLMF(Biblioteca& b, int32_t flag) {
  const bool emite = (flag & 0xFF) != 0;
  // Turning the reading off deletes the kept report first, so the next printer conversion
  // downloads a new one and later ones reuse it. If RFDTEMP is refused, the switch stays as it
  // was.
  if (!emite && ApagaDaPastaRFDTemp(
                    b, [](std::string_view nome) { return nome == "LEITMF.TXT"; }) != SARVO_OK) {
    return SARVO_FALHA;
  }
  b.EmiteLMF = emite;
  return SARVO_OK;
}

}  // namespace sarvo
